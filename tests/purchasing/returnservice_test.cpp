// The purchase return's commands: the line editor's stock test and write, the picker's default
// staging with one shortage answer, the save with the negative header, the audit's stock test,
// the whole-receipt copy and the pending return's line change. Clock pinned to 2024-03-05,
// operator "admin", prices and totals at 2 decimals; G1 has 100 in stock and the 箱 of 12.

#include "purchasing/purchasingfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/query.h"
#include "posting/stockledger.h"
#include "purchasing/returnservice.h"

#include <gtest/gtest.h>

using namespace jxc;
using purchasing::ReturnLine;

namespace {

// Follows a return along its path: editor or picker stages lines, confirmStaged puts them under a
// number, save writes the header, and the audit posts stock and balance. Helpers that insert lines
// directly let a test start in the middle of that path.
class ReturnServiceTest : public test::ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        // With "0" a shortage is refused outright; tests that expect the question switch it to
        // "1".
        csKc = QStringLiteral("0");
        csZjews = QStringLiteral("0");
        // The opening stock of G1 in the ledger, so that the postings count from 100.
        posting::recalcStockLedger(c(), addLedger(QStringLiteral("G1"), QStringLiteral("2024-01-01"), QStringLiteral("qc"), 100, 1250, 12.5),
                                   false);
        // G2's stock is set in the goods table alone, without a ledger row, so its test reads g_kc
        // from there.
        c().exec(QStringLiteral("update jxc_goods set g_kc=2 where g_sn='G2'"));
    }
    void TearDown() override
    {
        csKc.clear();
        csZjews.clear();
        ReceiptTest::TearDown();
    }
    // The number is only proposed. Later commands take it as a variable and may change it, as the
    // receipt copy does when another operator holds it.
    QString returnProposal() { return returns.proposeNumber(today()); }
    // The operator's return lines under the number, as "goods unit qty x price = amount zsl base".
    QStringList returnLines(const QString& no)
    {
        db::Query q(&c(), QStringLiteral("q"));
        // Only the current operator's lines count, so a line somebody else keeps under the same
        // number does not show up here.
        q.open(QStringLiteral("select * from jxc_thsp where gl_djh=? and a_name=? order by id"), {no, adminName});
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            auto f = [&](const char* name) { return q.field(QString::fromLatin1(name)).asString(); };
            rows << QStringLiteral("%1 %2 %3x%4=%5 zsl%6").arg(f("g_sn"), f("dw_name"), f("th_sl"), f("th_dj"), f("th_zje"), f("th_zsl"));
        }
        return rows;
    }
    void returnDraft(const QString& no, const QString& goods, double qty, double price)
    {
        // Inserting from a select on the goods table writes nothing for an unknown goods code. The
        // conversion factor is fixed at 1, so the base quantity th_zsl equals the entered one, and
        // the amount goes in unrounded.
        c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name,th_zsl,g_zhxs,dw_name) "
                                "select ?,g_sn,?,?,?,?,?,1,dw_name from jxc_goods where g_sn=?"),
                 {no, price, qty, qty * price, adminName, qty, goods});
    }
    // Runs the command with scripted answers in place of dialogs; the texts it asked are collected
    // in asked. Tests that expect no question pass an empty list.
    cmd::Outcome editor(const ReturnLine& l, QList<bool> answers, QStringList* asked = nullptr)
    {
        return cmd::run([&](const cmd::Answers& a) { return returns.writeEditorLine(l, a); }, cmd::scriptedAnswerer(answers, asked),
                        [](const QString&) {});
    }
    // Saves for S1 with one yes scripted for the question whether to save as pending. The paid
    // amount is given positive, and saved receives the number the return was stored under.
    cmd::Outcome saveReturn(const QString& no, double paid, QString* saved = nullptr, QStringList* asked = nullptr)
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = today();
        in.partnerText = QStringLiteral("供货商S1");
        in.partnerCode = QStringLiteral("S1");
        in.note = QStringLiteral("退回破损");
        in.paid = paid;
        return cmd::run([&](const cmd::Answers& a) { return returns.save(in, a, saved); }, cmd::scriptedAnswerer({true}, asked),
                        [](const QString&) {});
    }
    // The first row's columns as the data layer renders them, joined by "/".
    QString row(const QString& sql, const QVariantList& params = {})
    {
        // A query without rows gives an empty text. Booleans appear as the data layer writes them,
        // hence the "False" in the header strings.
        db::Query q(&c(), QStringLiteral("q"));
        q.open(sql, params);
        QStringList v;
        for (int i = 0; !q.isEmpty() && i < q.fieldCount(); ++i) v << q.field(i).asString();
        return v.join(QLatin1Char('/'));
    }
    QString header(const QString& no)
    {
        return row(QStringLiteral("select th_yfje,th_sfje,th_jsfs,th_qk,th_status,ghs_sn,th_note from jxc_thd where gl_djh=?"), {no});
    }
    double supplierBalance() { return real(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='S1'")); }

    purchasing::ReturnService returns;
};

TEST_F(ReturnServiceTest, TenBoxesAgainstAHundredAskOrRefuseThenSaveAndAuditBelowZero)
{
    csFzdw = QStringLiteral("1");
    csCgdj = QStringLiteral("1");
    csCgje = QStringLiteral("1");
    c().exec(QStringLiteral("update jxc_goodsdw set g_scjj=100 where g_sn='G1'"));
    ReturnLine l;
    l.mode = QStringLiteral("cgth_add");
    l.goods = QStringLiteral("G1");
    l.unit = QStringLiteral("箱");
    // With the settings above the default is the price on the unit's own row, the 100 just set for
    // the 箱, and not the 12.5 of a single piece.
    l.price = purchasing::defaultPurchasePrice(l.goods, l.unit);
    l.qty = 10;  // 10 x 12 = 120 > 100

    csKc = QStringLiteral("0");
    // The scripted yes makes no difference: with "0" the shortage is refused whatever the operator
    // would answer.
    EXPECT_EQ(editor(l, {true}).message, purchasing::kReturnShortageRefusal);
    csKc = QStringLiteral("1");
    QStringList asked;
    // Declining must leave no staged row behind, which the count below checks.
    EXPECT_EQ(editor(l, {false}, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{purchasing::kReturnShortageQuestion});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    ASSERT_TRUE(editor(l, {true}).isDone());
    // The stock test and the later posting work in base units: 10 boxes x 12 = zsl120, while
    // quantity and price stay per box.
    EXPECT_EQ(stagedRows(), QStringList{QStringLiteral("G1 箱 10x100=1000 zsl120")});
    EXPECT_EQ(text(QStringLiteral("select g_zhxs from jxc_tempspxf")), QStringLiteral("12"));

    QString no = returnProposal();
    // Moves the staged line into the return under the number, with unit, price and base quantity
    // unchanged.
    ASSERT_TRUE(returns.confirmStaged(no, today()).isDone());
    EXPECT_EQ(returnLines(no), QStringList{QStringLiteral("G1 箱 10x100=1000 zsl120")});
    QString saved;
    asked.clear();
    ASSERT_TRUE(saveReturn(no, 0, &saved, &asked).isDone());
    EXPECT_EQ(asked, QStringList{purchasing::returnKind().confirmPending});
    // Payable is stored as -1000 and paid as 0; the status 0 means that stock has not been touched
    // yet.
    EXPECT_EQ(header(saved), QStringLiteral("-1000/0/1/False/0/S1/退回破损"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加未审核退货单CT24030510001，共1种商品"));

    asked.clear();
    // The shortage accepted in the editor is not remembered: the audit tests the stock again and
    // asks its own question, naming the goods.
    ASSERT_TRUE(test::auditWith(saved, cmd::scriptedAnswerer({true}, &asked)).isDone());
    EXPECT_EQ(asked, QStringList{QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：退货将会出现负库存，是否继续？")});
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), -20.0);  // 100 - 120
}

TEST_F(ReturnServiceTest, AShortReturnStaysPendingWithoutNegativeStock)
{
    QString no = returnProposal();
    // Inserted past the editor, whose stock test would have refused 3 against 2. The save does not
    // look at the stock, so the shortage is first met in the audit.
    returnDraft(no, QStringLiteral("G2"), 3, 10);  // stock 2
    QString saved;
    ASSERT_TRUE(saveReturn(no, 0, &saved).isDone());
    QStringList asked;
    const cmd::Outcome o = test::auditWith(saved, cmd::scriptedAnswerer({true}, &asked));
    // Refused without a question, since negative stock is off. The checks below make sure that
    // neither the status nor the stock moved.
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_TRUE(o.message.endsWith(QStringLiteral("“G2”：不能退货！"))) << o.message.toStdString();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(status(QStringLiteral("jxc_thd"), QStringLiteral("th_status"), saved), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_kc from jxc_goods where g_sn='G2'")), 2.0);
}

TEST_F(ReturnServiceTest, TheHeaderStoresTheEntryAmountsNegativeWithTheDiscountGoodsCounted)
{
    struct Row {
        double paid;
        bool ownTotals;
        const char* header;
    };
    // Lines 5 x 10.004 (50.02, or 50 at one total decimal) and a discount goods' line of -0.02.
    for (const Row& r : {Row{50, false, "-50/-50/1/False/0/S1/退回破损"}, Row{0, false, "-50/0/1/False/0/S1/退回破损"},
                         Row{12.345, true, "-50/-12.3/1/False/0/S1/退回破损"}}) {
        SCOPED_TRACE(r.header);
        // Each round may propose the same number again, so lines and headers of the last one are
        // removed.
        c().exec(QStringLiteral("delete from jxc_thsp"));
        c().exec(QStringLiteral("delete from jxc_thd"));
        // The third round rounds to one decimal, so its paid 12.345 is stored as -12.3.
        csZjews = r.ownTotals ? QStringLiteral("1") : QStringLiteral("0");
        totalDecimals = r.ownTotals ? QStringLiteral("1") : QStringLiteral("2");
        QString no = returnProposal();
        returnDraft(no, QStringLiteral("G1"), 5, 10.004);
        returnDraft(no, posting::discountGoods(), 1, -0.02);
        // At two decimals 50.02 - 0.02 = 50: the discount goods' line counts like any other, and
        // leaving it out would give 50.02.
        EXPECT_DOUBLE_EQ(returns.entryTotal(no), 50.0);
        QString saved;
        ASSERT_TRUE(saveReturn(no, r.paid, &saved).isDone());
        EXPECT_EQ(header(saved), QString::fromUtf8(r.header));
        // No discount routine: the lines stay as entered.
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {saved}), 2);
    }
    // TearDown does not reset this setting, so the one decimal of the last round is taken back
    // here.
    totalDecimals = QStringLiteral("2");
}

TEST_F(ReturnServiceTest, TheEditorWritesByItsModeWithThePriceRoundedAsItStands)
{
    csFzdw = QStringLiteral("1");
    QString no = returnProposal();
    returnDraft(no, QStringLiteral("G1"), 1, 1);
    ReturnLine l;
    l.goods = QStringLiteral("G1");
    l.unit = QStringLiteral("箱");
    l.qty = 2;
    l.price = 1.005;  // 1.00499999...: no nudge up to 1.01
    l.note = QStringLiteral("坏'件");
    // This mode writes over the return line with the given id, directly in jxc_thsp. The price
    // becomes 1.00, the amount 2 x 1 = 2 and the base quantity 2 x 12 = 24.
    l.mode = QStringLiteral("cgth");
    l.id = count(QStringLiteral("select id from jxc_thsp"));
    ASSERT_TRUE(editor(l, {}).isDone());
    EXPECT_EQ(returnLines(no), QStringList{QStringLiteral("G1 箱 2x1=2 zsl24")});
    EXPECT_NE(text(QStringLiteral("select t_ph from jxc_thsp")), QStringLiteral("坏'件"));  // sanitised

    // This mode adds a row to the staging table instead. 7.125 is exact in binary, so as a true
    // half it is rounded up to 7.13.
    l.mode = QStringLiteral("cgth_add");
    l.price = 7.125;
    ASSERT_TRUE(editor(l, {}).isDone());
    // This mode changes the staged row with the given id, which is why the id is read again from
    // jxc_tempspxf.
    l.mode = QStringLiteral("cgth_modi");
    l.id = count(QStringLiteral("select id from jxc_tempspxf"));
    l.qty = 3;
    ASSERT_TRUE(editor(l, {}).isDone());
    // The amount comes from the rounded price: 3 x 7.13 = 21.39, where 3 x 7.125 = 21.375 would
    // have given 21.38.
    EXPECT_EQ(stagedRows(), QStringList{QStringLiteral("G1 箱 3x7.13=21.39 zsl36")});

    // Zero is refused just like a negative quantity.
    for (const double qty : {0.0, -1.0}) {
        l.qty = qty;
        EXPECT_EQ(editor(l, {}).message, purchasing::kReturnQtyNotPositive);
    }
    // Exactly the stock needs no question.
    l.qty = 100;
    l.unit = QStringLiteral("个");
    QStringList asked;
    // 100 single pieces against a stock of 100 pass even though negative stock is off, so only a
    // quantity above the stock is a shortage.
    ASSERT_TRUE(editor(l, {}, &asked).isDone());
    EXPECT_TRUE(asked.isEmpty());
    l.goods = QStringLiteral("GONE");
    // A goods code that does not exist ends in a message of its own.
    EXPECT_EQ(editor(l, {}).message, docframe::kNoGoodsText);
}

TEST_F(ReturnServiceTest, APendingReturnsLineChangeFollowsTheHeaderOnlyWhilePending)
{
    struct Row {
        const char* cgje;
        const char* header;
    };
    // The line becomes 4 x 10 = 40; paid defaulting to zero keeps the paid amount.
    for (const Row& r : {Row{"1", "-40/-5"}, Row{"0", "-40/-40"}}) {
        // The stored -10 payable with -5 paid becomes -40 in both rounds. With "1" paid stays at
        // -5; with "0" it follows to -40.
        SCOPED_TRACE(r.cgje);
        c().exec(QStringLiteral("delete from jxc_thsp"));
        c().exec(QStringLiteral("delete from jxc_thd"));
        csCgje = QString::fromLatin1(r.cgje);
        writePurchaseReturn(QStringLiteral("CT24030410001"), QStringLiteral("2024-03-04"), {{QStringLiteral("G1"), 1, 10}});
        c().exec(QStringLiteral("update jxc_thd set th_sfje=-5"));
        ReturnLine l;
        // This mode changes a line of a saved return and then brings the header in line with it,
        // so it needs the return's number besides the line's id.
        l.mode = QStringLiteral("cgth_modish");
        l.goods = QStringLiteral("G1");
        l.id = count(QStringLiteral("select id from jxc_thsp"));
        l.number = QStringLiteral("CT24030410001");
        l.qty = 4;
        l.price = 10;
        // Another operator changes it on the pending tab.
        adminName = QStringLiteral("other");
        const cmd::Outcome o = editor(l, {});
        // Put back before the assertion, because a failing ASSERT leaves the test at once and
        // would keep the other operator's name.
        adminName = QStringLiteral("admin");
        ASSERT_TRUE(o.isDone());
        EXPECT_EQ(row(QStringLiteral("select th_yfje,th_sfje from jxc_thd")), QString::fromLatin1(r.header));
        // The line stays the return's, under its maker's name.
        EXPECT_EQ(text(QStringLiteral("select a_name from jxc_thsp")), QStringLiteral("admin"));
    }
    // Audited elsewhere meanwhile: nothing is written.
    c().exec(QStringLiteral("update jxc_thd set th_status=1"));
    // Taken after the status was changed by hand, so the comparison shows only what the refused
    // command itself would have written.
    const QString before = snapshot();
    ReturnLine l;
    l.mode = QStringLiteral("cgth_modish");
    l.goods = QStringLiteral("G1");
    l.id = count(QStringLiteral("select id from jxc_thsp"));
    l.number = QStringLiteral("CT24030410001");
    l.qty = 1;
    EXPECT_EQ(editor(l, {}).message, purchasing::kReturnNotPending);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ReturnServiceTest, TheWholeReceiptIsCopiedWithItsDiscountLineAndLeavesTheBalanceAlone)
{
    // A receipt of 100 paid 95, settled by the amount paid: its discount line of -5.
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 10}}, 95, 0);
    // The discount line has no quantity or base quantity, only the amount -5, so it lowers the
    // total to 95 without moving stock.
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,jh_zsl,g_zhxs,a_name,t_ph,dw_name,g_sptm) "
                            "values ('CJ24030110001','00000000',0,0,-5,0,1,'admin','','','')"));
    c().exec(QStringLiteral("update jxc_jhd set j_yhje=5,j_note='三月到货'"));
    QString no = returnProposal();
    // Nothing is a status apart from a refusal: the command found no receipt that it may copy.
    docframe::DocumentCopy copy;
    // Pending receipts are not returned whole.
    EXPECT_EQ(returns.copyReceipt(QStringLiteral("CJ24030110001"), no, today(), &copy).status, cmd::Status::Nothing);
    ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
    // Read after the receipt's audit, so the comparison at the end measures the return alone.
    const double before = supplierBalance();

    // Another operator's line holds the proposal: the copy goes under the next number.
    c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,a_name) values (?,'G3','other')"), {no});
    // The number is passed as a variable and comes back changed; the lines below are looked up
    // under the new one.
    ASSERT_TRUE(returns.copyReceipt(QStringLiteral("CJ24030110001"), no, today(), &copy).isDone());
    EXPECT_EQ(no, QStringLiteral("CT24030510002"));
    EXPECT_EQ(returnLines(no), (QStringList{QStringLiteral("G1  10x10=100 zsl10"), QStringLiteral("00000000  0x0=-5 zsl0")}));
    // The copied lines carry no reference to the receipt they came from.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh2 is not null and gl_djh2<>''")), 0);
    EXPECT_EQ(copy.partnerCode, QStringLiteral("S1"));
    EXPECT_EQ(copy.partnerName, QStringLiteral("供货商S1"));
    EXPECT_EQ(copy.note, QStringLiteral("三月到货"));
    // 100 for the goods less the discount of 5. Without the discount line the return would ask for
    // 5 more than was paid.
    EXPECT_DOUBLE_EQ(copy.payable, 95.0);
    EXPECT_DOUBLE_EQ(copy.paid, 95.0);

    QString saved;
    ASSERT_TRUE(saveReturn(no, copy.paid, &saved).isDone());
    EXPECT_EQ(header(saved), QStringLiteral("-95/-95/1/False/0/S1/退回破损"));
    ASSERT_TRUE(audit(saved).isDone());
    // Payable and paid are both -95, so nothing remains to be booked to the supplier's balance.
    EXPECT_DOUBLE_EQ(supplierBalance(), before);

    // A number nobody knows copies nothing.
    QString other = returnProposal();
    // The same status as for the pending receipt above, and no line is left under the proposed
    // number.
    EXPECT_EQ(returns.copyReceipt(QStringLiteral("CJ99999999999"), other, today(), &copy).status, cmd::Status::Nothing);
    EXPECT_TRUE(returnLines(other).isEmpty());
}

