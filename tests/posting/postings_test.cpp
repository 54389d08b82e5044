// Purchase and sales postings end to end: documents written as the windows write them, audited
// and cancelled through the engine's commands, checked against figures worked out by hand.

#include "support/posting/docfixture.h"

#include "core/settings.h"
#include "posting/balances.h"
#include "posting/forms/auditflow.h"
#include "posting/discount.h"
#include "posting/stockledger.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using namespace jxc::posting;

// Adds nothing to DocTest; it gives the plain tests their suite name and is the base of
// OutboundFirstRowTest.
class PostingsTest : public DocTest {};

// Posts in date order first, then slips a receipt in between. The rows dated after it have to be
// recomputed, and cancelling it has to bring back exactly the figures from before.
TEST_F(PostingsTest, ReceiptsSaleBackDatedReceiptAndCancelOfTheMiddleOne)
{
    addGoods(QStringLiteral("G1"));
    // The last argument is the amount paid. With 0 the receipts of 50 and 60 stay wholly owed, so
    // each one shows in the supplier's running balance.
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}}, 0);
    writeReceipt(QStringLiteral("CJ24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G1"), 10, 6}}, 0);
    // The line holds quantity, price, factor and cost: 5 at 9 is 45 due, of which 20 is received.
    writeSale(QStringLiteral("XS24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 5, 9, 1, 5.5}}, 20);
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    ASSERT_EQ(audit(QStringLiteral("CJ24030310001")).status, cmd::Status::Done);
    ASSERT_EQ(audit(QStringLiteral("XS24030410001")).status, cmd::Status::Done);
    // 10 @ 5 then 10 @ 6: 110 / 20 = 5.5; the sale of 5 keeps 5.5: 15 worth 82.5.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 15);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G1")), 5.5);

    // Posted last but dated second, so it has the highest id while its date puts it ahead of rows
    // already posted.
    writeReceipt(QStringLiteral("CJ24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 10, 8}}, 0);
    ASSERT_EQ(audit(QStringLiteral("CJ24030210001")).status, cmd::Status::Done);
    // Back-dated between: 10 @ 5 -> +10 @ 8: 130 / 20 = 6.5 -> +10 @ 6: 190 / 30 = 6.333 -> 6.33,
    // value 6.33 * 30 = 189.9 -> sale of 5: 25 at 6.33 = 158.25.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 25);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G1")), 6.33);
    // 189.9 and not 190: the value is the rounded average times the stock, so the rounding travels
    // on into the rows that follow.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kczje from jxc_goodslist where gl_djh='CJ24030310001'")), 189.9);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kczje from jxc_goodslist where gl_djh='XS24030410001'")), 158.25);
    // Supplier payable, nothing paid, in date order: 50, 130, 190.
    EXPECT_EQ(rows(QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh='S1' order by k_rq, id")),
              QStringLiteral("50,130,190"));
    // Customer: 45 due, 20 received -> 25.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K1'")), 25);

    ASSERT_EQ(cancel(QStringLiteral("CJ24030210001")).status, cmd::Status::Done);
    // Without the middle receipt the figures are those before it: 15 at 5.5, value 82.5.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 15);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G1")), 5.5);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kczje from jxc_goodslist where gl_djh='XS24030410001'")), 82.5);
    // A cancel puts the document back to pending and keeps it; what goes is its ledger rows.
    EXPECT_EQ(status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status"), QStringLiteral("CJ24030210001")),
              QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh='CJ24030210001'")), 0);
    // 50 + 60 = 110 owed to the supplier again.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='S1'")), 110);
    // g_cgpl: three receipts audited, one cancelled.
    EXPECT_EQ(count(QStringLiteral("select g_cgpl from jxc_goods where g_sn='G1'")), 2);
    // The newest log row is the cancel's own, written after those of the four audits.
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("取消审核采购入库单：CJ24030210001"));
}

// A receipt or sale whose figures the books cannot hold is refused by the audit, nothing posted:
// 1e300 x 1e300 and 2 x 1e308 overflow to infinite amounts, 1e12 x 1e12 is wider than an amount
// column.
struct UnholdableCase {
    // Also becomes the end of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    // Decides which document is written: CJ a purchase receipt, XS a sale.
    DocType type;
    // Quantity and price are each finite; it is their product that goes out of range, for example
    // 2 x 1e308.
    double qty;
    double price;
};

// GoogleTest finds this by its argument's type and prints the name in place of the struct's raw
// bytes. It has to stay in the namespace of UnholdableCase for that lookup to work.
void PrintTo(const UnholdableCase& k, std::ostream* os) { *os << k.name; }

class UnholdableAudit : public DocTest, public ::testing::WithParamInterface<UnholdableCase> {};

TEST_P(UnholdableAudit, IsRefusedAndPostsNothing)
{
    const UnholdableCase& k = GetParam();
    // The 5 in stock covers the quantity of 2 in the sale case, so that sale is refused for its
    // amount and not for a shortage. It also gives the stock check below a value other than 0.
    addGoods(QStringLiteral("G1"), 0.0, 5.0);
    const QString no = k.type == DocType::CJ ? QStringLiteral("CJ24030110001") : QStringLiteral("XS24030110001");
    if (k.type == DocType::CJ)
        writeReceipt(no, QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), k.qty, k.price}}, 0);
    else
        writeSale(no, QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), k.qty, k.price, 1, 1}}, 0);
    // An out-of-range figure comes back as a refused outcome, whereas a missing factor, tested in
    // FactorAudit, is thrown as a DbError.
    const cmd::Outcome o = audit(no);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, QStringLiteral("单据：%1 中有超出范围的数量或金额，不能审核！").arg(no));
    // The tables hold no rows before the audit, so one row here would mean that part of the
    // document was posted.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 5);
    // Receipts and sales keep their headers in different tables with different status columns. The
    // local name hides the fixture's status() for the rest of this test.
    const QString status = k.type == DocType::CJ ? QStringLiteral("select j_status from jxc_jhd where gl_djh=?")
                                                 : QStringLiteral("select ls_status from jxc_lsxsd where gl_djh=?");
    EXPECT_EQ(text(status, {no}), QStringLiteral("0"));
}

