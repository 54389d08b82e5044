/*
 * Drives one command through a counting run, a failing run per chosen statement and a final clean
 * run, comparing database checksums after each failure. The clean run's changes stay for the
 * caller.
 */
#include "reliability/commandfaults.h"

#include "reliability/faults.h"
#include "reliability/invariants.h"

#include <gtest/gtest.h>

namespace jxc::test {

void everyStatementLeavesNothing(db::Connection& c, const std::function<void()>& runIt,
                                 const std::function<void()>& afterCount,
                                 const std::function<void(const std::string& where)>& checkEach)
{
    const Checksum before = databaseChecksum(c);
    // The counting run succeeds, so an outer transaction takes its changes back; files are beyond
    // its reach, hence afterCount.
    c.begin();
    const StatementTrace trace = traceStatements(runIt);
    c.rollback();
    ASSERT_GT(trace.count, 0);
    if (afterCount) afterCount();
    for (int n : faultPoints(trace.count)) {
        const QString error = runFailingAt(n, runIt);
        const std::string where = QStringLiteral("statement %1 of %2: %3").arg(n).arg(trace.count).arg(trace.sql[n - 1]).toStdString();
        ASSERT_TRUE(error.contains(injectedFailureText(n))) << where << " -> " << error.toStdString();
        ASSERT_EQ(c.transactionDepth(), 0) << where;
        ASSERT_EQ(checksumDifferences(before, databaseChecksum(c)), QStringList()) << where;
        if (checkEach) {
            checkEach(where);
            // A fatal assertion inside checkEach returns only from checkEach, so the loop must
            // stop itself.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    runIt();
    EXPECT_EQ(invariantFaults(c).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace jxc::test
