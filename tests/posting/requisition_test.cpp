// The requisition's audit through the engine: stock falls at cost, the department and the project
// travel onto the ledger rows, a re-audit keeps what was returned, FIFO lots are consumed.

#include "support/posting/docfixture.h"

#include "core/settings.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using namespace jxc::posting;

class RequisitionPostingTest : public DocTest {
protected:
    // `qty` in stock at `price`, booked by an audited receipt of the day before.
    void stockUp(const QString& goods, double qty, double price, const QString& no = QStringLiteral("CJ24030110001"),
                 const QString& date = QStringLiteral("2024-03-01"))
    {
        addGoods(goods);
        writeReceipt(no, date, {{goods, qty, price}});
        ASSERT_EQ(audit(no).status, cmd::Status::Done);
    }
};

TEST_F(RequisitionPostingTest, StockFallsAtCostAndTheLedgerNamesDepartmentAndProject)
{
    stockUp(QStringLiteral("G1"), 10, 4.5);
    const QString no = QStringLiteral("LY24030210001");
    writeRequisition(no, QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 2, 4.5}});
    ASSERT_EQ(audit(no).status, cmd::Status::Done);

    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 8);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G1")), 4.5);  // an issue at cost leaves the average alone
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_dj,gl_sl,gl_zje,gl_sysl,gl_lr,ghs_sn,ghs_name,xm_name,gl_kdrq,"
                                  "gl_kc from jxc_goodslist where gl_djh=?"),
                   {no}),
              QStringLiteral("ly:4.5:2:9:2:0:100001:默认部门:默认项目:2024-03-02:8"));
    EXPECT_EQ(status(QStringLiteral("jxc_bmlyd"), QStringLiteral("ly_status"), no), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("部门领用单LY24030210001通过审核，共1种商品"));
    // The line points at itself, so that returns and FIFO consumption can name it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=? and id2=id and ly_hhsl=0 and ly_qxsl=0"),
                    {no}),
              1);
}

struct UnitCase {
    const char* name;
    double qty, price, factor;
    double ledgerPrice, ledgerQty, stockAfter;
};

class RequisitionUnitTest : public RequisitionPostingTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(RequisitionUnitTest, ExtraUnitLinesPostThePricePerBaseUnit)
{
    const UnitCase& u = GetParam();
    stockUp(QStringLiteral("G1"), 60, 5);
    writeRequisition(QStringLiteral("LY24030210001"), QStringLiteral("2024-03-02"),
                     {{QStringLiteral("G1"), u.qty, u.price, u.factor}});
    ASSERT_EQ(audit(QStringLiteral("LY24030210001")).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_dj from jxc_goodslist where gl_flag='ly'")), u.ledgerPrice);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_sl from jxc_goodslist where gl_flag='ly'")), u.ledgerQty);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_zje from jxc_goodslist where gl_flag='ly'")), u.qty * u.price);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), u.stockAfter);
}

INSTANTIATE_TEST_SUITE_P(Units, RequisitionUnitTest,
                         ::testing::Values(
                             // 3 boxes of 6 at 30 a box: 18 pieces at 30 / 6 = 5; 60 - 18 = 42.
                             UnitCase{"ThreeBoxesAtCost", 3, 30, 6, 5, 18, 42},
                             // 1 box at 33: 33 / 6 = 5.5 a piece, not the average 5.
                             UnitCase{"OneBoxAboveCost", 1, 33, 6, 5.5, 6, 54},
                             // Base unit: as entered.
                             UnitCase{"BaseUnit", 4, 5, 1, 5, 4, 56}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequisitionPostingTest, ShortageIsRefusedWithoutNegativeStockAndAskedWithIt)
{
    stockUp(QStringLiteral("G1"), 4, 2);
    const QString no = QStringLiteral("LY24030210001");
    writeRequisition(no, QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 5, 2}});
    const QString before = snapshot();
    const cmd::Outcome refused = auditDocument(c(), DocType::LY, no);
    EXPECT_EQ(refused.status, cmd::Status::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能领用！"));
    EXPECT_EQ(snapshot(), before);

    usePostingSettings({.negativeStock = true});
    const cmd::Outcome asked = auditDocument(c(), DocType::LY, no);
    EXPECT_EQ(asked.status, cmd::Status::Question);
    EXPECT_EQ(asked.message, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：领用将会出现负库存，是否继续？"));
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(audit(no).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), -1);
}