// The two receipts differ in how they fail: 1e300 x 1e300 has no finite double, while 1e12 x 1e12
// is 1e24, an ordinary double that is too wide to store. A check for infinity alone would let the
// second one through.
INSTANTIATE_TEST_SUITE_P(Figures, UnholdableAudit,
                         ::testing::Values(UnholdableCase{"InfiniteReceipt", DocType::CJ, 1e300, 1e300},
                                           UnholdableCase{"ReceiptWiderThanTheColumns", DocType::CJ, 1e12, 1e12},
                                           UnholdableCase{"InfiniteSale", DocType::XS, 2, 1e308}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line without a conversion factor refuses the audit by name before anything is posted, also
// beside a line whose figures are out of range (the one pass over the lines finds both), and a
// receipt with neither is posted.
struct FactorCase {
    const char* name;
    // Each line gives goods, quantity, price and factor, in that order; the factor is how many
    // base units one line unit holds.
    std::vector<DocLine> lines;
    const char* refusedGoods;  // nullptr: posted
};

// Same purpose as the PrintTo above: a failing case is reported by its name.
void PrintTo(const FactorCase& k, std::ostream* os) { *os << k.name; }

class FactorAudit : public DocTest, public ::testing::WithParamInterface<FactorCase> {};

// A case either posts and returns early, or has to throw with the expected goods named. After the
// throw the ledger, the partner rows and the header status must be as they were before the audit.
TEST_P(FactorAudit, RefusesTheFirstLineWithoutAFactor)
{
    const FactorCase& k = GetParam();
    // Creates all three goods whatever the case uses, so that no case can fail because a goods
    // item does not exist.
    for (const char* g : {"G1", "G2", "G3"}) addGoods(QString::fromLatin1(g), 0.0, 5.0);
    const QString no = QStringLiteral("CJ24030110001");
    writeReceipt(no, QStringLiteral("2024-03-01"), k.lines, 0);
    if (!k.refusedGoods) {
        EXPECT_EQ(audit(no).status, cmd::Status::Done);
        // One ledger row for each document line: the posted case has two lines and so gives two
        // rows.
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), static_cast<int>(k.lines.size()));
        return;
    }
    // Caught by hand and not with EXPECT_THROW because the message has to be compared as well.
    try {
        audit(no);
        // Reached whenever audit() returns at all, so a refusal given as an outcome fails the test
        // too.
        ADD_FAILURE() << "the audit went through";
    } catch (const db::DbError& e) {
        // Both values go in through one arg() call, so a percent sign inside the first could not
        // be taken for the second placeholder.
        EXPECT_EQ(e.message(), QStringLiteral("单据：%1 中商品“%2”的单位换算系数为0，不能审核！").arg(no, QLatin1String(k.refusedGoods)));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 0);
    EXPECT_EQ(text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {no}), QStringLiteral("0"));
}

