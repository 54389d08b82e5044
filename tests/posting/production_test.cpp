// The production receipt's and the rework return's audits through the engine: stock moves at the
// line's cost, the department travels onto the ledger rows, the purchase count and the last
// production price follow, the average is the stock-ledger walk's, FIFO lots are written by the
// receipt and consumed (production lots first) by the return.

#include "support/posting/docfixture.h"

#include "core/settings.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using namespace jxc::posting;

const QString kSc = QStringLiteral("SC24061210001");
const QString kSt = QStringLiteral("ST24061310001");

class ProductionPostingTest : public DocTest {
protected:
    // `qty` in stock at `price`, booked by an audited receipt.
    void receive(const QString& goods, double qty, double price, const QString& no = QStringLiteral("CJ24061010001"),
                 const QString& date = QStringLiteral("2024-06-10"))
    {
        writeReceipt(no, date, {{goods, qty, price}});
        ASSERT_EQ(audit(no).status, cmd::Status::Done);
    }
    double counter(const QString& goods) { return real(QStringLiteral("select g_cgpl from jxc_goods where g_sn=?"), {goods}); }
};

TEST_F(ProductionPostingTest, ReceiptAndReworkMoveStockAtCostWithTheDepartment)
{
    addGoods(QStringLiteral("P1"));
    receive(QStringLiteral("P1"), 8, 4);  // 8 worth 32
    const double counted = counter(QStringLiteral("P1"));
    writeProductionReceipt(kSc, QStringLiteral("2024-06-12"), {{QStringLiteral("P1"), 12, 5}}, QStringLiteral("100002"));
    ASSERT_EQ(audit(kSc).status, cmd::Status::Done);
    // 8 + 12 = 20 worth 32 + 60 = 92: average 92 / 20 = 4.6.
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_dj,gl_sl,gl_zje,gl_sysl,ghs_sn,ghs_name,gl_kc,gl_pjjj,gl_kczje "
                                  "from jxc_goodslist where gl_djh=?"),
                   {kSc}),
              QStringLiteral("sc:5:12:60:12:100002:生产部:20:4.6:92"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("P1")), 20);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("P1")), 4.6);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_scjj from jxc_goods where g_sn='P1'")), 5);
    EXPECT_DOUBLE_EQ(counter(QStringLiteral("P1")), counted + 1);
    // A department is no supplier: the goods keep their main supplier.
    EXPECT_EQ(text(QStringLiteral("select ghs_sn from jxc_goods where g_sn='P1'")), QStringLiteral("S1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note=?"),
                    {QStringLiteral("生产入库单%1通过审核，共1种商品").arg(kSc)}),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_scrksp where gl_djh=? and id2=id"), {kSc}), 1);

    // 5 back at 4.60 (23): out of positive stock the walk averages the magnitudes,
    // (92 + 23) / (20 + 5) = 4.6; 15 left worth 69.
    writeReworkReturn(kSt, QStringLiteral("2024-06-13"), {{QStringLiteral("P1"), 5, 4.6}}, QStringLiteral("100002"));
    ASSERT_EQ(audit(kSt).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_dj,gl_sl,gl_zje,gl_sysl,ghs_name,gl_kc,gl_pjjj,gl_kczje from jxc_goodslist "
                                  "where gl_djh=?"),
                   {kSt}),
              QStringLiteral("st:4.6:-5:-23:5:生产部:15:4.6:69"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("P1")), 15);
    EXPECT_DOUBLE_EQ(counter(QStringLiteral("P1")), counted);
    // The return keeps the last production price.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_scjj from jxc_goods where g_sn='P1'")), 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note=?"),
                    {QStringLiteral("生产退库单%1通过审核，共1种商品").arg(kSt)}),
              1);
}

