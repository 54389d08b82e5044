// What an audit costs a workstation on the server: the round trips of one ten-line document's
// audit, each a wait for the server while the set's writer lock is held and every other
// workstation waits. Its reads that do not depend on each other go out together, and its last
// writes go with the commit. A file has no round trips: there the test has nothing to count.

#include "support/posting/docfixture.h"

#include "core/settings.h"
#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <vector>

namespace jxc::test {
namespace {

struct Case {
    const char* name;
    const char* warmUp;
    const char* number;
    int maxTrips;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Ten goods items with some history, so that the audit lands before later rows it re-chains.
class TenLineAudit : public DocTest {
protected:
    void writeHistory()
    {
        csKc = QStringLiteral("True");
        for (int g = 0; g < 10; ++g) addGoods(goods(g));
        std::vector<DocLine> opening;
        for (int g = 0; g < 10; ++g) opening.push_back({goods(g), 100, 3});
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), opening, 0);
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    }
    static QString goods(int g) { return QStringLiteral("G%1").arg(g); }

    void write(const QString& no, double qty)
    {
        std::vector<DocLine> lines;
        for (int g = 0; g < 10; ++g) lines.push_back({goods(g), qty, 4.5, 1, 3});
        if (no.startsWith(QLatin1String("CJ"))) writeReceipt(no, QStringLiteral("2024-03-02"), lines, 20);
        else writeSale(no, QStringLiteral("2024-03-02"), lines, 20);
    }
};

class AuditRoundTrips : public TenLineAudit, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        TenLineAudit::SetUp();
        if (!onServer()) GTEST_SKIP() << "a database file is read without round trips";
        writeHistory();
    }
};

TEST_P(AuditRoundTrips, TenLinesWithinTheirBound)
{
    const QString warmUp = QString::fromLatin1(GetParam().warmUp), no = QString::fromLatin1(GetParam().number);
    // The first audit of a connection prepares its statements; a workstation audits many.
    write(warmUp, 2);
    write(no, 1);
    ASSERT_TRUE(audit(warmUp).isDone());
    const qint64 before = c().roundTrips();
    ASSERT_TRUE(audit(no).isDone());
    const qint64 trips = c().roundTrips() - before;
    RecordProperty("roundTrips", static_cast<int>(trips));
    EXPECT_LE(trips, GetParam().maxTrips) << trips << " round trips";
    // Posted whole: ten ledger rows and the partner's row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {no}), 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {no}), 1);
}

INSTANTIATE_TEST_SUITE_P(Documents, AuditRoundTrips,
                         ::testing::Values(Case{"Receipt", "CJ24030210001", "CJ24030210002", 20},
                                           Case{"Sale", "XS24030210001", "XS24030210002", 23}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// On a file the cost is the statements themselves, each a step through SQLite while the set's
// writer lock is held: the checks of the lines before the posting (a factor missing, a figure the
// books cannot hold) read them in one pass. The bounds are what a ten-line audit runs, the read
// of the settled cut-off included.
struct Budget {
    const char* name;
    const char* number;
    int maxStatements;
};

void PrintTo(const Budget& b, std::ostream* os) { *os << b.name; }

class AuditStatements : public TenLineAudit, public ::testing::WithParamInterface<Budget> {
protected:
    void SetUp() override
    {
        TenLineAudit::SetUp();
        if (onServer()) GTEST_SKIP() << "the server's cost is its round trips, counted above";
        writeHistory();
    }
    void TearDown() override
    {
        db::Connection::setStatementHook({});
        TenLineAudit::TearDown();
    }
};

TEST_P(AuditStatements, TenLinesWithinTheirBound)
{
    const QString no = QString::fromLatin1(GetParam().number);
    write(no, 1);
    int statements = 0;
    db::Connection::setStatementHook([&statements](int, const QString&) { ++statements; });
    ASSERT_TRUE(audit(no).isDone());
    db::Connection::setStatementHook({});
    RecordProperty("statements", statements);
    EXPECT_LE(statements, GetParam().maxStatements) << statements << " statements";
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {no}), 10);
}

INSTANTIATE_TEST_SUITE_P(Documents, AuditStatements,
                         ::testing::Values(Budget{"Receipt", "CJ24030210002", 60}, Budget{"Sale", "XS24030210002", 68}),
                         [](const ::testing::TestParamInfo<Budget>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jxc::test