// In SecondOfThreeWithout both G2 and G3 have factor 0, and the earlier line is the one named. The
// factor 0.000000001 becomes 0 when rounded to eight decimals, so it counts as missing. In the
// last case the out-of-range line, 1e12 x 1e12, comes first, and the missing factor of G2 is still
// what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Lines, FactorAudit,
    ::testing::Values(FactorCase{"AllFactorsSet", {{QStringLiteral("G1"), 2, 3, 1}, {QStringLiteral("G2"), 1, 24, 12}}, nullptr},
                      FactorCase{"SecondOfThreeWithout",
                                 {{QStringLiteral("G1"), 2, 3, 1}, {QStringLiteral("G2"), 1, 3, 0}, {QStringLiteral("G3"), 1, 3, 0}},
                                 "G2"},
                      FactorCase{"BelowTheEighthDecimal", {{QStringLiteral("G3"), 1, 3, 0.000000001}}, "G3"},
                      FactorCase{"BesideAnUnholdableLine",
                                 {{QStringLiteral("G1"), 1e12, 1e12, 1}, {QStringLiteral("G2"), 1, 3, 0}},
                                 "G2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one item's average through a return priced above it, a sale down to zero stock, and a
// receipt that starts afresh from zero.
TEST_F(PostingsTest, ReturnAboveCostSaleToZeroAndAReceiptThatResetsTheAverage)
{
    addGoods(QStringLiteral("G2"));
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G2"), 10, 5}});
    // Returned at 6 while the stock is carried at 5, so the return has to move the average and not
    // just the quantity.
    writePurchaseReturn(QStringLiteral("CT24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G2"), 2, 6}});
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    ASSERT_EQ(audit(QStringLiteral("CT24030210001")).status, cmd::Status::Done);
    // Return of 2 worth 12 against 10 worth 50 (opposite signs): 62 / 12 = 5.1666 -> 5.17; 8 left, 41.36.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G2")), 8);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G2")), 5.17);
    // The stock value is 8 x 5.17, taken from the rounded average; 8 x 5.1666 would give 41.33.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_hyj from jxc_goods where g_sn='G2'")), 41.36);
    EXPECT_EQ(count(QStringLiteral("select g_cgpl from jxc_goods where g_sn='G2'")), 0);  // +1 -1
    // The receipt was paid in full (0 owed); the return's row: -12 due, nothing refunded: -12.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='S1'")), -12);

    // Sells all 8 that are left, which sets up the zero-stock case for the receipt after it.
    writeSale(QStringLiteral("XS24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G2"), 8, 9, 1, 5.17}});
    ASSERT_EQ(audit(QStringLiteral("XS24030310001")).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G2")), 0);
    // With nothing left in stock the last average is kept and does not drop to 0.
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G2")), 5.17);

    // The 5.17 still standing on the goods row must not weigh in the new average.
    writeReceipt(QStringLiteral("CJ24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G2"), 4, 7}});
    ASSERT_EQ(audit(QStringLiteral("CJ24030410001")).status, cmd::Status::Done);
    // From no stock the receipt's own price is the average: 4 at 7 = 28.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G2")), 4);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G2")), 7);
    // g_scjj has moved on to the newest receipt's price per unit, 7, from the first receipt's 5.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_scjj from jxc_goods where g_sn='G2'")), 7);
}

// The posted row mixes units on purpose: gl_sl and gl_dj are per base unit, while gl_sysl keeps
// the quantity as entered on the line.
TEST_F(PostingsTest, ReturnRowCarriesLineUnitsInItsRemainingQuantity)
{
    // The 24 in stock are pieces, enough for the 6 that go back; without them the return would run
    // into the stock test.
    addGoods(QStringLiteral("G2"), 0.0, 24.0);
    // 0.5 of a box of 12 = 6 pieces at 48 a box (4 a piece).
    writePurchaseReturn(QStringLiteral("CT24030210001"), QStringLiteral("2024-03-02"),
                        {{QStringLiteral("G2"), 0.5, 48, 12}});
    ASSERT_EQ(audit(QStringLiteral("CT24030210001")).status, cmd::Status::Done);
    // 0.5 x 12 = 6 pieces, negative because a purchase return takes stock out.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_sl from jxc_goodslist where gl_djh='CT24030210001'")), -6);
    // Stays positive and in boxes: neither the sign nor the factor of gl_sl is applied to it.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_sysl from jxc_goodslist where gl_djh='CT24030210001'")), 0.5);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_dj from jxc_goodslist where gl_djh='CT24030210001'")), 4);
    // addGoods does not set a supplier, so S1 comes from the document.
    EXPECT_EQ(text(QStringLiteral("select ghs_sn from jxc_goods where g_sn='G2'")), QStringLiteral("S1"));
}

// Checks the same sale twice: through the bare command, which stops at the question, and through
// the fixture's audit(), which gets past it. A receipt then brings the stock from below zero to
// above it.
TEST_F(PostingsTest, NegativeStockIsAskedThenReceiptAveragesTheMagnitudes)
{
    // With negative stock allowed a shortage is a question; without it the audit is refused, as
    // ShortageRefusedWithoutNegativeStockWritesNothing shows.
    usePostingSettings({.negativeStock = true});
    addGoods(QStringLiteral("G3"), 3.0);
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G3"), 3, 10, 1, 3}});
    // Called directly, without the fixture's audit(), so that the question itself can be examined.
    const cmd::Outcome asked = auditDocument(c(), DocType::XS, QStringLiteral("XS24030110001"));
    ASSERT_EQ(asked.status, cmd::Status::Question);
    EXPECT_EQ(asked.message, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G3”：销售将会出现负库存，是否继续？"));
    // Nothing is written while the question is open.
    EXPECT_EQ(status(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_status"), QStringLiteral("XS24030110001")),
              QStringLiteral("0"));
    ASSERT_EQ(audit(QStringLiteral("XS24030110001")).status, cmd::Status::Done);
    // No earlier row: the opening average is the goods' 3; -3 worth -9.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G3")), -3);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G3")), 3);

    writeReceipt(QStringLiteral("CJ24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G3"), 5, 4}});
    ASSERT_EQ(audit(QStringLiteral("CJ24030210001")).status, cmd::Status::Done);
    // Into -3 worth -9: (9 + 20) / (3 + 5) = 3.625 -> 3.63; 2 left worth 7.26.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G3")), 2);
    // A plain signed average would give (20 - 9) / 2 = 5.5, so this figure tells the two rules
    // apart.
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G3")), 3.63);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_hyj from jxc_goods where g_sn='G3'")), 7.26);
}

