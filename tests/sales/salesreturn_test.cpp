// The customer return's commands: the picker's staging at the customer's price with the cost at
// the return date, the line editor by its modes, the save with the negative header, the
// confirmation's audit, the whole-sale copy, the picker's lists, the pending return's line
// changes, deletes and date change, and the query views. Operator "admin"; G sells at 15 and
// costs 9 here.

#include "sales/salesfixture.h"

#include "core/bizhelpers.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/pendingservice.h"
#include "platform/db/query.h"
#include "posting/doctypes.h"
#include "sales/salesreturn.h"
#include "sales/salesreturnpending.h"
#include "sales/salesreturnquery.h"
#include "sales/forms/xsth_check.h"
#include "platform/grid/currencyedit.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace jxc;
using sales::SalesReturnLine;

namespace {

// Drives the customer return from entry to audit against the fixture's database and reads back the
// rows each step leaves. Lines are staged in jxc_tempspxf, confirmed into jxc_xsthsp under a
// proposed number, and saved with a header in jxc_xsthd whose amounts are negative; the audit then
// moves stock and the customer's balance. The order matters: a line is confirmed before the save,
// and an audited return refuses further edits. Settings such as csXt and csXsje are shared state
// that changes what the services do, so tests set them before the call that depends on them.
class SalesReturnTest : public test::SalesTest {
protected:
    // The base runs first, so the settings and prices written here are the ones left standing for
    // the test.
    void SetUp() override
    {
        SalesTest::SetUp();
        csXt = QStringLiteral("0");
        csZjews = QStringLiteral("0");
        // The cost 9 goes into the goods row and its jxc_goodslist rows alike, so both places
        // agree on the cost expected below, as in "cb9/18" for two pieces.
        c().exec(QStringLiteral("update jxc_goods set g_sj=15,g_pjjj=9 where g_sn='G'"));
        c().exec(QStringLiteral("update jxc_goodslist set gl_pjjj=9,gl_dj=9 where g_sn='G'"));
    }
    // Empty is not the same as "0" for csXt: the picker test shows that an empty value restricts
    // the list to sold goods, as "1" does. SetUp therefore has to write "0" again for each test.
    void TearDown() override
    {
        csXt.clear();
        csZjews.clear();
        SalesTest::TearDown();
    }
    // Builds the editor's input. The mode decides which row is written, and id matters for the
    // modes that rewrite an existing line. Unit, note and document number stay unset; a test that
    // needs them fills them in afterwards.
    SalesReturnLine line(const QString& mode, const QString& goods, double price, double qty, qint64 id = 0)
    {
        SalesReturnLine l;
        l.mode = mode;
        l.goods = goods;
        l.price = price;
        l.qty = qty;
        l.id = id;
        l.date = today();
        return l;
    }
    // The operator's return lines: "goods unit qty x price = amount zhje cost/total cost zsl".
    QStringList returnLines(const QString& no)
    {
        db::Query q(&c(), QStringLiteral("q"));
        // Filtering on the operator as well as the number leaves out lines held under another
        // name, and the order by id lists the lines as they were inserted.
        q.open(QStringLiteral("select * from jxc_xsthsp where gl_djh=? and a_name=? order by id"), {no, adminName});
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            auto f = [&](const char* name) { return q.field(QString::fromLatin1(name)).asString(); };
            // Passing the nine values in one arg call fills the places in a single pass, so a
            // value that itself holds a percent sign and a digit is not replaced again.
            out << QStringLiteral("%1 %2 %3x%4=%5 zh%6 cb%7/%8 zsl%9")
                       .arg(f("g_sn"), f("dw_name"), f("th_sl"), f("th_dj"), f("th_zje"), f("th_zhje"), f("th_cbj"), f("th_zcb"),
                            f("th_zsl"));
        }
        return out;
    }
    // Saves as settled with one scripted yes; the questions put to the clerk are collected in
    // asked when it is given. The default note has blanks at both ends so that the stored note
    // shows whether they were cut.
    cmd::Outcome saveReturn(const QString& no, double paid, QString* saved = nullptr, QStringList* asked = nullptr,
                            const QString& note = QStringLiteral(" 退回 "))
    {
        docframe::SaveInput in = input(no, paid, 0);
        in.note = note;
        return cmd::run([&](const cmd::Answers& a) { return returns.save(in, a, saved); }, cmd::scriptedAnswerer({true}, asked),
                        [](const QString&) {});
    }
    QString header(const QString& no)
    {
        // Example: "0/-30/-30/1/False/K1/退回//" is a pending return of 30, paid in full, with ck_sn
        // and u_sn empty at the end. th_jsfs reads 1 in the headers expected here although the
        // helpers pass settlement 0.
        return rows(QStringLiteral("select th_status,th_yfje,th_sfje,th_jsfs,th_qk,kh_sn,th_note,ck_sn,u_sn from jxc_xsthd where gl_djh=?"),
                    {no}, QStringLiteral("/"));
    }
    double balance(const QString& customer = QStringLiteral("K1"))
    {
        return real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {customer});
    }
    // A pending return saved through the service with the lines given as (goods, qty, price).
    QString pendingReturn(const QString& no, const std::vector<std::tuple<QString, double, double>>& ls, double paid, const QString& date)
    {
        // The lines are inserted directly, without the editor or staging. With a factor of 1 the
        // base quantity th_zsl equals the quantity typed, and the cost starts at 0. They carry the
        // operator's name, like lines entered by hand.
        for (const auto& [g, qty, price] : ls) {
            c().exec(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_zhje,th_dzl,th_zsl,g_zhxs,a_name,dw_name,"
                                    "th_cbj,th_zcb) values (?,?,?,?,?,?,1,?,1,?,'个',0,0)"),
                     {no, g, price, qty, qty * price, qty * price, qty, adminName});
        }
        docframe::SaveInput in = input(no, paid, 0);
        in.date = date;
        QString saved;
        // ADD_FAILURE is used because the ASSERT macros need a function returning void. The test
        // goes on after it, with whatever number was left in saved.
        if (!cmd::run([&](const cmd::Answers& a) { return returns.save(in, a, &saved); }, test::yesToAll(), {}).isDone())
            ADD_FAILURE() << "not saved";
        return saved;
    }

    // Both services work on the same tables: the first enters, saves and edits lines, the second
    // deletes from a saved pending return or changes its header.
    sales::SalesReturnService returns;
    sales::SalesReturnPendingService returnsPending;
};

