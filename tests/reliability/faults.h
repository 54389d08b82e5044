#pragma once
// Fault injection through the data layer's statement hook: count the statements of a command,
// then run it again and again with the n-th statement failing.

#include <QString>

#include <functional>
#include <vector>

namespace jxc::test {

// The statements a command runs (the hook's count after it), and their texts.
struct StatementTrace {
    int count = 0;
    std::vector<QString> sql;  // sql[i] is statement i + 1
};
StatementTrace traceStatements(const std::function<void()>& command);

// Runs the command with statement `n` failing (a DbError "injected failure <n>"). Returns the
// message of the DbError that reached the caller, "" when the command returned normally.
QString runFailingAt(int n, const std::function<void()>& command);
// The text the injected failure carries, to recognise it in what reached the caller or the user.
QString injectedFailureText(int n);

// The statements to fail: all of them with JXC_RELIABILITY_LONG set or when there are at most
// `budget`; otherwise the first and last 16 (where transactions open and commit) and an even
// spread of the rest.
//
// On the PostgreSQL server a fault point costs some fifty times what it costs on a file (every
// statement is a round trip, and the checksum after it reads every table and the catalogue), so
// there the budget is at most kServerFaultBudget: the first and last 8 statements and an even
// spread of the rest that starts at an offset the run's seed picks, so that successive runs fail
// different statements. SQLite keeps every point up to `budget`; JXC_RELIABILITY_LONG=1 fails every
// statement on both engines.
inline constexpr int kServerFaultBudget = 40;
std::vector<int> faultPoints(int count, int budget = 300);

// Whether the long runs were asked for (JXC_RELIABILITY_LONG=1).
bool longRuns();

// The seed of a randomised run: JXC_RELIABILITY_SEED when set, else a fresh one. Printed, so
// that a failing run can be repeated.
unsigned runSeed();

}  // namespace jxc::test