TEST_F(RequisitionPostingTest, ReauditKeepsTheAuditedReturnsAndClearsTheWriteOff)
{
    stockUp(QStringLiteral("G1"), 10, 3);
    const QString no = QStringLiteral("LY24030210001");
    writeRequisition(no, QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 5, 3}, {QStringLiteral("G1"), 1, 3}});
    ASSERT_EQ(audit(no).status, cmd::Status::Done);
    const qint64 first = lineId(QStringLiteral("jxc_bmlysp"), no);

    // An audited return of 2 and a pending one of 1 name the first line; 1 was written off.
    writeRequisitionReturn(QStringLiteral("LT24030310001"), QStringLiteral("2024-03-03"),
                           {{QStringLiteral("G1"), 2, 3, 1, 0, {}, no, first}});
    c().exec(QStringLiteral("update jxc_bmlysp set ly_hhsl=2,ly_qxsl=1 where id=?"), {first});
    writeRequisitionReturn(QStringLiteral("LT24030410001"), QStringLiteral("2024-03-04"),
                           {{QStringLiteral("G1"), 1, 3, 1, 0, {}, no, first}});

    ASSERT_EQ(cancel(no).status, cmd::Status::Done);
    // The cancel is refused while an audited return names a line; a pending requisition under an
    // audited return is what a database from before that rule may hold.
    c().exec(QStringLiteral("update jxc_bmlyd set ly_status=1 where gl_djh='LT24030310001'"));
    ASSERT_EQ(audit(no).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select ly_hhsl,ly_qxsl from jxc_bmlysp where gl_djh=? order by id"), {no}),
              QStringLiteral("2:0,0:0"));
}

TEST_F(RequisitionPostingTest, ReturnsInAnotherUnitCountInTheLineUnit)
{
    stockUp(QStringLiteral("G1"), 60, 1);
    const QString no = QStringLiteral("LY24030210001");
    writeRequisition(no, QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 4, 12, 12}});
    ASSERT_EQ(audit(no).status, cmd::Status::Done);
    // Half a box returned (6 pieces): the line's returned quantity is 0.5 box.
    writeRequisitionReturn(QStringLiteral("LT24030310001"), QStringLiteral("2024-03-03"),
                           {{QStringLiteral("G1"), 0.5, 12, 12, 0, {}, no, lineId(QStringLiteral("jxc_bmlysp"), no)}});
    ASSERT_EQ(cancel(no).status, cmd::Status::Done);
    // Audited while the requisition is pending, as a database from before the cancel's refusal
    // may hold it.
    c().exec(QStringLiteral("update jxc_bmlyd set ly_status=1 where gl_djh='LT24030310001'"));
    ASSERT_EQ(audit(no).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_hhsl from jxc_bmlysp where gl_djh=?"), {no}), 0.5);
}

TEST_F(RequisitionPostingTest, FifoConsumesTheOldestLotsAndTheCancelGivesThemBack)
{
    csCs032 = QStringLiteral("1");
    addGoods(QStringLiteral("G1"));
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 5, 4}});
    writeReceipt(QStringLiteral("CJ24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G1"), 5, 6}});
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    ASSERT_EQ(audit(QStringLiteral("CJ24030310001")).status, cmd::Status::Done);
    const QString no = QStringLiteral("LY24030410001");
    writeRequisition(no, QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 7, 5}});
    ASSERT_EQ(audit(no).status, cmd::Status::Done);
    // 5 from the lot of the 1st at 4, 2 from the lot of the 3rd at 6.
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_sl,gl_cbj from jxc_cklist where gl_djh=? order by id"), {no}),
              QStringLiteral("ly:5:4,ly:2:6"));
    EXPECT_EQ(rows(QStringLiteral("select gl_sysl from jxc_rklist where g_sn='G1' order by id")), QStringLiteral("0,3"));
    ASSERT_EQ(cancel(no).status, cmd::Status::Done);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cklist where gl_djh=?"), {no}), 0);
    EXPECT_EQ(rows(QStringLiteral("select gl_sysl from jxc_rklist where g_sn='G1' order by id")), QStringLiteral("5,5"));
}

TEST_F(RequisitionPostingTest, ALineWithoutFactorIsRefusedWhole)
{
    stockUp(QStringLiteral("G1"), 10, 2);
    const QString no = QStringLiteral("LY24030210001");
    writeRequisition(no, QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 1, 2}, {QStringLiteral("G1"), 1, 2, 0}});
    const QString before = snapshot();
    EXPECT_ANY_THROW(auditDocument(c(), DocType::LY, no));
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace jxc::test
