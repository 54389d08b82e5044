// The sale's entry commands and its save and audit: scans at the customer's price with the stock
// test, in-grid changes, the settlement with its discount, the prepayment question. Clock pinned
// to 2024-03-05, operator "admin", prices and totals at 2 decimals.

#include "sales/salesfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"

#include <gtest/gtest.h>

using namespace jxc;
using sales::LineCell;

namespace {

using SalesServiceTest = test::SalesTest;

TEST_F(SalesServiceTest, AScannedSaleIsSavedPendingAndAuditedIntoStockProfitAndQuote)
{
    csBarcode = QStringLiteral("1");
    QString no = proposal();
    ASSERT_EQ(no, QStringLiteral("XS24030510001"));
    ASSERT_TRUE(scan(no, QStringLiteral("6901")).isDone());
    ASSERT_TRUE(scan(no, QStringLiteral(" 6901 ")).isDone());
    // One line raised: 2 x 7.5 = 15, cost 2 x 5 = 10.
    EXPECT_EQ(lines(no), QStringList{QStringLiteral("G 个 2x7.5=15")});
    EXPECT_EQ(rows(QStringLiteral("select ls_zsl,ls_cbj,ls_zcb,ls_cbj2,ls_dzl,t_zp from jxc_lsxssp")), QStringLiteral("2:5:10:5:1:"));
    EXPECT_EQ(service.entryTotal(no), 15);

    QString saved;
    ASSERT_TRUE(save(input(no, 15, 0), {true}, &saved).isDone());
    EXPECT_EQ(saved, no);
    EXPECT_EQ(rows(QStringLiteral("select kh_sn,ls_yfje,ls_sfje,ls_status,ls_jsfs,ls_yhje,ls_th,ck_sn,u_sn from jxc_lsxsd")),
              QStringLiteral("K1:15:15:0:0:0:0::"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加未审核销售单XS24030510001，共1种商品"));
    EXPECT_EQ(proposal(), QStringLiteral("XS24030510002"));

    ASSERT_EQ(sales::auditSale(no).status, cmd::Status::Done);
    // Profit 15 - 10 = 5; stock 20 - 2 = 18; the customer's quote is the price sold at.
    EXPECT_EQ(rows(QStringLiteral("select ls_status,ls_lr,ls_yhje from jxc_lsxsd")), QStringLiteral("1:5:0"));
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_sl,gl_zje,gl_lr from jxc_goodslist where gl_djh=?"), {no}),
              QStringLiteral("xs:2:15:5"));
    EXPECT_EQ(stock(QStringLiteral("G")), 18);
    EXPECT_EQ(rows(QStringLiteral("select kh_sn,g_sn,kb_dj from jxc_khbj")), QStringLiteral("K1:G:7.5"));
}

TEST_F(SalesServiceTest, ScansFindGoodsByCodeOrBarcodeAndRefuseUnknownOnes)
{
    QString no = proposal();
    ASSERT_TRUE(scan(no, QStringLiteral("H")).isDone());
    ASSERT_TRUE(scan(no, QStringLiteral("6901")).isDone());
    // Without the rescan setting every scan is a line of its own.
    ASSERT_TRUE(scan(no, QStringLiteral("6901")).isDone());
    EXPECT_EQ(lines(no), (QStringList{QStringLiteral("H 瓶 1x12=12"), QStringLiteral("G 个 1x7.5=7.5"), QStringLiteral("G 个 1x7.5=7.5")}));
    for (const char* code : {"nope", "00000000", "BOX1", "ALT1"}) {
        SCOPED_TRACE(code);
        const cmd::Outcome o = scan(no, QString::fromLatin1(code));
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, sales::kBarcodeNotFound);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 3);
}

TEST_F(SalesServiceTest, AnExtraUnitsBarcodeGivesALineInThatUnitAtItsPriceAndCost)
{
    csFzdw = QStringLiteral("1");
    csCs013 = QStringLiteral("1");
    QString no = proposal();
    // Factor 12, the unit's price 100, cost 8 per base unit: 96 per 箱.
    ASSERT_TRUE(scan(no, QStringLiteral("BOX1")).isDone());
    EXPECT_EQ(rows(QStringLiteral("select dw_name,ls_dj,ls_zsl,g_zhxs,ls_cbj,ls_zcb,ls_cbj2 from jxc_lsxssp")),
              QStringLiteral("箱:100:12:12:96:96:8"));
    // A level-2 customer pays the unit's level price, even when it is 0.
    QString no2 = QStringLiteral("XS24030510009");
    ASSERT_TRUE(scan(no2, QStringLiteral("BOX1"), {}, nullptr, QStringLiteral("K2")).isDone());
    EXPECT_EQ(lines(no2), QStringList{QStringLiteral("H 箱 1x0=0")});
    // In the base unit the level customer pays the level price; an extra barcode names its
    // goods in the base unit with its note.
    ASSERT_TRUE(scan(no2, QStringLiteral("6902"), {}, nullptr, QStringLiteral("K2")).isDone());
    ASSERT_TRUE(scan(no2, QStringLiteral("ALT1"), {}, nullptr, QStringLiteral("K2")).isDone());
    EXPECT_EQ(lines(no2).mid(1), (QStringList{QStringLiteral("H 瓶 1x10=10"), QStringLiteral("G 个 1x7.5=7.5")}));
    EXPECT_EQ(text(QStringLiteral("select g_tmbz from jxc_lsxssp where g_sptm='ALT1'")), QStringLiteral(" 红色"));
    // The entry grid shows the name with the note behind it.
    db::Query q(&c(), QStringLiteral("q"));
    q.open(service.draftSql(), service.draftParams(no2));
    q.last();
    EXPECT_EQ(q.field(QStringLiteral("g_name")).asString(), QStringLiteral("G 红色"));
}

TEST_F(SalesServiceTest, TheStockIsTestedAgainstOneBaseUnitBeforeAnythingIsWritten)
{
    csFzdw = QStringLiteral("1");
    c().exec(QStringLiteral("update jxc_goods set g_kc=0.5 where g_sn='H'"));
    QString no = proposal();
    EXPECT_EQ(scan(no, QStringLiteral("BOX1")).message, sales::kStockShortText);
    csKc = QStringLiteral("1");
    QStringList asked;
    EXPECT_EQ(scan(no, QStringLiteral("6902"), {false}, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{sales::kStockShortQuestion});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
    ASSERT_TRUE(scan(no, QStringLiteral("6902"), {true}).isDone());
    EXPECT_EQ(lines(no), QStringList{QStringLiteral("H 瓶 1x12=12")});
    csKc = QStringLiteral("0");
}

TEST_F(SalesServiceTest, AnotherOperatorsDraftsMoveTheOwnDraftsWithTheScan)
{
    QString no = proposal();
    ASSERT_TRUE(scan(no, QStringLiteral("6901")).isDone());
    draft(no, QStringLiteral("H"), 1, 12, {}, QStringLiteral("other"));
    ASSERT_TRUE(scan(no, QStringLiteral("6902")).isDone());
    EXPECT_EQ(no, QStringLiteral("XS24030510002"));
    EXPECT_EQ(lines(no), (QStringList{QStringLiteral("G 个 1x7.5=7.5"), QStringLiteral("H 瓶 1x12=12")}));
    // The receivable of the entry is the operator's own lines.
    draft(no, QStringLiteral("G"), 10, 1, {}, QStringLiteral("other"));
    EXPECT_EQ(service.entryTotal(no), 19.5);
}

struct CellCase {
    const char* name;
    LineCell cell;
    const char* typed;
    const char* line;  // ls_dj:ls_sl:ls_dzl:ls_zje:ls_zsl:ls_zcb
    bool message;
};

class SalesServiceCells : public test::SalesTest, public testing::WithParamInterface<CellCase> {};

TEST_P(SalesServiceCells, TypedValuesBecomeSoundNumbers)
{
    const CellCase& k = GetParam();
    csZdzk = QStringLiteral("0.8");
    // 2 x 7.5 at rate 0.9 = 13.5, cost 2 x 5.
    const QString no = proposal();
    c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,ls_zsl,g_zhxs,dw_name,ls_cbj,ls_zcb,a_name) "
                            "values (?,'G',7.5,2,0.9,13.5,2,1,'个',5,10,?)"),
             {no, adminName});
    const qint64 id = c().lastInsertId();
    const cmd::Outcome o = sales::changeLine(id, k.cell, QString::fromUtf8(k.typed));
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, k.message ? sales::minimumRateText(QStringLiteral("0.8")) : QString());
    EXPECT_EQ(rows(QStringLiteral("select ls_dj,ls_sl,ls_dzl,ls_zje,ls_zsl,ls_zcb from jxc_lsxssp")), QString::fromUtf8(k.line));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SalesServiceCells,
    testing::Values(CellCase{"Price", LineCell::Price, "8", "8:2:0.9:14.4:2:10", false},
                    CellCase{"NegativePrice", LineCell::Price, "-3", "0:2:0.9:0:2:10", false},
                    CellCase{"TextPrice", LineCell::Price, "abc", "0:2:0.9:0:2:10", false},
                    CellCase{"Qty", LineCell::Qty, "3", "7.5:3:0.9:20.25:3:15", false},
                    CellCase{"ZeroQty", LineCell::Qty, "0", "7.5:1:0.9:6.75:1:5", false},
                    CellCase{"TextQty", LineCell::Qty, "x", "7.5:1:0.9:6.75:1:5", false},
                    CellCase{"Rate", LineCell::Rate, "0.85", "7.5:2:0.85:12.75:2:10", false},
                    CellCase{"RateBelowMinimum", LineCell::Rate, "0.5", "7.5:2:1:15:2:10", true},
                    CellCase{"NegativeRate", LineCell::Rate, "-1", "7.5:2:1:15:2:10", false},
                    CellCase{"Quote", LineCell::Price, "1;delete from jxc_lsxssp", "0:2:0.9:0:2:10", false}),
    [](const testing::TestParamInfo<CellCase>& i) { return std::string(i.param.name); });