TEST_F(ReturnServiceTest, PickerListsFollowTheSupplierAndStockSettings)
{
    c().exec(QStringLiteral("update jxc_goods set g_kc=0 where g_sn='G3'"));
    // Statement and parameters are built from the same flags and must stay in step, or the bound
    // values no longer fit the placeholders.
    auto listed = [&](bool supplierGoods, bool anyStock) {
        db::Query q(&c(), QStringLiteral("q"));
        q.open(purchasing::ReturnService::goodsListSql(supplierGoods, false, anyStock),
               purchasing::ReturnService::goodsListParams(supplierGoods, false, QStringLiteral("S1"), {}));
        QStringList g;
        for (q.first(); !q.eof(); q.next()) g << q.field(QStringLiteral("g_sn")).asString();
        return g.join(QLatin1Char(','));
    };
    // Without anyStock G3 drops out because its stock is 0; the next call brings it back.
    EXPECT_EQ(listed(false, false), QStringLiteral("G2,G1"));
    EXPECT_EQ(listed(false, true), QStringLiteral("G2,G1,G3"));
    // S1 has no receipt yet, so restricting the list to the supplier's goods leaves it empty.
    EXPECT_EQ(listed(true, true), QString());
    // The supplier's only receipt is still pending: its goods are offered, once each.
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
                 {{QStringLiteral("G3"), 1, 3}, {QStringLiteral("G3"), 2, 3}, {QStringLiteral("G1"), 1, 3}});
    // G3 stands on two lines of the receipt but is listed once, and G2, which the receipt lacks,
    // is gone.
    EXPECT_EQ(listed(true, true), QStringLiteral("G1,G3"));
    // Both restrictions work together: G3 came from the supplier but has no stock.
    EXPECT_EQ(listed(true, false), QStringLiteral("G1"));
}

