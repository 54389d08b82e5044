// The ledger repairs and the summary build under fault: each statement of the outbound cost-price
// sync (with the documents' lines), of the difference check and of the purchase-sales-stock
// summary build fails once in turn; the database stays exactly as it was and the error reaches
// the caller.

#include "reliability/commandfaults.h"

#include "core/settings.h"
#include "reports/costsync.h"
#include "reports/stocksummary.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;

namespace {

class ReportFaults : public test::DocTest {
protected:
    // A sale costed at 20 before a receipt dated earlier made the cost at the sale 23, and a
    // customer return after it: both rows and their documents are rewritten.
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("B"));
        c().exec(QStringLiteral("update jxc_goods set gc_sn='1000' where g_sn='B'"));
        writeReceipt(QStringLiteral("CJ24070110001"), QStringLiteral("2024-07-01"), {{QStringLiteral("B"), 4, 20}});
        writeSale(QStringLiteral("XS24071010001"), QStringLiteral("2024-07-10"), {{QStringLiteral("B"), 2, 30, 1, 20}});
        writeSalesReturn(QStringLiteral("XT24071110001"), QStringLiteral("2024-07-11"), {{QStringLiteral("B"), 1, 30, 1, 20}});
        writeReceipt(QStringLiteral("CJ24070510001"), QStringLiteral("2024-07-05"), {{QStringLiteral("B"), 4, 26}});
        for (const char* no : {"CJ24070110001", "XS24071010001", "XT24071110001", "CJ24070510001"})
            ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone()) << no;
    }
};

TEST_F(ReportFaults, CostSyncWithTheDocumentsLines)
{
    cmd::Answers yes;
    yes.accept(costSyncQuestion());
    test::everyStatementLeavesNothing(c(), [&] {
        ASSERT_TRUE(syncOutboundCosts(c(), QStringLiteral("2024-07-01"), true, yes).isDone());
    });
    EXPECT_EQ(rows(QStringLiteral("select gl_cbj from jxc_goodslist where gl_djh='XS24071010001'")), QStringLiteral("23"));
}

TEST_F(ReportFaults, DifferenceCheck)
{
    cmd::Answers yes;
    yes.accept(differenceCheckQuestion());
    test::everyStatementLeavesNothing(c(), [&] {
        ASSERT_TRUE(checkDifferences(c(), {QStringLiteral("B")}, QStringLiteral("2024-07-01"), true, yes).isDone());
    });
    EXPECT_EQ(rows(QStringLiteral("select ls_cbj from jxc_lsxssp where gl_djh='XS24071010001'")), QStringLiteral("23"));
}

TEST_F(ReportFaults, SummaryBuildReplacesTheOperatorsRowsWhole)
{
    c().exec(QStringLiteral("insert into jxc_jxchz (g_sn,hz_kc,a_name) values ('B',99,'admin')"));
    for (bool atCost : {false, true}) {
        StockSummaryInput in;
        in.from = QDate(2024, 7, 1);
        in.to = QDate(2024, 7, 31);
        in.atCost = atCost;
        in.periodOnly = !atCost;
        in.operatorName = QStringLiteral("admin");
        test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(buildStockSummary(c(), in).isDone()); });
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jxchz where hz_kc=99")), 0);
}

}  // namespace