// Runs the audit as the window does, with the user's answers prepared in advance. After a No the
// sale is still pending and can be audited again in the same way.
TEST_F(PostingsTest, WindowsAuditAsksTheStockQuestionAndANoLeavesItPending)
{
    usePostingSettings({.negativeStock = true});
    addGoods(QStringLiteral("G3"), 3.0);
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G3"), 3, 10, 1, 3}});
    // The answer has to be queued before runAudit, since the question is asked and answered inside
    // that call.
    dialogs->queueAnswer(ui::Answer::No);
    EXPECT_FALSE(runAudit(DocType::XS, QStringLiteral("XS24030110001")).isDone());
    EXPECT_EQ(status(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_status"), QStringLiteral("XS24030110001")),
              QStringLiteral("0"));
    dialogs->queueAnswer(ui::Answer::Yes);
    // The audit dialog's own header values are set inside the same transaction.
    EXPECT_TRUE(runAudit(DocType::XS, QStringLiteral("XS24030110001"), [this] {
        // Writes the note on the header before the ledger rows are made: the check of gl_note
        // below finds it copied to the sale's row.
        c().exec(QStringLiteral("update jxc_lsxsd set ls_note='已核' where gl_djh='XS24030110001'"));
    }).isDone());
    // One question for each run: an earlier No is not remembered, and the second run asks again.
    EXPECT_EQ(dialogs->texts().size(), 2);
    // The check date is the day of the audit, 2024-03-05, and not the sale's own date, 2024-03-01.
    EXPECT_EQ(text(QStringLiteral("select ls_note||'/'||ls_checker||'/'||ls_chkrq from jxc_lsxsd")),
              QStringLiteral("已核/admin/2024-03-05"));
    EXPECT_EQ(text(QStringLiteral("select gl_note from jxc_goodslist where gl_djh='XS24030110001'")), QStringLiteral("已核"));
    // Holds what the dialogs were asked without an answer being queued, so an additional prompt
    // would show up here.
    EXPECT_TRUE(dialogs->unexpected.isEmpty());
}

TEST_F(PostingsTest, ShortageRefusedWithoutNegativeStockWritesNothing)
{
    // 2 in stock against 3 sold: the line is short although some stock is there.
    addGoods(QStringLiteral("G3"), 3.0, 2.0);
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G3"), 3, 10, 1, 3}});
    // Taken after the sale is written, so the comparison below covers what the audit does and not
    // the document itself.
    const QString before = snapshot();
    const cmd::Outcome r = auditDocument(c(), DocType::XS, QStringLiteral("XS24030110001"));
    EXPECT_EQ(r.status, cmd::Status::Refused);
    EXPECT_EQ(r.message, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G3”：不能销售！"));
    EXPECT_EQ(snapshot(), before);
}

// A cancel can remove the row an item's averages started from. The recompute then begins at a row
// that takes stock out and has no earlier average to go by.
TEST_F(PostingsTest, CancelOfTheEarliestReceiptLeavesTheSaleAtItsPostedAverage)
{
    addGoods(QStringLiteral("G4"));
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G4"), 10, 4}});
    writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G4"), 4, 9, 1, 4}});
    writeReceipt(QStringLiteral("CJ24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G4"), 10, 8}});
    // Audited in date order, so the sale is costed at the 4 that the first receipt set, and that
    // is the figure it must still carry at the end.
    for (const char* no : {"CJ24030110001", "XS24030210001", "CJ24030310001"})
        ASSERT_EQ(audit(QString::fromLatin1(no)).status, cmd::Status::Done);
    // 10 @ 4; -4 -> 6 worth 24; +10 @ 8: 104 / 16 = 6.5.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G4")), 16);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G4")), 6.5);

    ASSERT_EQ(cancel(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    // The sale is now the item's first row and takes stock out: it keeps the 4 it was posted at
    // and leaves -4 worth -16; the receipt of 10 worth 80 against it averages the magnitudes:
    // 96 / 14 = 6.857 -> 6.86; 6 left worth 41.16.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh='XS24030210001'")), 4);
    // The sale's stock is now below zero, and so is its value: -4 x 4 = -16.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kczje from jxc_goodslist where gl_djh='XS24030210001'")), -16);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G4")), 6);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G4")), 6.86);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_hyj from jxc_goods where g_sn='G4'")), 41.16);
}

// A sale audited before any receipt of its item (negative stock allowed) is the item's first row
// and takes stock out. In either order of the audits the stored figures are what a full
// recompute from the first row gives again; the sale is costed at the average known when it was
// posted.
struct AuditOrder {
    // Used as the end of the test's name.
    const char* name;
    // Document numbers in the order of auditing. Their dates stay the same in both cases, the sale
    // on the 2nd and the receipt on the 3rd, so only the posting order differs.
    const char* first;
    const char* second;
    double saleAverage;  // the sale's row
    double average;      // the receipt's row and the goods row
    double value;        // of the 2 left
};

class OutboundFirstRowTest : public PostingsTest, public ::testing::WithParamInterface<AuditOrder> {};

// Checks the figures that posting row by row has stored, then runs the recompute and requires the
// whole snapshot to stay the same. A rule that lived in just one of the two paths would show up as
// a difference.
TEST_P(OutboundFirstRowTest, AFullRecomputeReproducesTheStoredFigures)
{
    const AuditOrder& k = GetParam();
    usePostingSettings({.negativeStock = true});
    addGoods(QStringLiteral("G5"));
    // The entered cost of 4 appears in neither case's expected averages, which are 0 and 6: the
    // ledger average comes from the item and not from the sale line.
    writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G5"), 3, 9, 1, 4}});
    writeReceipt(QStringLiteral("CJ24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G5"), 5, 6}});
    ASSERT_EQ(audit(QString::fromLatin1(k.first)).status, cmd::Status::Done);
    ASSERT_EQ(audit(QString::fromLatin1(k.second)).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh='XS24030210001'")),
                     k.saleAverage);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh='CJ24030310001'")), k.average);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G5")), 2);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G5")), k.average);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_hyj from jxc_goods where g_sn='G5'")), k.value);

    // Has to be taken before the recompute, which may rewrite the very figures being compared.
    const QString stored = snapshot();
    // count() is used for its whole-number result: here it reads a row id, not a number of rows.
    recalcStockLedger(c(), count(QStringLiteral("select min(id) from jxc_goodslist where g_sn='G5'")), false);
    EXPECT_EQ(snapshot(), stored);
}