TEST_F(ReturnServiceTest, OneShortageAnswerCoversTheWholePick)
{
    // The picker stages a quantity of 1, so half a piece in stock is already a shortage, like the
    // 0 of G3 below.
    c().exec(QStringLiteral("update jxc_goods set g_kc=0.5 where g_sn='G2'"));
    c().exec(QStringLiteral("update jxc_goods set g_kc=0 where g_sn='G3'"));
    const QStringList picked{QStringLiteral("G2"), QStringLiteral("G1"), QStringLiteral("G3")};
    int questions = 0;
    // Builds an answerer that checks the question's text, counts it and gives a fixed answer. The
    // answer is captured by value because the returned function is used after this call has ended.
    auto ask = [&](bool answer) {
        return [&questions, answer](const QString& q) {
            EXPECT_EQ(q, purchasing::kReturnShortageQuestion);
            ++questions;
            return answer;
        };
    };
    // Without negative stock: one refusal, the short goods skipped, G1 staged at 12.5 x 1.
    const cmd::Outcome o = returns.stageDefaults(picked, ask(true));
    // The command counts as done although goods were skipped; its message carries the refusal.
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, purchasing::kReturnShortageRefusal);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(stagedRows(), QStringList{QStringLiteral("G1 个 1x12.5=12.5 zsl1")});

    csKc = QStringLiteral("1");
    c().exec(QStringLiteral("delete from jxc_tempspxf"));
    // A no skips both short goods and still stages G1, so the outcome is done and not declined.
    ASSERT_TRUE(returns.stageDefaults(picked, ask(false)).isDone());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(stagedRows(), QStringList{QStringLiteral("G1 个 1x12.5=12.5 zsl1")});
    c().exec(QStringLiteral("delete from jxc_tempspxf"));
    const cmd::Outcome all = returns.stageDefaults(picked, ask(true));
    EXPECT_TRUE(all.isDone() && all.message.isEmpty());
    // The counter runs on from the call before: one question per pick, although G2 and G3 are both
    // short.
    EXPECT_EQ(questions, 2);
    // The rows keep the order of the pick, G2, G1, G3, each with the goods' own unit and default
    // price.
    EXPECT_EQ(stagedRows(), (QStringList{QStringLiteral("G2 只 1x3.46=3.46 zsl1"), QStringLiteral("G1 个 1x12.5=12.5 zsl1"),
                                         QStringLiteral("G3 件 1x1=1 zsl1")}));
}

}  // namespace
