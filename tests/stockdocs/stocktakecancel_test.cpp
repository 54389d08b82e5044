// "取消盘点之后的全部单据", headless: every document dated after the last audited stock take
// cancelled in number order in one transaction, refusals tried again after the others, the stock
// questions that remain asked one at a time, a failure anywhere leaving nothing. Operator "admin";
// one goods item G1 at 2.

#include "support/posting/docfixture.h"

#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "stockdocs/stocktakecancel.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using stockdocs::BulkCancelResult;

class StockTakeCancelTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"));
    }
    void TearDown() override
    {
        csCs032 = QStringLiteral("0");
        DocTest::TearDown();
    }
    // A receipt of `before` at 2 on the 10th, a stock take of the 20th counting `counted`.
    void countOnTheTwentieth(double before, double counted)
    {
        writeReceipt(QStringLiteral("CJ24061010001"), QStringLiteral("2024-06-10"), {{QStringLiteral("G1"), before, 2}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24061010001")).isDone());
        writeStockTake(QStringLiteral("PD24062010001"), QStringLiteral("2024-06-20"), {{QStringLiteral("G1"), counted, before}});
        ASSERT_TRUE(audit(QStringLiteral("PD24062010001")).isDone());
    }
    void audited(const QString& no)
    {
        const cmd::Outcome o = audit(no);
        ASSERT_TRUE(o.isDone()) << no.toStdString() << " " << o.message.toStdString();
    }
    cmd::Outcome runIt(BulkCancelResult* r, const cmd::Answerer& answer = yesToAll())
    {
        return stockdocs::runCancelAfterLastStockTake(c(), answer, r);
    }
    QString cancelLogs()
    {
        return rows(QStringLiteral("select log_note from jxc_log where log_note like '取消审核%' order by id"));
    }
};

// Audited after the stock take of the 20th (stock 52): a sale at 17:00 that day -2, a receipt of
// the 21st +20, a sale and a requisition of the 22nd -5 and -4: stock 61. A pending sale waits.
TEST_F(StockTakeCancelTest, CancelsEveryLaterDocumentInNumberOrder)
{
    countOnTheTwentieth(50, 52);
    writeSale(QStringLiteral("XS24062010001"), QStringLiteral("2024-06-20 17:00:00"), {{QStringLiteral("G1"), 2, 5}});
    writeReceipt(QStringLiteral("CJ24062110001"), QStringLiteral("2024-06-21"), {{QStringLiteral("G1"), 20, 2}});
    writeSale(QStringLiteral("XS24062210001"), QStringLiteral("2024-06-22"), {{QStringLiteral("G1"), 5, 5}});
    writeRequisition(QStringLiteral("LY24062210001"), QStringLiteral("2024-06-22"), {{QStringLiteral("G1"), 4, 2}});
    for (const char* no : {"XS24062010001", "CJ24062110001", "XS24062210001", "LY24062210001"}) audited(QString::fromLatin1(no));
    writeSale(QStringLiteral("XS24062310001"), QStringLiteral("2024-06-23"), {{QStringLiteral("G1"), 1, 5}});
    ASSERT_EQ(stock(QStringLiteral("G1")), 61);
    const QString pendingSale = rows(QStringLiteral("select * from jxc_lsxsd where gl_djh='XS24062310001'"));

    QStringList asked;
    BulkCancelResult r;
    const cmd::Outcome o = runIt(&r, cmd::scriptedAnswerer({}, &asked));
    ASSERT_TRUE(o.isDone());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(o.message, QStringLiteral("取消审核完成，共4个单据，\r\n\r\n取消审核 4 个单据。"));
    EXPECT_EQ(r.total, 4);
    EXPECT_EQ(r.cancelled, 4);
    EXPECT_TRUE(r.refusals.isEmpty());
    // In number order: 61 - 20 = 41, + 4 = 45, + 2 = 47, + 5 = 52.
    EXPECT_EQ(cancelLogs(), QStringLiteral("取消审核采购入库单：CJ24062110001,取消审核部门领用单：LY24062210001,"
                                           "取消审核商品销售单：XS24062010001,取消审核商品销售单：XS24062210001"));
    EXPECT_EQ(stock(QStringLiteral("G1")), 52);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_kdrq>'2024-06-20' and gl_flag<>'pd'")), 0);
    EXPECT_EQ(status(QStringLiteral("jxc_kcpd"), QStringLiteral("pd_status"), QStringLiteral("PD24062010001")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("select * from jxc_lsxsd where gl_djh='XS24062310001'")), pendingSale);
    EXPECT_TRUE(dlgFlag2.isEmpty());

    // Nothing after the stock take any more: nothing to cancel, nothing counted.
    EXPECT_TRUE(runIt(&r).isDone());
    EXPECT_EQ(r.total, 0);
}

// FIFO: the receipt of the 10th is used up by the sale of the 20th, so the sale of the 22nd took
// from the receipt of the 21st. That receipt is refused first and cancelled in the second pass.
TEST_F(StockTakeCancelTest, ReceiptWhoseLayerWasTakenGoesInALaterPass)
{
    csCs032 = QStringLiteral("1");
    countOnTheTwentieth(10, 12);
    writeSale(QStringLiteral("XS24062010001"), QStringLiteral("2024-06-20 17:00:00"), {{QStringLiteral("G1"), 10, 5}});
    writeReceipt(QStringLiteral("CJ24062110001"), QStringLiteral("2024-06-21"), {{QStringLiteral("G1"), 5, 3}});
    writeSale(QStringLiteral("XS24062210001"), QStringLiteral("2024-06-22"), {{QStringLiteral("G1"), 4, 5}});
    for (const char* no : {"XS24062010001", "CJ24062110001", "XS24062210001"}) audited(QString::fromLatin1(no));
    ASSERT_EQ(real(QStringLiteral("select gl_sysl from jxc_rklist where gl_djh='CJ24062110001'")), 1);

    BulkCancelResult r;
    ASSERT_TRUE(runIt(&r).isDone());
    EXPECT_EQ(r.cancelled, 3);
    EXPECT_TRUE(r.refusals.isEmpty());
    EXPECT_EQ(cancelLogs(), QStringLiteral("取消审核商品销售单：XS24062010001,取消审核商品销售单：XS24062210001,"
                                           "取消审核采购入库单：CJ24062110001"));
    EXPECT_EQ(stock(QStringLiteral("G1")), 12);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cklist")), 0);
    EXPECT_EQ(real(QStringLiteral("select gl_sysl from jxc_rklist where gl_djh='CJ24061010001'")), 10);
}

// Negative stock allowed, and the role may not cancel sales: the sale stays, so taking the
// receipt back out of 7 in stock needs the clerk's Yes; a No leaves the receipt audited.
TEST_F(StockTakeCancelTest, RemainingStockQuestionIsAskedForItsDocument)
{
    usePostingSettings({2, 2, 2, false, true});
    countOnTheTwentieth(5, 5);
    writeReceipt(QStringLiteral("CJ24062110001"), QStringLiteral("2024-06-21"), {{QStringLiteral("G1"), 20, 2}});
    writeSale(QStringLiteral("XS24062210001"), QStringLiteral("2024-06-22"), {{QStringLiteral("G1"), 18, 5}});
    audited(QStringLiteral("CJ24062110001"));
    audited(QStringLiteral("XS24062210001"));
    c().exec(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,qtcz) values ('100009','盘点员',?,?,?,?,?,'',?)"),
             {QString(64, QLatin1Char('1')), QString(11, QLatin1Char('1')) + QLatin1Char('0') + QString(52, QLatin1Char('1')),
              QString(64, QLatin1Char('1')), QString(64, QLatin1Char('1')), QString(64, QLatin1Char('1')), QString(64, QLatin1Char('1'))});
    adminRole = QStringLiteral("100009");
    const QString question = QStringLiteral("单据：CJ24062110001\r\n\r\n该单据中至少一种商品库存不足，\r\n\r\n“G1”：出库将会出现负库存，是否继续？");

    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        QStringList asked;
        BulkCancelResult r;
        ASSERT_TRUE(runIt(&r, cmd::scriptedAnswerer({yes}, &asked)).isDone());
        EXPECT_EQ(asked, QStringList{question});
        EXPECT_EQ(r.total, 2);
        EXPECT_EQ(r.cancelled, yes ? 1 : 0);
        EXPECT_EQ(r.refusals, QStringList{QStringLiteral("您没有取消审核商品销售单的权限！")});
        EXPECT_EQ(status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status"), QStringLiteral("CJ24062110001")),
                  yes ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(stock(QStringLiteral("G1")), yes ? -13 : 7);
    }
}