// Sale first: posted at the item's average of 0, -3 worth 0; the receipt of 5 worth 30 against
// it: 30 / 8 = 3.75, 2 worth 7.5. Receipt first: 5 @ 6; the sale, dated before it, is posted at
// the 6 the item then had: -3 worth -18; the receipt: 48 / 8 = 6, 2 worth 12.
INSTANTIATE_TEST_SUITE_P(Orders, OutboundFirstRowTest,
                         ::testing::Values(AuditOrder{"SaleFirst", "XS24030210001", "CJ24030310001", 0, 3.75, 7.5},
                                           AuditOrder{"ReceiptFirst", "CJ24030310001", "XS24030210001", 6, 6, 12}),
                         [](const auto& i) { return std::string(i.param.name); });

// Follows stock, profit, customer balance and last price through a sale and a return, then undoes
// both in reverse order and checks after each step.
TEST_F(PostingsTest, SaleCustomerReturnAndTheirCancels)
{
    addGoods(QStringLiteral("G5"));
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G5"), 10, 5}});
    // 4 at 9 is 36 due, 30 of it received, so the customer owes 6 before the return.
    writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G5"), 4, 9, 1, 5}}, 30);
    writeSalesReturn(QStringLiteral("XT24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G5"), 1, 9, 1, 5}});
    for (const char* no : {"CJ24030110001", "XS24030210001", "XT24030310001"})
        ASSERT_EQ(audit(QString::fromLatin1(no)).status, cmd::Status::Done);
    // Sale: 36 - cost 20 = 16 profit; return: cost 5 - 9 = -4.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh='XS24030210001'")), 16);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_lr from jxc_goodslist where gl_djh='XS24030210001'")), 16);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select th_lr from jxc_xsthd where gl_djh='XT24030310001'")), -4);
    // A customer return is stored as a negative sale: quantity, amount and cost all change sign,
    // and the profit follows as -9 - (-5) = -4.
    EXPECT_EQ(rows(QStringLiteral("select gl_sl, gl_zje, gl_lr, gl_zcb from jxc_goodslist where gl_djh='XT24030310001'"), {},
                   QStringLiteral("/")),
              QStringLiteral("-1/-9/-4/-5"));
    EXPECT_EQ(text(QStringLiteral("select ck_name from jxc_goodslist where gl_djh='XS24030210001'")),
              QStringLiteral("东街1号"));
    // 10 - 4 + 1 = 7 at 5; sales counter +1 -1.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G5")), 7);
    EXPECT_EQ(count(QStringLiteral("select g_xspl from jxc_goods where g_sn='G5'")), 0);
    // Customer: 36 - 30 = 6, then the return's -9: -3.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K1'")), -3);
    // The last price per base unit, with today's date.
    EXPECT_EQ(rows(QStringLiteral("select kb_dj, kb_note, kb_date from jxc_khbj where kh_sn='K1'"), {}, QStringLiteral("/")),
              QStringLiteral("9/最近交易价/2024-03-05"));

    // The newest document is cancelled first. Without the return the stock is 10 - 4 = 6 and the
    // customer owes 36 - 30 = 6 again.
    ASSERT_EQ(cancel(QStringLiteral("XT24030310001")).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G5")), 6);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K1'")), 6);
    ASSERT_EQ(cancel(QStringLiteral("XS24030210001")).status, cmd::Status::Done);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G5")), 10);
    EXPECT_DOUBLE_EQ(average(QStringLiteral("G5")), 5);
    // Each cancel reverses its own document's step: the return's gives 1 back and the sale's takes
    // 1 away, so the counter ends at 0 again.
    EXPECT_EQ(count(QStringLiteral("select g_xspl from jxc_goods where g_sn='G5'")), 0);
    // The 30 received goes along with the 36 due, because both are in the sale's partner row, and
    // no credit is left to the customer.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khbj")), 1);  // prices stay
    // The second sale updates the customer's price instead of adding a row.
    writeSale(QStringLiteral("XS24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G5"), 1, 11}});
    ASSERT_EQ(audit(QStringLiteral("XS24030410001")).status, cmd::Status::Done);
    // One value in the result proves both points: the price was replaced, and no second row was
    // added.
    EXPECT_EQ(rows(QStringLiteral("select kb_dj from jxc_khbj")), QStringLiteral("11"));
}