TEST_F(ProductionPostingTest, ALineInAnExtraUnitPostsPerBaseUnit)
{
    addGoods(QStringLiteral("P1"));
    // 2 boxes of 4 at 28.50 a box: 8 pieces at 7.125.
    writeProductionReceipt(kSc, QStringLiteral("2024-06-12"), {{QStringLiteral("P1"), 2, 28.5, 4}});
    ASSERT_EQ(audit(kSc).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select gl_dj,gl_sl,gl_zje from jxc_goodslist where gl_djh=?"), {kSc}), QStringLiteral("7.125:8:57"));
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_scjj from jxc_goods where g_sn='P1'")), 7.125);
}

// The average left on the goods row is the stock-ledger walk's, at the price decimals.
struct AverageCase {
    const char* name;
    int moneyDecimals;
    double stockQty, stockPrice;  // received before; a negative quantity is sold into negative stock
    bool rework;                  // else a production receipt
    double qty, price;
    double stock, average;
};

class ProductionAverages : public ProductionPostingTest, public testing::WithParamInterface<AverageCase> {};

TEST_P(ProductionAverages, AreTheLedgerWalks)
{
    const AverageCase& k = GetParam();
    usePostingSettings({.money = k.moneyDecimals, .negativeStock = true});
    addGoods(QStringLiteral("P1"));
    if (k.stockQty > 0) {
        receive(QStringLiteral("P1"), k.stockQty, k.stockPrice);
    } else {
        // 2 received at the price, then 2 - stockQty sold: the stock ends at stockQty.
        receive(QStringLiteral("P1"), 2, k.stockPrice);
        writeSale(QStringLiteral("XS24061110001"), QStringLiteral("2024-06-11"), {{QStringLiteral("P1"), 2 - k.stockQty, 9}});
        ASSERT_EQ(audit(QStringLiteral("XS24061110001")).status, cmd::Status::Done);
    }
    if (k.rework) writeReworkReturn(kSt, QStringLiteral("2024-06-13"), {{QStringLiteral("P1"), k.qty, k.price}});
    else writeProductionReceipt(kSc, QStringLiteral("2024-06-12"), {{QStringLiteral("P1"), k.qty, k.price}});
    ASSERT_EQ(audit(k.rework ? kSt : kSc).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("P1")), k.stock);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("P1")), k.average);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh=?"), {k.rework ? kSt : kSc}), k.average);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProductionAverages,
    testing::Values(
        // 10 worth 50, 10 at 6 (60) joins: 110 / 20 = 5.50.
        AverageCase{"IntoStock", 2, 10, 5, false, 10, 6, 20, 5.5},
        // -3 at 5 (value -15), 2 at 7 (14) joins against the sign: (15 + 14) / (3 + 2) = 5.80,
        // stock -1.
        AverageCase{"IntoNegativeStock", 2, -3, 5, false, 2, 7, -1, 5.8},
        // 3 worth 3, 4 at 2.25 (9) joins: 12 / 7 = 1.714285... = 1.7143 at 4 decimals.
        AverageCase{"AtFourDecimals", 4, 3, 1, false, 4, 2.25, 7, 1.7143},
        // 10 worth 50, 4 back at 7 (28): against the sign (50 + 28) / (10 + 4) = 5.5714... = 5.57.
        AverageCase{"ReworkAboveTheAverage", 2, 10, 5, true, 4, 7, 6, 5.57},
        // 10 worth 50, 4 back at 5 (20): (50 + 20) / 14 = 5.
        AverageCase{"ReworkAtTheAverage", 2, 10, 5, true, 4, 5, 6, 5},
        // All 10 back at 6: no stock left, the row's price 6.
        AverageCase{"ReworkOfAllTakesThePrice", 2, 10, 5, true, 10, 6, 0, 6}),
    [](const testing::TestParamInfo<AverageCase>& i) { return std::string(i.param.name); });

TEST_F(ProductionPostingTest, ReworkOverTheStockIsRefusedWithoutNegativeStockAndAskedWithIt)
{
    addGoods(QStringLiteral("P1"));
    receive(QStringLiteral("P1"), 3, 4);
    writeReworkReturn(kSt, QStringLiteral("2024-06-13"), {{QStringLiteral("P1"), 5, 4}});
    const QString before = snapshot();
    const cmd::Outcome refused = audit(kSt);
    EXPECT_EQ(refused.status, cmd::Status::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“P1”：不能退货！"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status(QStringLiteral("jxc_scrkd"), QStringLiteral("sc_status"), kSt), QStringLiteral("0"));

    usePostingSettings({.negativeStock = true});
    QStringList asked;
    const cmd::Outcome no = auditWith(kSt, [&](const QString& q) {
        asked << q;
        return false;
    });
    EXPECT_NE(no.status, cmd::Status::Done);
    EXPECT_EQ(asked, QStringList{QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“P1”：退货将会出现负库存，是否继续？")});
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(audit(kSt).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("P1")), -2);
}

TEST_F(ProductionPostingTest, FifoReceiptWritesALayerPerRowAndTheReworkTakesProductionLayersFirst)
{
    csCs032 = QStringLiteral("1");
    addGoods(QStringLiteral("P1"));
    receive(QStringLiteral("P1"), 5, 4);  // a purchase layer, older than the production
    writeProductionReceipt(kSc, QStringLiteral("2024-06-12"), {{QStringLiteral("P1"), 2, 24, 3}, {QStringLiteral("P1"), 4, 6}});
    ASSERT_EQ(audit(kSc).status, cmd::Status::Done);
    // One layer per ledger row: remaining = the base quantity, id2 = the ledger row.
    EXPECT_EQ(rows(QStringLiteral("select r.gl_flag,r.gl_sl,r.gl_sysl,r.gl_dj,r.gl_kdrq from jxc_rklist r join jxc_goodslist l "
                                  "on l.id=r.id2 and l.gl_djh=r.gl_djh where r.gl_djh=? order by r.id"),
                   {kSc}),
              QStringLiteral("sc:6:6:8:2024-06-12,sc:4:4:6:2024-06-12"));

    // 7 back: 6 and 1 from the production layers, oldest first, the purchase layer untouched.
    writeReworkReturn(kSt, QStringLiteral("2024-06-13"), {{QStringLiteral("P1"), 7, 7}});
    ASSERT_EQ(audit(kSt).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_sl,gl_cbj from jxc_cklist where gl_djh=? order by id"), {kSt}),
              QStringLiteral("st:6:8,st:1:6"));
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_sysl from jxc_rklist where g_sn='P1' order by id")),
              QStringLiteral("cj:5,sc:0,sc:3"));
    ASSERT_EQ(cancel(kSt).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select gl_sysl from jxc_rklist where g_sn='P1' order by id")), QStringLiteral("5,6,4"));
}

TEST_F(ProductionPostingTest, ALineWithoutFactorIsRefusedWhole)
{
    addGoods(QStringLiteral("P1"));
    writeProductionReceipt(kSc, QStringLiteral("2024-06-12"), {{QStringLiteral("P1"), 1, 2}, {QStringLiteral("P1"), 1, 2, 0}});
    const QString before = snapshot();
    EXPECT_ANY_THROW(auditDocument(c(), DocType::SC, kSc));
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace jxc::test