TEST_F(StockTakeCancelTest, FailureInTheThirdCancelLeavesNothing)
{
    countOnTheTwentieth(50, 52);
    writeReceipt(QStringLiteral("CJ24062110001"), QStringLiteral("2024-06-21"), {{QStringLiteral("G1"), 20, 2}});
    writeRequisition(QStringLiteral("LY24062210001"), QStringLiteral("2024-06-22"), {{QStringLiteral("G1"), 4, 2}});
    writeSale(QStringLiteral("XS24062210001"), QStringLiteral("2024-06-22"), {{QStringLiteral("G1"), 5, 5}});
    for (const char* no : {"CJ24062110001", "LY24062210001", "XS24062210001"}) audited(QString::fromLatin1(no));
    const QString before = snapshot();
    const qint64 logs = count(QStringLiteral("select count(*) from jxc_log"));
    // The sale is the third in number order and the only one that writes its header table.
    failAt(QStringLiteral("update jxc_lsxsd"), 1);
    BulkCancelResult r;
    EXPECT_THROW(runIt(&r), db::DbError);
    clearFailure();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), logs);
    EXPECT_EQ(c().transactionDepth(), 0);
    EXPECT_TRUE(dlgFlag2.isEmpty());
}

TEST_F(StockTakeCancelTest, NothingWithoutAnAuditedStockTake)
{
    writeReceipt(QStringLiteral("CJ24062110001"), QStringLiteral("2024-06-21"), {{QStringLiteral("G1"), 20, 2}});
    audited(QStringLiteral("CJ24062110001"));
    writeStockTake(QStringLiteral("PD24062010001"), QStringLiteral("2024-06-20"), {{QStringLiteral("G1"), 1, 1}});
    EXPECT_TRUE(stockdocs::lastAuditedStockTake(c()).number.isEmpty());
    BulkCancelResult r;
    EXPECT_EQ(runIt(&r).status, cmd::Status::Nothing);
    EXPECT_EQ(status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status"), QStringLiteral("CJ24062110001")), QStringLiteral("1"));
    EXPECT_TRUE(dlgFlag2.isEmpty());
}

TEST_F(StockTakeCancelTest, QuestionNamesTheLastStockTake)
{
    countOnTheTwentieth(5, 5);
    writeStockTake(QStringLiteral("PD24062010002"), QStringLiteral("2024-06-20"), {{QStringLiteral("G1"), 5, 5}});
    ASSERT_TRUE(audit(QStringLiteral("PD24062010002")).isDone());
    EXPECT_EQ(stockdocs::cancelAfterStockTakeQuestion(stockdocs::lastAuditedStockTake(c())),
              QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：PD24062010002，开单日期：2024-06-20，\r\n\r\n"
                             "之后的所有其他业务单据，确认吗？"));
}

}  // namespace
}  // namespace jxc::test
