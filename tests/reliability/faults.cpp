/*
 * Counts the statements a command sends, picks which of them to break, and breaks one by throwing
 * from the connection's statement hook. The hook is shared by all connections, so traces and
 * failing runs cannot be nested.
 */
#include "reliability/faults.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "support/fixtures.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <random>
#include <memory>

namespace jxc::test {

namespace {

// Clears the hook whatever the command does.
struct HookScope {
    explicit HookScope(db::Connection::StatementHook h) { db::Connection::setStatementHook(std::move(h)); }
    ~HookScope() { db::Connection::setStatementHook({}); }
};

}  // namespace

bool longRuns() { return qgetenv("JXC_RELIABILITY_LONG") == "1"; }

unsigned runSeed()
{
    // An unset or unreadable variable leaves ok false, and a random seed is drawn.
    bool ok = false;
    unsigned seed = qEnvironmentVariable("JXC_RELIABILITY_SEED").toUInt(&ok);
    if (!ok) seed = std::random_device{}();
    std::printf("reliability seed %u (repeat with JXC_RELIABILITY_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    return seed;
}

StatementTrace traceStatements(const std::function<void()>& command)
{
    auto trace = std::make_shared<StatementTrace>();
    {
        HookScope scope([trace](int n, const QString& sql) {
            trace->count = n;
            trace->sql.push_back(sql);
        });
        command();
    }
    // Statement n is at sql[n - 1].
    return *trace;
}

QString injectedFailureText(int n) { return QStringLiteral("injected failure %1").arg(n); }

// Returns the message of the database error that escaped the command. Empty means that none did:
// fewer than n statements ran, or the command handled the failure itself.
QString runFailingAt(int n, const std::function<void()>& command)
{
    HookScope scope([n](int count, const QString&) {
        if (count == n) throw db::DbError(injectedFailureText(n));
    });
    try {
        command();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

std::vector<int> faultPoints(int count, int budget)
{
    std::vector<int> out;
    const bool sampled = onServer() && !longRuns();
    if (sampled) budget = std::min(budget, kServerFaultBudget);
    if (longRuns() || count <= budget) {
        for (int n = 1; n <= count; ++n) out.push_back(n);
        return out;
    }
    const int edge = sampled ? 8 : 16;
    // Where in its stretch of statements each point of the spread falls: the start on a file, a
    // place of the run's seed on the server (one seed per process, printed once).
    static const double shift = sampled ? (runSeed() % 1000) / 1000.0 : 0.0;
    for (int n = 1; n <= edge; ++n) out.push_back(n);
    const int middle = count - 2 * edge;
    const int spread = budget - 2 * edge;
    // With count 1000 and budget 200 on a file, 168 points spread over the 968 middle statements:
    // 17, 22, 28 and so on to 979.
    for (int i = 0; i < spread; ++i)
        out.push_back(edge + 1 + static_cast<int>((i + shift) * middle / spread));
    for (int n = count - edge + 1; n <= count; ++n) out.push_back(n);
    std::sort(out.begin(), out.end());
    // Head and tail can overlap when the budget is smaller than both edges together.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace jxc::test
