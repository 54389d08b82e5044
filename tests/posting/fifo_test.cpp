// FIFO cost layers through the postings: layers of receipts, consumption by sales and returns,
// the give-back of a cancel, unit conversion, and the customer-return cost.

#include "support/posting/docfixture.h"

#include "core/settings.h"
#include "posting/discount.h"
#include "posting/fifo.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using namespace jxc::posting;

class FifoTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csCs032 = QStringLiteral("1");
        usePostingSettings({.negativeStock = true});
        addGoods(QStringLiteral("G7"));
        // Layers L1 (2024-01-05, 10 at 3) and L2 (2024-01-09, 5 at 4).
        writeReceipt(QStringLiteral("CJ24010510001"), QStringLiteral("2024-01-05"), {{QStringLiteral("G7"), 10, 3}});
        writeReceipt(QStringLiteral("CJ24010910001"), QStringLiteral("2024-01-09"), {{QStringLiteral("G7"), 5, 4}});
        EXPECT_EQ(audit(QStringLiteral("CJ24010510001")).status, cmd::Status::Done);
        EXPECT_EQ(audit(QStringLiteral("CJ24010910001")).status, cmd::Status::Done);
    }

    QString remaining()
    {
        return rows(QStringLiteral("select gl_djh, gl_sysl from jxc_rklist order by gl_kdrq, id"));
    }
    QString consumption(const QString& no)
    {
        return rows(QStringLiteral("select gl_flag, gl_djh2, gl_sl, gl_zcb from jxc_cklist where gl_djh=? order by id"), {no});
    }
};