TEST_F(SalesReturnTest, PickedGoodsAreEditedSavedAuditedFromTheConfirmationAndQueried)
{
    // The editor proposes the customer's price; two come back.
    EXPECT_EQ(getSalePrice(QStringLiteral("K1"), QStringLiteral("G")).toDouble(), 15.0);
    // In the mode xsth_add the line goes to the staging table, not to a document, so no number is
    // needed yet.
    ASSERT_TRUE(returns.writeEditorLine(line(QStringLiteral("xsth_add"), QStringLiteral("G"), 15, 2)).isDone());
    QString no = returns.proposeNumber(today());
    // The number is XT, the date as yymmdd and a counter starting at 10001; the fixture's today is
    // 2024-03-05.
    ASSERT_EQ(no, QStringLiteral("XT24030510001"));
    // Confirming moves the staged line under the number: the line appears in the return and
    // jxc_tempspxf is empty again, so a second confirmation could not add it twice.
    ASSERT_TRUE(returns.confirmStaged(no, today()).isDone());
    EXPECT_EQ(returnLines(no), QStringList{QStringLiteral("G 个 2x15=30 zh30 cb9/18 zsl2")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    EXPECT_DOUBLE_EQ(returns.entryTotal(no), 30.0);

    QString saved;
    QStringList asked;
    ASSERT_TRUE(saveReturn(no, 30, &saved, &asked).isDone());
    // Comparing the whole list also proves that no second question was asked.
    EXPECT_EQ(asked, QStringList{sales::salesReturnKind().confirmPending});
    EXPECT_EQ(saved, no);
    EXPECT_EQ(header(saved), QStringLiteral("0/-30/-30/1/False/K1/退回//"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加未审核顾客退货单XT24030510001，共1种商品"));
    // The saved return now holds 10001, so the proposal moves on by one.
    EXPECT_EQ(returns.proposeNumber(today()), QStringLiteral("XT24030510002"));

    // Read after the save and before the audit, so the difference checked below is the audit's
    // alone.
    const double before = balance();
    // The paid amount is given positive and stored negative, and the note replaces the one from
    // the save with its outer blanks cut.
    ASSERT_TRUE(sales::auditCheckedSalesReturn({saved, 25, QStringLiteral(" 少退5 ")}).isDone());
    EXPECT_EQ(header(saved), QStringLiteral("1/-30/-25/1/False/K1/少退5//"));
    // The fixture's stock of 20 plus the two pieces returned.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G")), 22.0);
    // 30 less owed, 25 of it paid back: the receivable falls by 5.
    EXPECT_DOUBLE_EQ(balance(), before - 5);
    // Audited already: a second confirmation changes nothing.
    EXPECT_FALSE(sales::auditCheckedSalesReturn({saved, 1, QStringLiteral("x")}).isDone());
    EXPECT_EQ(header(saved), QStringLiteral("1/-30/-25/1/False/K1/少退5//"));

    const docframe::QueryFilter f{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), {}};
    const docframe::QuerySql q = sales::SalesReturnQuery().list(docframe::QueryView::Documents, f);
    // Wrapping the statement as a subquery picks its columns by name. The open amount wfje is -30
    // - (-25) = -5.
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,yfje,sfje,wfje from (") + q.sql + QStringLiteral(") t"), q.params),
              QStringLiteral("XT24030510001:-30:-25:-5"));
}

TEST_F(SalesReturnTest, TheEditorWritesByItsModeAndTheUnitsFactorCarriesQuantityAndCost)
{
    csFzdw = QStringLiteral("1");
    // H costs 8 a bottle; the 箱 holds 12.
    SalesReturnLine l = line(QStringLiteral("xsth_add"), QStringLiteral("H"), 100, 2);
    // The factor 12 of the 箱 carries through: 2 x 12 = 24 in base units, cost 8 x 12 = 96 per box
    // and 192 in total, while the amount stays 2 x 100 = 200.
    l.unit = QStringLiteral("箱");
    l.note = QStringLiteral(" 整箱 ");
    ASSERT_TRUE(returns.writeEditorLine(l).isDone());
    EXPECT_EQ(rows(QStringLiteral("select g_zhxs,ts_zsl,ts_cbj,ts_zcb,ts_zje,g_sptm,t_ph from jxc_tempspxf")),
              QStringLiteral("12:24:96:192:200:BOX1:整箱"));

    // xsth_modi rewrites the staged row found by its id instead of adding another. With 3 boxes
    // the figures become 300, 288 and 36, which the confirmed line then shows.
    l.mode = QStringLiteral("xsth_modi");
    l.id = count(QStringLiteral("select max(id) from jxc_tempspxf"));
    l.qty = 3;
    ASSERT_TRUE(returns.writeEditorLine(l).isDone());
    QString no = returns.proposeNumber(today());
    ASSERT_TRUE(returns.confirmStaged(no, today()).isDone());
    EXPECT_EQ(returnLines(no), QStringList{QStringLiteral("H 箱 3x100=300 zh300 cb96/288 zsl36")});

    // The entry line itself, back in bottles at 12.
    l = line(QStringLiteral("xsth"), QStringLiteral("H"), 12, 5, count(QStringLiteral("select max(id) from jxc_xsthsp")));
    // The mode xsth writes to the entry line directly, past the staging table. Changing the unit
    // brings the factor back to 1, so the cost returns from 96 to 8 and the base quantity is 5.
    l.unit = QStringLiteral("瓶");
    ASSERT_TRUE(returns.writeEditorLine(l).isDone());
    EXPECT_EQ(returnLines(no), QStringList{QStringLiteral("H 瓶 5x12=60 zh60 cb8/40 zsl5")});

    // Quantities not above zero and unknown goods write nothing.
    for (double qty : {0.0, -1.0, 0.000000001}) {
        // The last value is positive but so small that it counts as zero, so the check works with
        // a tolerance rather than a plain comparison with 0.
        SCOPED_TRACE(qty);
        l.qty = qty;
        EXPECT_EQ(returns.writeEditorLine(l).message, sales::kReturnQtyText);
    }
    EXPECT_EQ(returns.writeEditorLine(line(QStringLiteral("xsth_add"), QStringLiteral("NONE"), 1, 1)).status, cmd::Status::Refused);
    // A unit without a factor would take back no stock at all.
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('H','空',0)"));
    // The loop left a refused quantity in the line. A valid one is put back so that the unit is
    // the only reason left to refuse.
    l.qty = 1;
    l.unit = QStringLiteral("空");
    EXPECT_EQ(returns.writeEditorLine(l).message, docframe::kZeroFactorText);
    // After all the refusals the entry line still has the values of the last accepted edit, and
    // nothing was left in staging.
    EXPECT_EQ(returnLines(no), QStringList{QStringLiteral("H 瓶 5x12=60 zh60 cb8/40 zsl5")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

TEST_F(SalesReturnTest, PickerListsFollowTheSoldGoodsSettingAndAPickStagesOneEach)
{
    // J is never sold in this test, so it tells the full list from the list of sold goods.
    addGoods(QStringLiteral("J"), 1.0, 0.0);
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G"), 1, 15}, {QStringLiteral("H"), 1, 12}});
    writeSale(QStringLiteral("XS24030110002"), QStringLiteral("2024-03-01"), {{QStringLiteral("G"), 2, 15}});
    auto listed = [&](const QString& setting, const QString& customer) {
        // The setting must be written before soldGoodsOnly reads it. The same flag then goes to
        // the statement and to its parameters, which have to match each other.
        csXt = setting;
        const bool sold = sales::SalesReturnService::soldGoodsOnly();
        return rows(QStringLiteral("select g_sn from (") + sales::SalesReturnService::goodsListSql(sold, false) +
                        QStringLiteral(") t where g_sn in ('G','H','J') order by g_sn"),
                    sales::SalesReturnService::goodsListParams(sold, false, customer, {}), QStringLiteral(","));
    };
    struct Case {
        const char* setting;
        const char* customer;
        const char* goods;
    };
    // Pending sales count; goods out of stock are listed as well.
    for (const Case& k : {Case{"1", "K1", "G,H"}, Case{"", "K1", "G,H"}, Case{"1", "K2", ""}, Case{"0", "K2", "G,H,J"},
                          Case{"False", "K2", "G,H,J"}}) {
        SCOPED_TRACE(std::string(k.setting) + " " + k.customer);
        // K1 bought G and H, K2 nothing. An empty setting behaves like "1" and "False" like "0"; G
        // appears once although two sales contain it.
        EXPECT_EQ(listed(QString::fromLatin1(k.setting), QString::fromLatin1(k.customer)), QString::fromLatin1(k.goods));
    }
    // With the second flag set the list is narrowed by gc_sn as well: of K1's G and H only H
    // carries C1.
    c().exec(QStringLiteral("update jxc_goods set gc_sn='C1' where g_sn='H'"));
    EXPECT_EQ(rows(QStringLiteral("select g_sn from (") + sales::SalesReturnService::goodsListSql(true, true) + QStringLiteral(") t"),
                   sales::SalesReturnService::goodsListParams(true, true, QStringLiteral("K1"), QStringLiteral("C1"))),
              QStringLiteral("H"));

    // Three rows picked: three lines of one at the level customer's price, costed at the date.
    ASSERT_TRUE(returns.stageDefaults({QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("J")}, QStringLiteral("K2"), today())
                    .isDone());
    QString no = returns.proposeNumber(today());
    ASSERT_TRUE(returns.confirmStaged(no, today()).isDone());
    // The prices of G and J are asked from getSalePrice rather than written out, and one arg call
    // fills all three places marked %1. J has no unit, hence the two blanks after its name.
    EXPECT_EQ(returnLines(no), (QStringList{QStringLiteral("G 个 1x%1=%1 zh%1 cb9/9 zsl1").arg(getSalePrice(QStringLiteral("K2"), QStringLiteral("G"))),
                                            // Retail for every customer under the fixture's price setting.
                                            QStringLiteral("H 瓶 1x12=12 zh12 cb8/8 zsl1"),
                                            QStringLiteral("J  1x%1=%1 zh%1 cb1/1 zsl1").arg(getSalePrice(QStringLiteral("K2"), QStringLiteral("J")))}));
}

TEST_F(SalesReturnTest, AWholeSaleComesBackWithItsPricesCostsAndWhatWasPaid)
{
    // 4 x 25, a gift and a discount of 5; the customer paid 95.
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"),
              {{QStringLiteral("G"), 4, 25, 1, 9}, {QStringLiteral("H"), 1, 0, 1, 8, QStringLiteral("赠")},
               {posting::discountGoods(), 0, 0}},
              95);
    // The discount line as the sale's save writes it: no quantity, only the amount.
    c().exec(QStringLiteral("update jxc_lsxssp set ls_zje=-5,ls_zhje=-5 where g_sn='00000000'"));
    // The note is put on the sale before its audit, to be found again in the copy.
    c().exec(QStringLiteral("update jxc_lsxsd set ls_note='月结' where gl_djh='XS24030110001'"));
    const cmd::Outcome sold = audit(QStringLiteral("XS24030110001"));
    ASSERT_TRUE(sold.isDone()) << sold.message.toStdString() << " " << int(sold.status) << " " << sold.reason;
    // Taken once the sale is audited, so it already contains whatever the sale did to the balance.
    const double before = balance();

    QString no = returns.proposeNumber(today());
    docframe::DocumentCopy copy;
    // The blanks around the sale number are cut before the search. The lines are written under the
    // return's own number.
    ASSERT_TRUE(returns.copySale(QStringLiteral(" XS24030110001 "), no, today(), &copy).isDone());
    EXPECT_EQ(copy.lines, 3);
    EXPECT_EQ(QStringList({copy.partnerCode, copy.partnerName, copy.note}),
              QStringList({QStringLiteral("K1"), text(QStringLiteral("select kh_name from jxc_khxx where kh_sn='K1'")), QStringLiteral("月结")}));
    // 100 for G, 0 for the gift and -5 for the discount line make 95, which is also what the
    // customer paid.
    EXPECT_DOUBLE_EQ(copy.payable, 95.0);
    EXPECT_DOUBLE_EQ(copy.paid, 95.0);
    // The gift comes back free of charge but with its cost of 8, and the discount line keeps its
    // negative amount without quantity or cost. G's total cost is 4 x 9 = 36.
    EXPECT_EQ(rows(QStringLiteral("select g_sn,th_dj,th_sl,th_zje,th_zhje,th_cbj,th_zcb from jxc_xsthsp where gl_djh=? order by id"), {no}),
              QStringLiteral("G:25:4:100:100:9:36,H:0:1:0:0:8:8,00000000:0:0:-5:-5:0:0"));

    QString saved;
    ASSERT_TRUE(saveReturn(no, copy.paid, &saved, nullptr, copy.note).isDone());
    EXPECT_EQ(header(saved), QStringLiteral("0/-95/-95/1/False/K1/月结//"));
    ASSERT_TRUE(audit(saved).isDone());
    // The 95 taken off the receivable and the 95 paid back cancel out, so the balance does not
    // move.
    EXPECT_DOUBLE_EQ(balance(), before);
    // 20 at the start, 4 sold and 4 returned.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G")), 20.0);

    // A sale that is gone, or still pending, gives an empty return.
    writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G"), 1, 25}});
    for (const char* sale : {"XS20010110001", "XS24030210001"}) {
        SCOPED_TRACE(sale);
        QString next = returns.proposeNumber(today());
        // Neither case is an error: the status is Nothing, and no line is written under the new
        // number.
        EXPECT_EQ(returns.copySale(QString::fromLatin1(sale), next, today(), &copy).status, cmd::Status::Nothing);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {next}), 0);
    }
}

TEST_F(SalesReturnTest, APendingReturnsLinesFollowItsHeaderOnlyWhilePending)
{
    const QString no = pendingReturn(QStringLiteral("XT24030510001"), {{QStringLiteral("G"), 2, 15}, {QStringLiteral("H"), 1, 12}}, 20,
                                     today());
    // 2 x 15 + 12 = 42 payable, with the 20 paid kept as given to the save.
    ASSERT_EQ(header(no), QStringLiteral("0/-42/-20/1/False/K1///"));
    const qint64 first = lineId(QStringLiteral("jxc_xsthsp"), no, 0);
    SalesReturnLine l = line(QStringLiteral("xsth_modish"), QStringLiteral("G"), 15, 4, first);
    // xsth_modish edits a line of a saved return, so the line needs the document number besides
    // its id for the header to be recomputed.
    l.number = no;
    struct Case {
        const char* xsje;
        double qty;
        const char* header;
    };
    // Paid follows the lines unless it defaults to zero; the line becomes the operator's.
    for (const Case& k : {Case{"0", 4, "0/-72/-72/1/False/K1///"}, Case{"1", 2, "0/-42/-72/1/False/K1///"}}) {
        SCOPED_TRACE(k.xsje);
        // The order of the cases matters. With "0" the paid amount follows 4 x 15 + 12 = 72; with
        // "1" the payable falls to 42 while the paid amount stays at the 72 left by the first
        // case.
        csXsje = QString::fromLatin1(k.xsje);
        l.qty = k.qty;
        ASSERT_TRUE(returns.writeEditorLine(l).isDone());
        EXPECT_EQ(header(no), QString::fromLatin1(k.header));
    }

    // Staged goods confirmed into it.
    csXsje = QStringLiteral("0");
    ASSERT_TRUE(returns.writeEditorLine(line(QStringLiteral("xsth_add"), QStringLiteral("G"), 10, 1)).isDone());
    ASSERT_TRUE(returns.confirmStagedInto(no).isDone());
    EXPECT_EQ(header(no), QStringLiteral("0/-52/-52/1/False/K1///"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=? and a_name=?"), {no, adminName}), 3);

    // Audited from another workstation meanwhile: nothing changes.
    c().exec(QStringLiteral("update jxc_xsthd set th_status=1 where gl_djh=?"), {no});
    const QString before = rows(QStringLiteral("select th_sl from jxc_xsthsp where gl_djh=? order by id"), {no});
    // The stored quantity is 2, so a write that slipped through would show in the comparison with
    // before.
    l.qty = 9;
    EXPECT_EQ(returns.writeEditorLine(l).message, docframe::kAuditedElsewhereText);
    // Staging still succeeds because it touches no document; the refusal comes when the staged
    // line is confirmed into the audited return.
    ASSERT_TRUE(returns.writeEditorLine(line(QStringLiteral("xsth_add"), QStringLiteral("G"), 10, 1)).isDone());
    EXPECT_EQ(returns.confirmStagedInto(no).message, docframe::kAuditedElsewhereText);
    EXPECT_EQ(returnsPending.deleteLine(no, first).message, docframe::kAuditedElsewhereText);
    EXPECT_EQ(rows(QStringLiteral("select th_sl from jxc_xsthsp where gl_djh=? order by id"), {no}), before);
}

TEST_F(SalesReturnTest, DeletesAndTheDateChangeOfAPendingReturn)
{
    const QString a = pendingReturn(QStringLiteral("XT24030510001"), {{QStringLiteral("G"), 1, 15}}, 15, today());
    const QString b = pendingReturn(QStringLiteral("XT24030510002"), {{QStringLiteral("G"), 1, 15}}, 15, today());
    // Counted after both returns are saved, because saving writes log entries of its own.
    const qint64 logs = count(QStringLiteral("select count(*) from jxc_log"));
    // The last line takes the header silently; a whole document's deletion is logged.
    ASSERT_TRUE(returnsPending.deleteLine(a, lineId(QStringLiteral("jxc_xsthsp"), a)).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthd where gl_djh=?"), {a}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), logs);
    ASSERT_TRUE(returnsPending.deleteDocument(b).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {b}), 0);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QStringLiteral("删除顾客退货单：XT24030510002"));

    // Moved to a day whose numbers 10001 and 10004 are held by lines: the next free one.
    const QString no =
        pendingReturn(QStringLiteral("XT24061810002"), {{QStringLiteral("G"), 1, 15}}, 15, QStringLiteral("2024-06-18"));
    ASSERT_EQ(no, QStringLiteral("XT24061810002"));
    // These lines have no header and belong to another operator, yet they hold their numbers.
    for (const char* held : {"XT24061510001", "XT24061510004"})
        c().exec(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values (?,'G',1,1,1,'other')"),
                 {QString::fromLatin1(held)});
    docframe::DocumentChange ch;
    ch.number = no;
    ch.oldDate = QStringLiteral("2024-06-18");
    // The proposed number is already taken. The new one follows the highest held, 10004, and
    // becomes 10005; the gap at 10002 is not filled.
    ch.proposed = QStringLiteral("XT24061510001");
    ch.date = QStringLiteral("2024-06-15");
    ch.partnerCode = QStringLiteral("K2");
    // 300 characters with an apostrophe in every pair: the note is cut to 200 when stored, and the
    // quotes neither break the statement nor count twice.
    ch.note = QString(QStringLiteral("长'")).repeated(150);
    QString moved;
    ASSERT_TRUE(returnsPending.changeDocument(ch, &moved).isDone());
    EXPECT_EQ(moved, QStringLiteral("XT24061510005"));
    EXPECT_EQ(rows(QStringLiteral("select th_xsrq,kh_sn from jxc_xsthd where gl_djh=?"), {moved}), QStringLiteral("2024-06-15:K2"));
    EXPECT_EQ(text(QStringLiteral("select th_note from jxc_xsthd where gl_djh=?"), {moved}).size(), 200);
    // The line moves to the new number together with its header.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {moved}), 1);
}

TEST_F(SalesReturnTest, QueryViewsShowTheAuditedReturnsByPeriodAndCustomer)
{
    const QString a = pendingReturn(QStringLiteral("XT24030510001"), {{QStringLiteral("G"), 2, 15}}, 30, today());
    const QString b =
        pendingReturn(QStringLiteral("XT24040110001"), {{QStringLiteral("G"), 1, 15}, {QStringLiteral("H"), 3, 12}}, 0, QStringLiteral("2024-04-01"));
    pendingReturn(QStringLiteral("XT24030510002"), {{QStringLiteral("H"), 1, 12}}, 0, today());  // stays pending
    ASSERT_TRUE(audit(a).isDone());
    ASSERT_TRUE(audit(b).isDone());
    const sales::SalesReturnQuery query;
    // The period always starts on 2024-03-01; the cases vary its end, the search text and the
    // columns read.
    auto view = [&](docframe::QueryView v, const QString& to, const QString& key, const QString& cols) {
        const docframe::QueryFilter f{QStringLiteral("2024-03-01"), to, key};
        const docframe::QuerySql q = query.list(v, f);
        return rows(QStringLiteral("select ") + cols + QStringLiteral(" from (") + q.sql + QStringLiteral(") t"), q.params);
    };
    using V = docframe::QueryView;
    // The end date's returns count.
    EXPECT_EQ(view(V::Documents, QStringLiteral("2024-04-01"), {}, QStringLiteral("gl_djh,yfje,sfje")),
              QStringLiteral("XT24040110001:-51:0,XT24030510001:-30:-30"));
    EXPECT_EQ(view(V::Documents, QStringLiteral("2024-03-31"), {}, QStringLiteral("gl_djh")), QStringLiteral("XT24030510001"));
    // The search text also matches part of a document number: 40110 occurs in XT24040110001 but
    // not in XT24030510001.
    EXPECT_EQ(view(V::Documents, QStringLiteral("2024-04-01"), QStringLiteral("40110"), QStringLiteral("gl_djh")),
              QStringLiteral("XT24040110001"));
    EXPECT_EQ(view(V::Documents, QStringLiteral("2024-04-01"), QStringLiteral("nobody"), QStringLiteral("gl_djh")), QString());
    // A typed _ is itself, in the document and the line view alike.
    EXPECT_EQ(view(V::Documents, QStringLiteral("2024-04-01"), QStringLiteral("4011_"), QStringLiteral("gl_djh")), QString());
    EXPECT_EQ(view(V::Lines, QStringLiteral("2024-04-01"), QStringLiteral("4011_"), QStringLiteral("gl_djh")), QString());
    // Goods totals are positive, unlike the header amounts: G is 2 + 1 pieces for 45. The pending
    // return of H is not counted, so H stays at 3.
    EXPECT_EQ(view(V::GoodsTotals, QStringLiteral("2024-04-01"), {}, QStringLiteral("g_sn,sl,zje")), QStringLiteral("G:3:45,H:3:36"));
    // The line view runs from the oldest return to the newest, the document view above the other
    // way round.
    EXPECT_EQ(view(V::Lines, QStringLiteral("2024-04-01"), {}, QStringLiteral("gl_djh,g_sn,sl,zje")),
              QStringLiteral("XT24030510001:G:2:30,XT24040110001:G:1:15,XT24040110001:H:3:36"));
    const docframe::QuerySql d = query.documentDetail(b);
    EXPECT_EQ(rows(QStringLiteral("select g_sn,th_sl from (") + d.sql + QStringLiteral(") t"), d.params),
              QStringLiteral("G:1,H:3"));
}

}  // namespace

namespace {

TEST_F(SalesReturnTest, TheConfirmationShowsTheAmountsPositiveAndAuditsWithThePaidAmountTyped)
{
    const QString no = pendingReturn(QStringLiteral("XT24030510001"), {{QStringLiteral("G"), 2, 15}}, 30, today());
    TF_Xsth_Check dlg;
    // The dialog receives positive amounts, while the stored header holds -30 for both.
    dlg.setDocument({no, QStringLiteral("客户K1"), today(), adminName, QStringLiteral("破损"), 30, 30});
    // The handler must be registered before showModal, which does not return until the dialog
    // closes; the checks and key presses run while it is open.
    dialogs->onModal(QStringLiteral("TF_Xsth_Check"), [&](ui::Form* f) {
        f->activateWindow();
        // Lets the activation take effect, so that the focus checked below has settled.
        QApplication::processEvents();
        auto* d = static_cast<TF_Xsth_Check*>(f);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("单据审核确认"));
        EXPECT_EQ(d->sh_yfje->text(), QStringLiteral("30.00"));
        EXPECT_DOUBLE_EQ(d->tsfje->value(), 30.0);
        EXPECT_EQ(d->tnote->text(), QStringLiteral("破损"));
        EXPECT_EQ(QApplication::focusWidget(), d->tsfje);
        // The paid amount to type over has its two places too.
        EXPECT_EQ(d->tsfje->text(), QStringLiteral("30.00"));
        // Selecting the text first makes the typed 25 replace 30.00 instead of being added to it.
        d->tsfje->selectAll();
        test::typeInto(d->tsfje, QStringLiteral("25"));
        // F5 confirms: the audit runs and the dialog closes, which lets showModal return.
        test::press(Qt::Key_F5);
    });
    dlg.FormCreate();
    dlg.showModal();
    EXPECT_TRUE(dlg.audited());
    // The return was saved without a note, so 破损 in the header comes from the dialog, as does the
    // paid amount of 25.
    EXPECT_EQ(header(no), QStringLiteral("1/-30/-25/1/False/K1/破损//"));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G")), 22.0);
}

}  // namespace