TEST_F(SalesServiceTest, AQuantityChangeUsesTheUnitsFactorWithExtraUnits)
{
    csFzdw = QStringLiteral("1");
    QString no = proposal();
    ASSERT_TRUE(scan(no, QStringLiteral("BOX1")).isDone());
    const qint64 id = count(QStringLiteral("select id from jxc_lsxssp"));
    ASSERT_TRUE(sales::changeLine(id, LineCell::Qty, QStringLiteral("2")).isDone());
    EXPECT_EQ(rows(QStringLiteral("select ls_sl,ls_zsl,ls_zje,ls_zcb from jxc_lsxssp")), QStringLiteral("2:24:200:192"));
}

TEST_F(SalesServiceTest, SettledByThePaymentTheDifferenceGoesOnTheDiscountLine)
{
    QString no = proposal();
    draft(no, QStringLiteral("G"), 4, 15);   // 60
    draft(no, QStringLiteral("H"), 7, 20);   // 140
    ASSERT_TRUE(save(input(no, 190, 0), {true}).isDone());
    // The header keeps receivable 200 and received 190; the discount line carries -10.
    EXPECT_EQ(rows(QStringLiteral("select ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd")), QStringLiteral("200:190:0"));
    EXPECT_EQ(amounts(no), QStringLiteral("G:60,H:140,00000000:-10"));
    ASSERT_EQ(sales::auditSale(no).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select ls_status,ls_yhje from jxc_lsxsd")), QStringLiteral("1:10"));
}

TEST_F(SalesServiceTest, SpreadOverTheLinesTheGiftKeepsItsAmountAndTheHeaderTheLinesSum)
{
    csXsjgts = QStringLiteral("0");
    QString no = proposal();
    draft(no, QStringLiteral("G"), 2, 100);                                   // 200
    draft(no, QStringLiteral("H"), 1, 100);                                   // 100
    draft(no, QStringLiteral("G"), 1, 0, QStringLiteral("(赠品)"));           // gift, 0
    ASSERT_TRUE(save(input(no, 280, 0), {true}).isDone());
    // (300 - 280) / 2 = 10 off each of the two non-gift lines.
    EXPECT_EQ(amounts(no), QStringLiteral("G:190,H:90,G:0"));
    EXPECT_EQ(rows(QStringLiteral("select ls_yfje,ls_sfje from jxc_lsxsd")), QStringLiteral("280:280"));
    ASSERT_EQ(sales::auditSale(no).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select ls_yhje from jxc_lsxsd")), QStringLiteral("0"));
}

TEST_F(SalesServiceTest, OnAccountNothingIsBalancedAndTheRemainderIsOwed)
{
    QString no = proposal();
    draft(no, QStringLiteral("G"), 4, 15);
    ASSERT_TRUE(save(input(no, 20, 1), {true}).isDone());
    EXPECT_EQ(amounts(no), QStringLiteral("G:60"));
    ASSERT_EQ(sales::auditSale(no).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select ls_yfje,ls_sfje,ls_yhje from jxc_lsxsd")), QStringLiteral("60:20:0"));
    EXPECT_EQ(text(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K1'")), QStringLiteral("40"));
}

TEST_F(SalesServiceTest, APrepaymentThatDoesNotCoverTheSaleIsAskedAtSaveAndAudit)
{
    csCs001 = QStringLiteral("1");
    setBalance(QStringLiteral("K1"), -40);
    const QString question = sales::prepaymentQuestion(QStringLiteral("40"));
    QString no = proposal();
    draft(no, QStringLiteral("H"), 1, 90);
    // Received 0 of 90 with 40 prepaid: asked before the save's confirmation; No writes nothing.
    QStringList asked;
    EXPECT_EQ(save(input(no, 0, 1), {false}, nullptr, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{question});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
    // Received 50: the prepayment covers the rest, only the confirmation is asked.
    asked.clear();
    ASSERT_TRUE(save(input(no, 50, 1), {true}, nullptr, &asked).isDone());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_NE(asked.value(0), question);
    c().exec(QStringLiteral("delete from jxc_lsxsd"));
    // Settled by the payment nothing is owed, nothing asked.
    asked.clear();
    ASSERT_TRUE(save(input(no, 0, 0), {true}, nullptr, &asked).isDone());
    EXPECT_EQ(asked.size(), 1);
    // The audit of a sale on account with 90 unpaid asks the same; No leaves it pending.
    c().exec(QStringLiteral("update jxc_lsxsd set ls_jsfs=1,ls_sfje=0,ls_yfje=90"));
    c().exec(QStringLiteral("delete from jxc_lsxssp where g_sn='00000000'"));
    asked.clear();
    EXPECT_EQ(cmd::run([&](const cmd::Answers& a) { return sales::auditSale(no, a); }, cmd::scriptedAnswerer({false}, &asked),
                       [](const QString&) {})
                  .status,
              cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{question});
    EXPECT_EQ(status(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_status"), no), QStringLiteral("0"));
    ASSERT_EQ(cmd::run([&](const cmd::Answers& a) { return sales::auditSale(no, a); }, cmd::scriptedAnswerer({true}), [](const QString&) {})
                  .status,
              cmd::Status::Done);
}

TEST_F(SalesServiceTest, AuditOnSaveAsksThePrepaymentOnce)
{
    csCs001 = QStringLiteral("1");
    csShdj = QStringLiteral("1");
    QString no = proposal();
    draft(no, QStringLiteral("G"), 2, 10);
    QStringList asked;
    ASSERT_TRUE(save(input(no, 0, 1), {true, true}, nullptr, &asked).isDone());
    EXPECT_EQ(asked, (QStringList{sales::prepaymentQuestion(QStringLiteral("0")), sales::salesKind().confirmAudit}));
    EXPECT_EQ(rows(QStringLiteral("select ls_status,ls_yfje,ls_sfje from jxc_lsxsd")), QStringLiteral("1:20:0"));
    EXPECT_EQ(stock(QStringLiteral("G")), 18);
}

// A sale dated on the last settlement's cut-off day: the save with audit keeps it pending and
// says why, naming the cut-off; its audit from the pending list is refused the same way; nothing
// is posted.
TEST_F(SalesServiceTest, SaveWithAuditInASettledPeriodKeepsItPendingAndSaysTheCutoff)
{
    csShdj = QStringLiteral("1");
    c().exec(QStringLiteral("insert into jxc_nj (nj_jsrq,nj_year,nj_xm,nj_ds) values ('2024-03-06',?,'商品销售单',1)"), {today()});
    c().exec(QStringLiteral("insert into jxc_ysyfk (k_type,k_ghskh,k_rq,gl_djh,k_djtxt,k_yfje,k_ljje) "
                            "values ('ghs','G9',?,'','数据结算结转',5,5)"),
             {today() + QStringLiteral(" 23:59:00")});
    QString no = proposal();
    draft(no, QStringLiteral("G"), 2, 10);
    QString saved;
    const cmd::Outcome o = save(input(no, 0, 1), {true, true}, &saved);
    ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    EXPECT_TRUE(o.message.contains(saved) && o.message.contains(QStringLiteral("年终结算截止到 2024-03-05")))
        << o.message.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh=?"), {saved}), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {saved}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {saved}), 0);
    EXPECT_EQ(stock(QStringLiteral("G")), 20);

    const cmd::Outcome audit =
        cmd::run([&](const cmd::Answers& a) { return sales::auditSale(saved, a); }, cmd::scriptedAnswerer({true, true}), [](const QString&) {});
    EXPECT_EQ(audit.status, cmd::Status::Refused);
    EXPECT_EQ(audit.message, o.message);
    EXPECT_EQ(rows(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh=?"), {saved}), QStringLiteral("0"));
    EXPECT_EQ(stock(QStringLiteral("G")), 20);
}

}  // namespace
