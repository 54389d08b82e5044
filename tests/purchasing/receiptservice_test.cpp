// The purchase receipt's entry commands: scans, in-grid changes, the line editor's write, the
// picker's staging and the save with its balancing. Clock pinned to 2024-03-05, operator "admin",
// prices and totals at 2 decimals.

#include "purchasing/purchasingfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"

#include <gtest/gtest.h>

using namespace jxc;
using purchasing::CellKind;

namespace {

using ReceiptServiceTest = test::ReceiptTest;

// A second scan of a barcode already on the document either raises that line or appends another.
// With the setting on, quantity, total and base quantity move together: 2 x 12.5 = 25, zsl 2. With
// it off, two separate rows of 1 x 12.5 stay. The blanks around the first 6901 must not keep it
// from finding the same goods.
TEST_F(ReceiptServiceTest, ScanningTwiceRaisesOneLineOnlyWithTheRescanSetting)
{
    for (const bool raise : {true, false}) {
        SCOPED_TRACE(raise);
        c().exec(QStringLiteral("delete from jxc_jhsp"));
        csBarcode = raise ? QStringLiteral("1") : QStringLiteral("0");
        QString no = proposal();
        ASSERT_TRUE(service.scan(no, today(), QStringLiteral(" 6901 ")).isDone());
        ASSERT_TRUE(service.scan(no, today(), QStringLiteral("6901")).isDone());
        EXPECT_EQ(lines(no), raise ? QStringList{QStringLiteral("G1 个 2x12.5=25 zsl2")}
                                   : (QStringList{QStringLiteral("G1 个 1x12.5=12.5 zsl1"), QStringLiteral("G1 个 1x12.5=12.5 zsl1")}));
    }
}

// The extra unit brings its own price instead of a multiple of the base price: 12 x 12.5 would be
// 150, yet the line takes 140. The quantity stays 1 in the typed unit, while zsl holds the 12 base
// units that count for stock.
TEST_F(ReceiptServiceTest, AnExtraUnitsBarcodeGivesALineInThatUnitAtItsOwnPrice)
{
    csFzdw = QStringLiteral("1");
    QString no = proposal();
    ASSERT_TRUE(service.scan(no, today(), QStringLiteral("BOX1")).isDone());
    // 箱 of 12 at its own average cost 140.
    EXPECT_EQ(lines(no), QStringList{QStringLiteral("G1 箱 1x140=140 zsl12")});
    // An extra barcode finds its goods in the base unit.
    ASSERT_TRUE(service.scan(no, today(), QStringLiteral("ALT1")).isDone());
    // The second scan appends its own line after the 箱 line, so only the last one is compared.
    EXPECT_EQ(lines(no).last(), QStringLiteral("G1 个 1x12.5=12.5 zsl1"));
    // Without extra units neither is known.
    csFzdw = QStringLiteral("0");
    // The setting is read at each scan, so the same service refuses a barcode it accepted a moment
    // ago.
    EXPECT_EQ(service.scan(no, today(), QStringLiteral("BOX1")).message, purchasing::kBarcodeNotFound);
}

// The discount goods exist as an item but are booked by the save alone, so a scan must treat their
// code like an unknown one. Blank input is a different outcome: it is Nothing, without a message,
// because the operator asked for nothing.
TEST_F(ReceiptServiceTest, UnknownBarcodesAndTheDiscountGoodsAreNotFound)
{
    QString no = proposal();
    for (const QString& code : {QStringLiteral("nope"), posting::discountGoods()}) {
        const cmd::Outcome o = service.scan(no, today(), code);
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, purchasing::kBarcodeNotFound);
    }
    EXPECT_EQ(service.scan(no, today(), QStringLiteral("  ")).status, cmd::Status::Nothing);
    // Counted over the whole table, so a line written under some other number would show up too.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 0);
}