TEST_F(FifoTest, ReceiptLayersSaleConsumesOldestFirstAndCancelGivesBack)
{
    EXPECT_EQ(rows(QStringLiteral("select gl_flag, gl_kdrq, gl_dj, gl_sl from jxc_rklist order by id limit 1")),
              QStringLiteral("cj:2024-01-05:3:10"));
    writeSale(QStringLiteral("XS24020110001"), QStringLiteral("2024-02-01"), {{QStringLiteral("G7"), 12, 10, 1, 3.5}});
    ASSERT_EQ(audit(QStringLiteral("XS24020110001")).status, cmd::Status::Done);
    // 10 from L1 (30), 2 from L2 (38 so far); L1 empty, L2 3 left.
    EXPECT_EQ(consumption(QStringLiteral("XS24020110001")),
              QStringLiteral("xs:CJ24010510001:10:30,xs:CJ24010910001:2:38"));
    EXPECT_EQ(remaining(), QStringLiteral("CJ24010510001:0,CJ24010910001:3"));
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_zcb from jxc_lsxssp")), 38);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_cbj from jxc_lsxssp")), 3.16666667);  // 38 / 12
    // Header profit from the entered cost (120 - 42); the ledger's from the FIFO cost (120 - 38).
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_lr from jxc_lsxsd")), 78);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_lr from jxc_goodslist where gl_djh='XS24020110001'")), 82);

    ASSERT_EQ(cancel(QStringLiteral("XS24020110001")).status, cmd::Status::Done);
    EXPECT_EQ(remaining(), QStringLiteral("CJ24010510001:10,CJ24010910001:5"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cklist")), 0);

    // Beyond the layers: 15 from them (50) and 5 at the entered 3.5: 67.5.
    writeSale(QStringLiteral("XS24020210001"), QStringLiteral("2024-02-02"), {{QStringLiteral("G7"), 20, 10, 1, 3.5}});
    ASSERT_EQ(audit(QStringLiteral("XS24020210001")).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_zcb from jxc_lsxssp where gl_djh='XS24020210001'")), 67.5);
}

TEST_F(FifoTest, PurchaseReturnTakesItsReceiptFirstThenTheOldest)
{
    writePurchaseReturn(QStringLiteral("CT24020110001"), QStringLiteral("2024-02-01"),
                        {{QStringLiteral("G7"), 7, 4, 1, 0, {}, QStringLiteral("CJ24010910001")}});
    ASSERT_EQ(audit(QStringLiteral("CT24020110001")).status, cmd::Status::Done);
    // 5 from the named receipt (20), then 2 from the oldest layer with a fresh total (6).
    EXPECT_EQ(consumption(QStringLiteral("CT24020110001")),
              QStringLiteral("ct:CJ24010910001:5:20,ct:CJ24010510001:2:6"));
    EXPECT_EQ(remaining(), QStringLiteral("CJ24010510001:8,CJ24010910001:0"));
    ASSERT_EQ(cancel(QStringLiteral("CT24020110001")).status, cmd::Status::Done);
    EXPECT_EQ(remaining(), QStringLiteral("CJ24010510001:10,CJ24010910001:5"));
}

TEST_F(FifoTest, AConsumedReceiptIsCancelledOnlyAfterTheSaleThatTookFromIt)
{
    writeSale(QStringLiteral("XS24020110001"), QStringLiteral("2024-02-01"), {{QStringLiteral("G7"), 12, 10, 1, 3.5}});
    ASSERT_EQ(audit(QStringLiteral("XS24020110001")).status, cmd::Status::Done);
    // The sale took all 10 of the first receipt's layer: deleting it would leave the take pointing
    // at nothing, so the receipt stays audited until the sale is cancelled.
    const cmd::Outcome refused = cancel(QStringLiteral("CJ24010510001"));
    EXPECT_EQ(refused.status, cmd::Status::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("单据：CJ24010510001 的商品“G7”已按先进先出出库，\r\n\r\n请先取消相关出库单据的审核！"
                                              "\r\n\r\n相关出库单据：XS24020110001"));
    EXPECT_EQ(remaining(), QStringLiteral("CJ24010510001:0,CJ24010910001:3"));
    ASSERT_EQ(cancel(QStringLiteral("XS24020110001")).status, cmd::Status::Done);
    ASSERT_EQ(cancel(QStringLiteral("CJ24010510001")).status, cmd::Status::Done);
    EXPECT_EQ(remaining(), QStringLiteral("CJ24010910001:5"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cklist")), 0);
}

// The refusal names the documents that took from the receipt's layers, in the order they took,
// whatever their kind: the first five, then how many there are. A document that took only from
// another receipt is not named.
TEST_F(FifoTest, AConsumedReceiptsRefusalNamesTheDocumentsThatTookFromIt)
{
    // Each sale takes 1 of L1's 10; the return takes 1 more; the last sale takes from L2 only
    // once L1 is spent by the seventh sale's 4.
    const QString sales[] = {QStringLiteral("XS24020110001"), QStringLiteral("XS24020110002"), QStringLiteral("XS24020110003"),
                             QStringLiteral("XS24020110004")};
    for (const QString& no : sales) {
        writeSale(no, QStringLiteral("2024-02-01"), {{QStringLiteral("G7"), 1, 10, 1, 3.5}});
        ASSERT_EQ(audit(no).status, cmd::Status::Done) << no.toStdString();
    }
    writePurchaseReturn(QStringLiteral("CT24020210001"), QStringLiteral("2024-02-02"), {{QStringLiteral("G7"), 1, 3}});
    ASSERT_EQ(audit(QStringLiteral("CT24020210001")).status, cmd::Status::Done);
    writeSale(QStringLiteral("XS24020310001"), QStringLiteral("2024-02-03"), {{QStringLiteral("G7"), 1, 10, 1, 3.5}});
    ASSERT_EQ(audit(QStringLiteral("XS24020310001")).status, cmd::Status::Done);
    writeSale(QStringLiteral("XS24020310002"), QStringLiteral("2024-02-03"), {{QStringLiteral("G7"), 4, 10, 1, 3.5}});
    ASSERT_EQ(audit(QStringLiteral("XS24020310002")).status, cmd::Status::Done);
    writeSale(QStringLiteral("XS24020410001"), QStringLiteral("2024-02-04"), {{QStringLiteral("G7"), 2, 10, 1, 3.5}});
    ASSERT_EQ(audit(QStringLiteral("XS24020410001")).status, cmd::Status::Done);
    ASSERT_EQ(remaining(), QStringLiteral("CJ24010510001:0,CJ24010910001:3"));

    const QString before = remaining();
    const cmd::Outcome first = cancel(QStringLiteral("CJ24010510001"));
    EXPECT_EQ(first.status, cmd::Status::Refused);
    EXPECT_TRUE(first.message.endsWith(QStringLiteral("请先取消相关出库单据的审核！\r\n\r\n相关出库单据：XS24020110001、"
                                                      "XS24020110002、XS24020110003、XS24020110004、CT24020210001 等 7 张")))
        << first.message.toStdString();
    const cmd::Outcome second = cancel(QStringLiteral("CJ24010910001"));
    EXPECT_EQ(second.status, cmd::Status::Refused);
    EXPECT_TRUE(second.message.endsWith(QStringLiteral("相关出库单据：XS24020410001"))) << second.message.toStdString();
    EXPECT_EQ(remaining(), before) << "a refusal changes nothing";
}

TEST_F(FifoTest, LineCostIsPerLineUnitAndTheDiscountLineIsNeverDividedBy)
{
    // 3 boxes of 12 = 36 pieces; the layers give 15 (50), the other 21 at the entered 30 a box
    // (2.5 a piece): 52.5; 102.5 for the line, 34.17 a box (rounded at 8), 2.85 a piece.
    writeSale(QStringLiteral("XS24020110001"), QStringLiteral("2024-02-01"), {{QStringLiteral("G7"), 3, 60, 12, 30}},
              170, 0);
    applyDiscount(c(), DocType::XS, QStringLiteral("XS24020110001"), 170, 180);
    ASSERT_EQ(audit(QStringLiteral("XS24020110001")).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_zcb from jxc_lsxssp where g_sn='G7'")), 102.5);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_cbj from jxc_lsxssp where g_sn='G7'")), 34.16666667);
    EXPECT_NEAR(real(QStringLiteral("select gl_cbj from jxc_goodslist where g_sn='G7' and gl_flag='xs'")), 2.84722222,
                1e-8);
    // The discount line: quantity 0, cost 0 (not empty), no layer taken.
    EXPECT_EQ(rows(QStringLiteral("select ls_cbj, ls_zcb from jxc_lsxssp where g_sn='00000000'"), {}, QStringLiteral("/")),
              QStringLiteral("0/0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cklist where g_sn='00000000'")), 0);
}

TEST_F(FifoTest, CustomerReturnCostComesFromThePurchaseLinePerBaseUnit)
{
    addGoods(QStringLiteral("G8"));
    // A box of 12 at 96 (8 a piece) on 2024-02-01, a piece at 9 on 2024-03-01.
    writeReceipt(QStringLiteral("CJ24020110001"), QStringLiteral("2024-02-01"), {{QStringLiteral("G8"), 1, 96, 12}});
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G8"), 1, 9}});
    ASSERT_EQ(audit(QStringLiteral("CJ24020110001")).status, cmd::Status::Done);
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    // Dated 2024-02-15: the last receipt line up to the date; dated 2024-01-01: the first after it.
    for (const char* date : {"2024-02-15", "2024-01-01"}) {
        const QString no = QStringLiteral("XT") + QString::fromLatin1(date).remove(QLatin1Char('-')).mid(2)
                           + QStringLiteral("10001");
        // One half-dozen (6 pieces) returned without naming its sale.
        writeSalesReturn(no, QString::fromLatin1(date), {{QStringLiteral("G8"), 1, 60, 6, 1}});
        ASSERT_EQ(audit(no).status, cmd::Status::Done);
        // 8 a piece: 48 the half-dozen, 48 for the line; the layer holds 6 at 8.
        EXPECT_EQ(rows(QStringLiteral("select th_cbj, th_zcb from jxc_xsthsp where gl_djh=?"), {no}, QStringLiteral("/")),
                  QStringLiteral("48/48"))
            << date;
        EXPECT_EQ(rows(QStringLiteral("select gl_flag, gl_dj, gl_sl, gl_zje from jxc_rklist where gl_djh=?"), {no}),
                  QStringLiteral("xt:8:6:48"))
            << date;
    }
}

TEST_F(FifoTest, ReturnLineNamingItsSaleKeepsItsCost)
{
    writeSalesReturn(QStringLiteral("XT24020110001"), QStringLiteral("2024-02-01"),
                     {{QStringLiteral("G7"), 1, 10, 1, 3.3, {}, QStringLiteral("XS24013010001")}});
    ASSERT_EQ(audit(QStringLiteral("XT24020110001")).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select th_cbj from jxc_xsthsp")), 3.3);
    ASSERT_EQ(cancel(QStringLiteral("XT24020110001")).status, cmd::Status::Done);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_rklist where gl_djh='XT24020110001'")), 0);
}

TEST_F(FifoTest, ReworkReturnTakesProductionLayersFirstUnderItsOwnKind)
{
    c().exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,"
                            "gl_dqkc,id2) values ('sc','SC24011510001','2024-01-15','G7',6,3,18,'',3,0,77)"));
    fifoAllocateFromProduction(c(), QStringLiteral("ST24020110001"), QStringLiteral("G7"), QStringLiteral("2024-02-01"), 5,
                               QStringLiteral("st"), 5);
    // 3 from the production layer (18), then 2 from the oldest receipt layer (6).
    EXPECT_EQ(consumption(QStringLiteral("ST24020110001")),
              QStringLiteral("st:SC24011510001:3:18,st:CJ24010510001:2:6"));
}