// Here the discount is booked as a line of its own, under goods number 00000000. The SpreadTest
// cases cover the other way, where it is taken off the goods lines.
TEST_F(PostingsTest, ReceiptSettledByPaymentOnTheDiscountLine)
{
    addGoods(QStringLiteral("G6"));
    // The lines come to 600 + 400 = 1000, of which 950 is paid; the 0 after it is the settlement
    // that counts the rest as discount.
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
                 {{QStringLiteral("G6"), 6, 100}, {QStringLiteral("G6"), 4, 100}}, 950, 0);
    // Has to run before the audit, which posts the lines as it finds them; the discount line then
    // gets a ledger row like the others. The arguments are the amount paid and the full amount
    // due.
    applyDiscount(c(), DocType::CJ, QStringLiteral("CJ24030110001"), 950, 1000);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select jh_zje from jxc_jhsp where g_sn='00000000'")), -50);
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    // Settled by payment: due booked as paid, balance unchanged; the discount stays on the header.
    EXPECT_EQ(rows(QStringLiteral("select k_yfje, k_sfje, k_ljje from jxc_ysyfk"), {}, QStringLiteral("/")),
              QStringLiteral("950/950/0"));
    // The 50 is kept on the header and is not part of the partner row, where due and paid are both
    // 950.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yhje from jxc_jhd")), 50);
    EXPECT_EQ(rows(QStringLiteral("select gl_sl, gl_zje from jxc_goodslist where g_sn='00000000'"), {}, QStringLiteral("/")),
              QStringLiteral("0/-50"));
    // The discount line has quantity 0, so it changes money but no stock.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("00000000")), 0);
    EXPECT_EQ(count(QStringLiteral("select g_cgpl from jxc_goods where g_sn='00000000'")), 0);
    // Two lines of one goods item: counted twice, raised twice; the discount line is not counted.
    EXPECT_EQ(count(QStringLiteral("select g_cgpl from jxc_goods where g_sn='G6'")), 2);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("进货单CJ24030110001通过审核，共2种商品"));
    // Booking again replaces the amount, never adds a second line.
    applyDiscount(c(), DocType::CJ, QStringLiteral("CJ24030110001"), 960, 1000);
    // The second call passes 1000 again, the due before any discount, and not the 950 that was
    // left after the first one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where g_sn='00000000'")), 1);
}

struct SpreadCase {
    const char* name;
    // Line totals before the discount. The test divides each by the quantity at the same position
    // to get the unit price.
    std::vector<double> amounts;  // each line 1 unit... see qty
    // Must be as long as amounts and hold no 0, since the test divides by it.
    std::vector<double> qtys;
    // What is paid in all; the discount is the sum of amounts less this.
    double paid;
    std::vector<double> amountsAfter;
    // Amount after the spread divided by the quantity, at two decimals: 387.5 / 4 = 96.875 gives
    // 96.88.
    std::vector<double> pricesAfter;
    // Due on the header after the spread, which is the sum of amountsAfter.
    double headerDue;
    double headerPaid;
};

class SpreadTest : public DocTest, public ::testing::WithParamInterface<SpreadCase> {};

// Examines the document right after applyDiscount, without an audit, so the header and line
// figures seen here are those of the spread alone.
TEST_P(SpreadTest, PurchaseSpreadOverTheLines)
{
    const SpreadCase& k = GetParam();
    // Switches applyDiscount from adding a discount line to spreading the discount over the goods
    // lines.
    csXsjgts = QStringLiteral("0");
    addGoods(QStringLiteral("G6"));
    std::vector<DocLine> lines;
    double due = 0;
    for (size_t i = 0; i < k.amounts.size(); ++i) {
        lines.push_back({QStringLiteral("G6"), k.qtys[i], k.amounts[i] / k.qtys[i]});
        // Adds up the full due, so a case has to state just its line amounts.
        due += k.amounts[i];
    }
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), lines, k.paid, 0);
    applyDiscount(c(), DocType::CJ, QStringLiteral("CJ24030110001"), k.paid, due);
    for (size_t i = 0; i < k.amounts.size(); ++i) {
        // Lines are read back by position in id order, the order they were written in, so the
        // expected lists have to follow that order too.
        const QVariantList at{static_cast<qint64>(i)};
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select jh_zje from jxc_jhsp order by id limit 1 offset ?"), at),
                         k.amountsAfter[i]);
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select jh_dj from jxc_jhsp order by id limit 1 offset ?"), at),
                         k.pricesAfter[i]);
    }
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yfje from jxc_jhd")), k.headerDue);
    // This can differ from the amount passed in. In LineBelowTheShare 85 is paid of 105, but only
    // 10 of the 20 can be taken off, so due and paid both end at 95.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_sfje from jxc_jhd")), k.headerPaid);
}