TEST_F(ReceiptServiceTest, TheScanPriceFollowsThePriceSettingAndIsRounded)
{
    struct Row {
        const char* rule;
        const char* line;
    };
    // G2: average 3.456, last purchase 4.004, preset 5.005 (rounded half away from zero).
    for (const Row& r : {Row{"1", "G2 只 1x4=4 zsl1"}, Row{"2", "G2 只 1x5.01=5.01 zsl1"}, Row{"0", "G2 只 1x3.46=3.46 zsl1"}}) {
        SCOPED_TRACE(r.rule);
        c().exec(QStringLiteral("delete from jxc_jhsp"));
        csCgdj = QString::fromLatin1(r.rule);
        QString no = proposal();
        ASSERT_TRUE(service.scan(no, today(), QStringLiteral("G2")).isDone());
        EXPECT_EQ(lines(no), QStringList{QString::fromUtf8(r.line)});
    }
}

// Two operators can draft under the same proposed number. The scan that notices this gives way: it
// takes the next number, moves its own earlier lines there and adds the new one. The other
// operator's line stays where it was, even though it came second.
TEST_F(ReceiptServiceTest, AnotherOperatorsDraftsBeforeAScanMoveTheOwnDraftsWithTheNewLine)
{
    QString no = proposal();
    ASSERT_TRUE(service.scan(no, today(), QStringLiteral("6901")).isDone());
    draftOf(QStringLiteral("other"), no, QStringLiteral("G2"));
    ASSERT_TRUE(service.scan(no, today(), QStringLiteral("G2")).isDone());
    // The scan writes the new number back into the caller's variable. A caller that kept the old
    // one would go on working on the other operator's document.
    EXPECT_EQ(no, QStringLiteral("CJ24030510002"));
    EXPECT_EQ(lines(no), (QStringList{QStringLiteral("G1 个 1x12.5=12.5 zsl1"), QStringLiteral("G2 只 1x3.46=3.46 zsl1")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh='CJ24030510001'")), 1);  // the other's
}

// This scan has to renumber as well as insert, because the other operator's line is under the same
// number. When the insert fails, the move must be undone with it, and the caller's number may
// change only if the whole scan succeeded. Otherwise the window would show 10002 while the lines
// are still under 10001.
TEST_F(ReceiptServiceTest, AFailingScanWritesNothingAndKeepsTheNumber)
{
    QString no = proposal();
    ASSERT_TRUE(service.scan(no, today(), QStringLiteral("6901")).isDone());
    draftOf(QStringLiteral("other"), no, QStringLiteral("G2"));
    const QString before = snapshot();
    failAt(QStringLiteral("insert into jxc_jhsp"), 1);
    EXPECT_THROW(service.scan(no, today(), QStringLiteral("6901")), db::DbError);
    // The injected failure is removed before the database is read again, so that the comparison
    // runs under normal conditions.
    clearFailure();
    EXPECT_EQ(no, QStringLiteral("CJ24030510001"));
    EXPECT_EQ(snapshot(), before);
}

struct ChangeCase {
    const char* name;
    CellKind kind;
    const char* typed;
    const char* line;  // after the change of a line 1 x 12.5 in 箱 (12 per unit)
};

// Each case runs against a fresh fixture, so the line changed in one case does not reach the next.
class SetChangeTest : public test::ReceiptTest, public ::testing::WithParamInterface<ChangeCase> {};

// The same typed text goes through the document's line and through the picker's staged row, and
// both must end as the same line. Text that is no usable number is replaced, not refused: a price
// falls back to 0 and a quantity to 1, so a line keeps a positive quantity.
TEST_P(SetChangeTest, TypedCellsBecomeNumbersOrTheirDefaults)
{
    const ChangeCase& p = GetParam();
    csFzdw = QStringLiteral("1");
    QString no = proposal();
    ASSERT_TRUE(service.scan(no, today(), QStringLiteral("BOX1")).isDone());
    // The scan put in 140, the price of the 箱. It is replaced by 12.5 so that the expected totals
    // are easy to follow, such as 3 x 12.5 = 37.5.
    c().exec(QStringLiteral("update jxc_jhsp set jh_dj=12.5,jh_zje=12.5"));
    const qint64 id = count(QStringLiteral("select id from jxc_jhsp"));
    ASSERT_TRUE(service.setChange(id, QString::fromUtf8(p.typed), p.kind).isDone());
    EXPECT_EQ(lines(no), QStringList{QString::fromUtf8(p.line)});
    // The staged rows of the picker change alike.
    service.stageGoods(QStringLiteral("G1"), 1);
    const qint64 staged = count(QStringLiteral("select id from jxc_tempspxf"));
    // Staging takes the goods in the base unit, so the row is turned into 1 箱 of 12 by hand.
    // Without this the expected texts, which carry the unit and zsl, could not be shared with the
    // first half.
    c().exec(QStringLiteral("update jxc_tempspxf set ts_dj=12.5,ts_zje=12.5,dw_name='箱',g_zhxs=12,ts_zsl=12"));
    ASSERT_TRUE(service.setStagedChange(staged, QString::fromUtf8(p.typed), p.kind).isDone());
    EXPECT_EQ(stagedRows(), QStringList{QString::fromUtf8(p.line)});
}

// A typed price keeps its decimals and only the total is rounded: 1 x 3.333 gives 3.33. A price
// change leaves zsl at 12, while a quantity of 3 makes it 3 x 12 = 36.
INSTANTIATE_TEST_SUITE_P(Cells, SetChangeTest,
                         ::testing::Values(ChangeCase{"price", CellKind::Price, "3.333", "G1 箱 1x3.333=3.33 zsl12"},
                                           ChangeCase{"negativePrice", CellKind::Price, "-5", "G1 箱 1x0=0 zsl12"},
                                           ChangeCase{"emptyPrice", CellKind::Price, "", "G1 箱 1x0=0 zsl12"},
                                           ChangeCase{"wordPrice", CellKind::Price, "abc", "G1 箱 1x0=0 zsl12"},
                                           ChangeCase{"qty", CellKind::Qty, "3", "G1 箱 3x12.5=37.5 zsl36"},
                                           ChangeCase{"zeroQty", CellKind::Qty, "0", "G1 箱 1x12.5=12.5 zsl12"},
                                           ChangeCase{"negativeQty", CellKind::Qty, "-2", "G1 箱 1x12.5=12.5 zsl12"},
                                           ChangeCase{"wordQty", CellKind::Qty, "1;drop", "G1 箱 1x12.5=12.5 zsl12"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two scans make one line of 2 x 12.5 = 25, and 20 is paid with settlement 0. The header keeps the
// full payable of 25, and the missing 5 becomes a line of the discount goods, so the lines add up
// to the 20 paid.
TEST_F(ReceiptServiceTest, SavingPendingWithTheDiscountLine)
{
    csBarcode = QStringLiteral("1");
    QString no = proposal();
    service.scan(no, today(), QStringLiteral("6901"));
    service.scan(no, today(), QStringLiteral("6901"));
    QStringList asked;
    QString saved;
    ASSERT_TRUE(save(no, 20, 0, {true}, &saved, &asked).isDone());
    EXPECT_EQ(asked, QStringList{purchasing::receiptKind().confirmPending});
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {saved}), 25.0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_sfje from jxc_jhd where gl_djh=?"), {saved}), 20.0);
    // The empty place between the slashes is ck_sn. It must be an empty text and not null, since
    // joining a null with || would make the whole result null.
    EXPECT_EQ(text(QStringLiteral("select j_status||'/'||j_jsfs||'/'||ck_sn||'/'||j_th from jxc_jhd")), QStringLiteral("0/0//0"));
    // 20 - 25 on the discount goods' line.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select jh_zje from jxc_jhsp where g_sn='00000000' and gl_djh=?"), {saved}), -5.0);
    // The log counts one kind of goods: the discount line was added by the save and is left out of
    // the count.
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加未审核进货单CJ24030510001，共1种商品"));
    // The saved receipt holds its number, so the next proposal moves on by one.
    EXPECT_EQ(proposal(), QStringLiteral("CJ24030510002"));
}

// With this setting the difference goes into the goods' lines, not into a line of its own. Lines
// of 70 and 30 make 100, 90 is paid, and the 10 is split evenly by line, not by value: 70 - 5 = 65
// and 30 - 5 = 25. Prices are then derived from the totals; integer division would give 9 and 8.
TEST_F(ReceiptServiceTest, SpreadingTheDifferenceDividesAsDecimalsNotIntegers)
{
    csXsjgts = QStringLiteral("0");
    QString no = proposal();
    draft(no, QStringLiteral("G1"), 7, 10);
    draft(no, QStringLiteral("G2"), 3, 10);
    ASSERT_TRUE(save(no, 90, 0, {true}).isDone());
    // The payable drops to the amount paid, as the lines themselves are now cheaper and no
    // discount remains to be booked.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yfje from jxc_jhd")), 90.0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_sfje from jxc_jhd")), 90.0);
    // A share of 5 per line: 65 / 7 = 9.2857 and 25 / 3 = 8.3333.
    EXPECT_EQ(lines(no), (QStringList{QStringLiteral("G1 个 7x9.29=65 zsl7"), QStringLiteral("G2 只 3x8.33=25 zsl3")}));
}

// A discount needs both settlement 0 and a difference. On account with 0 paid, the open 25 is a
// debt to the supplier; paid with 25, nothing is left over.
TEST_F(ReceiptServiceTest, OnAccountOrPaidInFullBooksNoDiscount)
{
    for (const auto& [settlement, paid] : {std::pair{1, 0.0}, std::pair{0, 25.0}}) {
        c().exec(QStringLiteral("delete from jxc_jhsp"));
        // The header query below has no number in its condition, so the previous round's header
        // has to go first.
        c().exec(QStringLiteral("delete from jxc_jhd"));
        QString no = proposal();
        draft(no, QStringLiteral("G1"), 2, 12.5);
        ASSERT_TRUE(save(no, paid, settlement, {true}).isDone());
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where g_sn='00000000'")), 0);
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yfje from jxc_jhd")), 25.0);
    }
}

// With this setting the save carries on into the audit, so a single question is asked, the audit's
// instead of the pending one. Status, stock and ledger are checked together because a header
// marked as audited without its ledger row would leave the stock wrong.
TEST_F(ReceiptServiceTest, SavingWithAuditOnSaveAuditsAtOnce)
{
    csShdj = QStringLiteral("1");
    QString no = proposal();
    draft(no, QStringLiteral("G1"), 2, 12.5);
    QStringList asked;
    ASSERT_TRUE(save(no, 25, 1, {true}, nullptr, &asked).isDone());
    EXPECT_EQ(asked, QStringList{purchasing::receiptKind().confirmAudit});
    EXPECT_EQ(status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status"), no), QStringLiteral("1"));
    // The stock ledger held nothing of G1 before this receipt.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 2.0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_flag='cj' and g_sn='G1'")), 1);
}

// The save writes the header, the discount line and the log, and each of them is made to fail in
// turn. Paying 20 of 25 matters here: the goods' line is already drafted, so only the discount
// line makes the save insert into jxc_jhsp.
TEST_F(ReceiptServiceTest, AFailingSaveLeavesTheDraftAndNoHeader)
{
    QString no = proposal();
    draft(no, QStringLiteral("G1"), 2, 12.5);
    const QString before = snapshot();
    for (const QString& failing : {QStringLiteral("insert into jxc_jhd"), QStringLiteral("insert into jxc_jhsp"),
                                   QStringLiteral("insert into jxc_log")}) {
        failAt(failing, 1);
        EXPECT_THROW(save(no, 20, 0, {true}), db::DbError) << failing.toStdString();
        clearFailure();
        EXPECT_EQ(snapshot(), before);
    }
    // The same draft can still be saved after three failed attempts, so they left nothing behind
    // that blocks it.
    ASSERT_TRUE(save(no, 20, 0, {true}).isDone());
}

// The mode decides the target: cgjh_new inserts a document line, cgjh rewrites the line with the
// given id, cgjh_add stages a row for the picker. One editor line is reused throughout, so each
// step changes only what differs from the step before.
TEST_F(ReceiptServiceTest, TheEditorWritesByItsModeAndRefusesWhatCannotBeALine)
{
    QString no = proposal();
    purchasing::EditorLine l;
    l.mode = QStringLiteral("cgjh_new");
    l.goods = QStringLiteral("G1");
    l.number = no;
    l.date = today();
    l.qty = 3;
    // The entered total wins over the product: 100 / 3 is shown as 33.33, but the total stays 100
    // and not 99.99.
    l.total = 100;  // price 0: the price follows the total
    l.unit = QStringLiteral("个");
    // The apostrophe would end a quoted SQL text, so the write succeeds only if the note is
    // handled as data.
    l.note = QStringLiteral("备'注");
    ASSERT_TRUE(service.writeEditorLine(l).isDone());
    EXPECT_EQ(lines(no), QStringList{QStringLiteral("G1 个 3x33.33=100 zsl3")});

    l.mode = QStringLiteral("cgjh");
    // The update finds its line by id, so the id of the line just inserted is needed here.
    l.id = count(QStringLiteral("select id from jxc_jhsp"));
    l.price = 12;
    l.qty = 2;
    l.total = 24;
    ASSERT_TRUE(service.writeEditorLine(l).isDone());
    EXPECT_EQ(lines(no), QStringList{QStringLiteral("G1 个 2x12=24 zsl2")});

    l.mode = QStringLiteral("cgjh_add");
    ASSERT_TRUE(service.writeEditorLine(l).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf where a_name='admin' and ts_sl=2 and ts_dzl=1")), 1);

    for (const double qty : {0.0, -1.0}) {
        l.qty = qty;
        EXPECT_EQ(service.writeEditorLine(l).message, purchasing::kQtyNotPositive);
    }
    // A unit without a factor would book a line of no stock at all.
    csFzdw = QStringLiteral("1");
    // With a factor of 0, 1 x 0 gives a base quantity of 0: money would be booked for goods that
    // never reach the stock.
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('G1','空',0)"));
    l.qty = 1;
    l.unit = QStringLiteral("空");
    EXPECT_EQ(service.writeEditorLine(l).message, docframe::kZeroFactorText);
    csFzdw = QStringLiteral("0");
    l.goods = QStringLiteral("GONE");
    EXPECT_EQ(service.writeEditorLine(l).message, docframe::kNoGoodsText);
    // The one row staged above is still alone, so none of the refused writes left anything behind.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 1);
}

// The limit is checked on the whole batch: 301 goods are refused outright instead of being cut to
// 300. Duplicates are looked up among the document's lines and the rows staged before the batch,
// so 300 times G1 in one batch raises no question.
TEST_F(ReceiptServiceTest, APickerBatchIsLimitedAndAsksAboutDuplicatesOnce)
{
    QString no = proposal();
    QStringList many;
    for (int i = 0; i < 301; ++i) many << QStringLiteral("G1");
    int questions = 0;
    // Builds the answer callback. The counter is shared by reference, so it runs on across the
    // batches and shows how often the operator was asked in total.
    auto ask = [&](bool answer) {
        return [&questions, answer](const QString& q) {
            EXPECT_EQ(q, docframe::kDuplicateQuestion);
            ++questions;
            return answer;
        };
    };
    EXPECT_EQ(service.stageBatch(many, 1, no, ask(true)).message, docframe::kBatchLimitText);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    many.removeLast();
    ASSERT_TRUE(service.stageBatch(many, 1, no, ask(true)).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 300);
    EXPECT_EQ(questions, 0);  // nothing was staged yet when the batch started
    // G1 is already staged here, yet the counter is still 1 after the next batch, so the quantity
    // is refused before any question about duplicates is asked.
    EXPECT_EQ(service.stageBatch({QStringLiteral("G1"), QStringLiteral("G2")}, 0, no, ask(true)).message, docframe::kDefaultQtyText);

    c().exec(QStringLiteral("delete from jxc_tempspxf"));
    draft(no, QStringLiteral("G1"), 1, 1);
    service.stageGoods(QStringLiteral("G2"), 1);
    // G1 on the document and G2 staged: one question; No stages only G3.
    ASSERT_TRUE(service.stageBatch({QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}, 2, no, ask(false)).isDone());
    EXPECT_EQ(questions, 1);
    // Answering No drops the duplicates and not the batch: the G2 staged before and the new G3
    // make two rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf where g_sn='G3' and ts_sl=2 and ts_zje=2")), 1);
    ASSERT_TRUE(service.stageBatch({QStringLiteral("G1"), QStringLiteral("G2")}, 1, no, ask(true)).isDone());
    EXPECT_EQ(questions, 2);
    // Answering Yes stages both again, G2 a second time, on top of the two rows already there: 2 +
    // 2 = 4.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 4);
}

// Confirming copies the staged rows to the document and deletes them from the picker. If the
// delete fails, copied lines must vanish too, or the second confirm would bring each of them in
// twice. The retry therefore expects G1 and G2 once each.
TEST_F(ReceiptServiceTest, AFailingPickerConfirmKeepsTheStagedRows)
{
    QString no = proposal();
    service.stageGoods(QStringLiteral("G1"), 2);
    service.stageGoods(QStringLiteral("G2"), 1);
    const QString before = snapshot();
    failAt(QStringLiteral("delete from jxc_tempspxf where a_name"), 1);
    EXPECT_THROW(service.confirmStaged(no, today()), db::DbError);
    clearFailure();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 2);
    ASSERT_TRUE(service.confirmStaged(no, today()).isDone());
    EXPECT_EQ(lines(no), (QStringList{QStringLiteral("G1 个 2x12.5=25 zsl2"), QStringLiteral("G2 只 1x3.46=3.46 zsl1")}));
}

// G3 is disabled here, and the discount goods do not appear in any list. The supplier filter goes
// by audited receipts, so the receipt of G2 counts for S1 only once it is audited.
TEST_F(ReceiptServiceTest, PickerListsLeaveOutDisabledAndDiscountGoodsAndFilterBySupplier)
{
    c().exec(QStringLiteral("update jxc_goods set g_jy=-1 where g_sn='G3'"));
    auto listed = [&](bool bySupplier, bool byClass, const QString& order = {}) {
        // Statement and parameters are built from the same two flags, since each filter brings its
        // own placeholder. Passing different flags to the two calls would bind the wrong values.
        db::Query q(&c(), QStringLiteral("q"));
        q.open(purchasing::ReceiptService::goodsListSql(bySupplier, byClass, order),
               purchasing::ReceiptService::goodsListParams(bySupplier, byClass, QStringLiteral("S1"), QStringLiteral("1000")));
        QStringList g;
        for (q.first(); !q.eof(); q.next()) g << q.field(QStringLiteral("g_sn")).asString();
        return g.join(QLatin1Char(','));
    };
    EXPECT_EQ(listed(false, false), QStringLiteral("G2,G1"));  // G2 bought more often
    EXPECT_EQ(listed(false, true), QStringLiteral("G1"));
    EXPECT_EQ(listed(false, false, purchasing::ReceiptService::goodsListOrder(QStringLiteral("g_sn"), false, false)),
              QStringLiteral("G1,G2"));
    // An unknown column gives an empty order clause, so column text from outside is not passed
    // into the statement.
    EXPECT_EQ(purchasing::ReceiptService::goodsListOrder(QStringLiteral("g_sn;drop"), false, false), QString());
    EXPECT_EQ(purchasing::ReceiptService::goodsListOrder(QStringLiteral("kc_sl"), true, true), QStringLiteral(" order by a.g_kc desc"));
    EXPECT_EQ(listed(true, false), QString());  // no audited receipt of S1 yet
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G2"), 1, 3}});
    EXPECT_EQ(listed(true, false), QString());  // pending only
    audit(QStringLiteral("CJ24030110001"));
    EXPECT_EQ(listed(true, false), QStringLiteral("G2"));
    // Both filters must hold: S1 has delivered only G2, and class 1000 lists only G1, so nothing
    // is left.
    EXPECT_EQ(listed(true, true), QString());
}

}  // namespace
