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

class AuditRoundTrips : public DocTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        if (!onServer()) GTEST_SKIP() << "a database file is read without round trips";
        csKc = QStringLiteral("True");
        for (int g = 0; g < 10; ++g) addGoods(goods(g));
        // Some history, so that the audit lands before later rows it re-chains.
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

}  // namespace
}  // namespace jxc::test