// 1000 - 950 over four lines: 12.5 each; 387.5 / 4 = 96.875 -> 96.88, 287.5 / 3 = 95.83.
// 105 - 85 over two lines: 10 each; the line of 5 is below the share and keeps its amount: 95.
// 999.9999995 paid of 1000: below the threshold, nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadTest,
    ::testing::Values(SpreadCase{"FourLines", {400, 300, 200, 100}, {4, 3, 2, 1}, 950, {387.5, 287.5, 187.5, 87.5},
                                 {96.88, 95.83, 93.75, 87.5}, 950, 950},
                      SpreadCase{"LineBelowTheShare", {100, 5}, {1, 1}, 85, {90, 5}, {90, 5}, 95, 95},
                      SpreadCase{"BelowThreshold", {1000}, {10}, 999.9999995, {1000}, {100}, 1000, 999.9999995}),
    [](const auto& info) { return std::string(info.param.name); });

// The discount line has no cost, so its whole -20 counts against the profit, and the header's
// profit has to include it.
TEST_F(PostingsTest, SaleDiscountLineCountsAsProfit)
{
    // 10 in stock is enough for the 5 sold. The average of 0 plays no part in the header profit,
    // which uses the line's entered cost: 5 x 60 = 300.
    addGoods(QStringLiteral("G6"), 0.0, 10.0);
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G6"), 5, 100, 1, 60}},
              480, 0);
    applyDiscount(c(), DocType::XS, QStringLiteral("XS24030110001"), 480, 500);
    ASSERT_EQ(audit(QStringLiteral("XS24030110001")).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select gl_sl, gl_zje, gl_lr from jxc_goodslist where g_sn='00000000'"), {},
                   QStringLiteral("/")),
              QStringLiteral("0/-20/-20"));
    // 500 - 300 cost, and the discount's -20: 180.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_lr from jxc_lsxsd")), 180);
    // 480 is paid of 500 and the remaining 20 is discount, so the customer owes nothing.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K1'")), 0);
    // Just the goods line is counted; the discount line does not make it two.
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("审核销售单XS24030110001，共1种商品"));
}

TEST_F(PostingsTest, SaleSpreadLeavesGiftLinesAndGiftsWriteNoCustomerPrice)
{
    // Spreads the discount over the lines, as in SpreadTest, so that the gift line could be drawn
    // into it.
    csXsjgts = QStringLiteral("0");
    addGoods(QStringLiteral("A"), 0.0, 10.0);
    addGoods(QStringLiteral("B"), 0.0, 10.0);
    addGoods(QStringLiteral("C"), 0.0, 10.0);
    // The gift is marked by the text on its line and has price 0. It is left out of the share: 20
    // / 2 = 10 for each normal line, not 20 / 3.
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"),
              {{QStringLiteral("A"), 3, 100}, {QStringLiteral("B"), 2, 100},
               {QStringLiteral("C"), 1, 0, 1, 0, QStringLiteral("(赠品)")}},
              480, 0);
    applyDiscount(c(), DocType::XS, QStringLiteral("XS24030110001"), 480, 500);
    // 20 over the two normal lines: 290 (96.67 a unit) and 190 (95); the gift keeps 0.
    EXPECT_EQ(rows(QStringLiteral("select ls_zje, ls_dj from jxc_lsxssp order by id")),
              QStringLiteral("290:96.67,190:95,0:0"));
    // The due drops from 500 to the 480 paid, in step with the line amounts, so no discount
    // remains to be booked at the audit.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_yfje from jxc_lsxsd")), 480);
    ASSERT_EQ(audit(QStringLiteral("XS24030110001")).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("select g_sn from jxc_khbj order by g_sn")),
              QStringLiteral("A,B"));
    // The ledger keeps the gift mark as part of the goods name.
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goodslist where g_sn='C'")), QStringLiteral("C(赠品)"));
}

// Dates are compared as text. "2024-03-05" is the beginning of "2024-03-05 09:00:00" and so sorts
// before it.
TEST_F(PostingsTest, PartnerRowsWithTimeOfDaySortAfterTheBareDate)
{
    usePostingSettings({.negativeStock = true});  // the goods item has no opening row
    addGoods(QStringLiteral("G8"));
    writeSale(QStringLiteral("XS24030510001"), QStringLiteral("2024-03-05 09:00:00"), {{QStringLiteral("G8"), 1, 100}}, 0);
    writeSale(QStringLiteral("XS24030510002"), QStringLiteral("2024-03-05"), {{QStringLiteral("G8"), 1, 50}}, 0);
    // The timed sale is audited first and gets the lower id, so the expected order can only come
    // from the date.
    ASSERT_EQ(audit(QStringLiteral("XS24030510001")).status, cmd::Status::Done);
    // Kept in a variable so that a refusal's message is printed when the assertion fails.
    const cmd::Outcome second = audit(QStringLiteral("XS24030510002"));
    ASSERT_EQ(second.status, cmd::Status::Done) << second.message.toStdString();
    // The bare date sorts first: 50, then the timed sale 150.
    EXPECT_EQ(rows(QStringLiteral("select gl_djh, k_ljje from jxc_ysyfk order by k_rq, id")),
              QStringLiteral("XS24030510002:50,XS24030510001:150"));
    // The customer's balance is that of the last row in date order, 150, and not the 50 of the
    // sale audited last.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K1'")), 150);
}