TEST_F(FifoTest, GiveBackStopsAtTheLayersQuantityAndNothingIsTakenForNoQuantity)
{
    fifoAllocate(c(), QStringLiteral("LY24020110001"), QStringLiteral("G7"), QStringLiteral("2024-02-01"), 1,
                 QStringLiteral("ly"), 0);
    fifoAllocate(c(), QStringLiteral("LY24020110001"), QStringLiteral("G7"), QStringLiteral("2024-02-01"), 1,
                 QStringLiteral("ly"), -3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cklist")), 0);
    EXPECT_EQ(remaining(), QStringLiteral("CJ24010510001:10,CJ24010910001:5"));
    fifoAllocate(c(), QStringLiteral("LY24020110001"), QStringLiteral("G7"), QStringLiteral("2024-02-01"), 1,
                 QStringLiteral("ly"), 4);
    // Recorded twice (as if posted twice): the give-back still stops at the layer's 10.
    c().exec(QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_djh2,rkid,ckid) "
                            "select gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_djh2,rkid,ckid from jxc_cklist"));
    fifoUndo(c(), QStringLiteral("LY24020110001"));
    EXPECT_EQ(remaining(), QStringLiteral("CJ24010510001:10,CJ24010910001:5"));
}

TEST_F(FifoTest, ProductionAndRequisitionReturnLayersFromTheirLedgerRows)
{
    const qint64 sc = addLedger(QStringLiteral("G7"), QStringLiteral("2024-02-01 08:00:00"), QStringLiteral("sc"), 4, 24, 6);
    const qint64 lt = addLedger(QStringLiteral("G7"), QStringLiteral("2024-02-02"), QStringLiteral("lt"), -2, -7, 3.5);
    c().exec(QStringLiteral("update jxc_goodslist set gl_djh='SC24020110001',ck_sn='01',id2=900 where id=?"), {sc});
    c().exec(QStringLiteral("update jxc_goodslist set gl_djh='LT24020210001',ck_sn='',id2=55 where id=?"), {lt});
    writeLedgerLayers(c(), QStringLiteral("SC24020110001"), QStringLiteral("sc"), QStringLiteral("2024-02-01 08:00:00"));
    writeLedgerLayers(c(), QStringLiteral("LT24020210001"), QStringLiteral("lt"), QStringLiteral("2024-02-02"));
    // Production: keyed by the ledger row's own id, the date cut to the day. Requisition return:
    // quantity and amount turned positive, keyed by the requisition line.
    EXPECT_EQ(rows(QStringLiteral("select gl_flag, gl_kdrq, gl_sl, gl_zje, gl_sysl, ck_sn, id2 from jxc_rklist "
                                  "where gl_djh='SC24020110001'")),
              QStringLiteral("sc:2024-02-01:4:24:4:01:") + QString::number(sc));
    EXPECT_EQ(rows(QStringLiteral("select gl_flag, gl_sl, gl_zje, gl_sysl, id2 from jxc_rklist where gl_djh='LT24020210001'")),
              QStringLiteral("lt:2:7:2:55"));
    // Written again, the document's layers are replaced, not doubled.
    writeLedgerLayers(c(), QStringLiteral("SC24020110001"), QStringLiteral("sc"), QStringLiteral("2024-02-01"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_rklist where gl_djh='SC24020110001'")), 1);
}

}  // namespace
}  // namespace jxc::test