// Places a partly paid receipt between two existing partner rows, so that both the balance it
// starts from and the row after it matter.
TEST_F(PostingsTest, ReceiptRemainderRaisesTheBalanceAndRechainsLaterRows)
{
    addGoods(QStringLiteral("G9"));
    addPartnerRow(QStringLiteral("S1"), QStringLiteral("ghs"), QStringLiteral("2024-02-01"), 0, 200, 0);
    addPartnerRow(QStringLiteral("S1"), QStringLiteral("ghs"), QStringLiteral("2024-04-01"), 0, 0, 100);
    // addPartnerRow leaves the running balances at 0, so they are worked out here first, from a
    // date before both rows: 200, then 200 - 100 = 100.
    recalcBalances(c(), QStringLiteral("S1"), posting::Side::Supplier, QStringLiteral("2024-01-01"));
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G9"), 10, 100}}, 600);
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    // 200 before, + 1000 - 600 = 600; the later payment of 100: 500.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select k_ljje from jxc_ysyfk where gl_djh='CJ24030110001'")), 600);
    // The later row stood at 100 before the audit; the 400 still owed on the receipt has to be
    // carried on into it.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select k_ljje from jxc_ysyfk where k_rq='2024-04-01'")), 500);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='S1'")), 500);
}

// The second call plays the workstation whose list still shows the receipt as pending. The same is
// then tried with the cancel.
TEST_F(PostingsTest, AuditedTwiceFromTwoWorkstationsPostsOnce)
{
    addGoods(QStringLiteral("G9"));
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G9"), 10, 1}});
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    // The reason tells a repeated audit apart from other refusals, which a check of the status
    // alone would not do.
    EXPECT_EQ(audit(QStringLiteral("CJ24030110001")).reason, posting::AlreadyAudited);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 1);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G9")), 10);
    ASSERT_EQ(cancel(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    // Taken after the first cancel, so the second one has to leave even the log as it is.
    const QString before = snapshot();
    EXPECT_EQ(cancel(QStringLiteral("CJ24030110001")).reason, posting::NotAudited);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PostingsTest, MissingSupplierIsRefusedWithAClearMessage)
{
    addGoods(QStringLiteral("G9"));
    // S9 has no partner record. The -1 and 1 before it have to be spelled out to reach the
    // supplier argument.
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G9"), 10, 1}}, -1, 1,
                 QStringLiteral("S9"));
    const QString before = snapshot();
    const cmd::Outcome r = audit(QStringLiteral("CJ24030110001"));
    EXPECT_EQ(r.status, cmd::Status::Refused);
    EXPECT_EQ(r.message, QStringLiteral("单据：CJ24030110001 的供货商“S9”不存在，不能审核！"));
    EXPECT_EQ(snapshot(), before);
}

// Breaks an audit halfway and a cancel at its end, and each time requires the database to be
// exactly as before. This holds only while everything a command writes stays inside one
// transaction.
TEST_F(PostingsTest, FailureInTheMiddleOfAnAuditLeavesTheDatabaseAsBefore)
{
    addGoods(QStringLiteral("G1"));
    addGoods(QStringLiteral("G2"));
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}}, 0);
    // Must be posted before the failure is set up: it gives the audit existing figures to disturb
    // and is the document cancelled further down.
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    // Two goods are needed, so that the first has been fully posted by the time the second one's
    // update fails.
    writeReceipt(QStringLiteral("CJ24030210001"), QStringLiteral("2024-03-02"),
                 {{QStringLiteral("G1"), 5, 6}, {QStringLiteral("G2"), 3, 2}}, 0);
    const QString before = snapshot();
    // The second goods update: the partner row, the first line and its recompute are written by then.
    failAt(QStringLiteral("update jxc_goods set g_kc"), 2);
    // A database error leaves the command as an exception; it is not turned into a refused
    // outcome.
    EXPECT_THROW(audit(QStringLiteral("CJ24030210001")), db::DbError);
    clearFailure();
    EXPECT_EQ(snapshot(), before);
    // And the cancel of the first receipt, failing in its last step.
    failAt(QStringLiteral("insert into jxc_log"), 1);
    // The cancel's starting point is the state after the failed audit, on the same connection, so
    // a transaction left open by that audit would also come to light here.
    const QString beforeCancel = snapshot();
    EXPECT_THROW(cancel(QStringLiteral("CJ24030110001")), db::DbError);
    clearFailure();
    // By the time the log row fails, the ledger rows and balances have been undone, so the
    // rollback has to restore all of that.
    EXPECT_EQ(snapshot(), beforeCancel);
}

}  // namespace
}  // namespace jxc::test
