// The saved receipts waiting for their audit: the list and its search, line changes with the
// header's amounts, deletes with their logs, the change of date, supplier and note with its
// numbers, the audit of a listed receipt and the confirmation dialog's audit. Clock pinned to
// 2024-03-05, operator "admin", 2 decimals. G1 costs 12.5, so 8 x 12.5 = 100 is the payable of
// most receipts here.

#include "purchasing/purchasingfixture.h"

#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/settings.h"
#include "posting/auditcommand.h"
#include "purchasing/receiptpending.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace jxc;
using docframe::kAuditedElsewhereText;

namespace {

class ReceiptPendingTest : public test::ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        addSupplier(QStringLiteral("S2"));
        c().exec(QStringLiteral("update jxc_ghsxx set ghs_name='东方五金',ghs_jm='DFWJ' where ghs_sn='S2'"));
    }
    void TearDown() override
    {
        csXsjgts.clear();
        csZjews.clear();
        totalDecimals = QStringLiteral("2");
        ReceiptTest::TearDown();
    }
    QString pending(double paid, int settlement, const QString& supplier = QStringLiteral("S1"), const QString& extra = {})
    {
        return savePending(paid, settlement, supplier, extra);
    }
    // "status payable/paid/discount settlement", numbers as the grids show them.
    QString header(const QString& no)
    {
        db::Query q(&c(), QStringLiteral("q"));
        q.open(QStringLiteral("select j_status,j_yfje,j_sfje,j_yhje,j_jsfs from jxc_jhd where gl_djh=?"), {no});
        if (q.isEmpty()) return {};
        auto f = [&](const char* name) { return q.field(QString::fromLatin1(name)).asString(); };
        return QStringLiteral("%1 %2/%3/%4 %5").arg(f("j_status"), f("j_yfje"), f("j_sfje"), f("j_yhje"), f("j_jsfs"));
    }
    // The numbers the pending list shows for the two search texts.
    QStringList listed(const QString& partner, const QString& key)
    {
        db::Query q(&c(), QStringLiteral("q"));
        q.open(pendingService.listSql(), pendingService.listParams(partner, key));
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(QStringLiteral("gl_djh")).asString() + QLatin1Char(' ') + q.field(QStringLiteral("wfje")).asString();
        return rows;
    }
    QString lastLog() { return text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")); }

    purchasing::ReceiptPendingService pendingService;
};

TEST_F(ReceiptPendingTest, TheListFindsByPartnerAndKeyAndShowsTheUnpaidRest)
{
    const QString a = pending(95, 0);                                        // payable 100, paid 95: 5 open
    const QString b = pending(0, 1, QStringLiteral("S2"));                   // on account: 100 open
    c().exec(QStringLiteral("update jxc_jhd set j_note='急件' where gl_djh=?"), {b});
    EXPECT_EQ(listed({}, {}), (QStringList{a + QStringLiteral(" 5"), b + QStringLiteral(" 100")}));
    // Name, short code and code of the supplier; the two texts of the panel filter nothing.
    for (const char* partner : {"东方", "dfwj", "S2"}) EXPECT_EQ(listed(QString::fromUtf8(partner), {}), QStringList{b + QStringLiteral(" 100")});
    for (const char* all : {"全部供货商", "当前供货商"}) EXPECT_EQ(listed(QString::fromUtf8(all), {}).size(), 2);
    EXPECT_EQ(listed({}, QStringLiteral("急")), QStringList{b + QStringLiteral(" 100")});
    EXPECT_EQ(listed({}, a.right(5)), QStringList{a + QStringLiteral(" 5")});
    // Typed signs are text, never SQL or wildcards.
    for (const char* odd : {"'", "%", "_", "\\"}) EXPECT_TRUE(listed(QString::fromLatin1(odd), QString::fromLatin1(odd)).isEmpty()) << odd;
    // Audited receipts are not pending.
    ASSERT_TRUE(audit(a).isDone());
    EXPECT_EQ(listed({}, {}), QStringList{b + QStringLiteral(" 100")});
}

TEST_F(ReceiptPendingTest, AnAuditSettledByThePaidAmountKeepsTheDifferenceAsDiscount)
{
    // 按实付款结算, payable 100 and paid 95: the discount is 5; 余款记入应付帐: none.
    const QString byPaid = pending(95, 0);
    const QString onAccount = pending(95, 1);
    for (const QString& no : {byPaid, onAccount}) ASSERT_TRUE(posting::auditDocument(c(), posting::DocType::CJ, no).isDone());
    EXPECT_EQ(header(byPaid), QStringLiteral("1 100/95/5 0"));
    EXPECT_EQ(header(onAccount), QStringLiteral("1 100/95/0 1"));
}

TEST_F(ReceiptPendingTest, LineChangesFollowOnTheHeaderAndTheLastLineTakesTheHeaderWithIt)
{
    const QString no = pending(100, 0, QStringLiteral("S1"), QStringLiteral("G2"));  // 100 + 2 x 5 = 110
    ASSERT_EQ(header(no), QStringLiteral("0 110/100/0 0"));
    const qint64 g2 = count(QStringLiteral("select id from jxc_jhsp where gl_djh=? and g_sn='G2'"), {no});
    const qint64 g1 = count(QStringLiteral("select id from jxc_jhsp where gl_djh=? and g_sn='G1'"), {no});
    // A price typed in the grid: 2 x 7.5 = 15; payable and paid follow the lines.
    ASSERT_TRUE(pendingService.changeLines(no, [&] { return service.setChange(g2, QStringLiteral("7.5"), purchasing::CellKind::Price); }).isDone());
    // Paid with the save's discount line of -10: 115 - 10.
    EXPECT_EQ(header(no), QStringLiteral("0 115/105/0 0"));
    cmd::Outcome o = pendingService.deleteLine(no, g2);
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.reason, 0);
    EXPECT_EQ(header(no), QStringLiteral("0 100/90/0 0"));
    // The last goods: the discount line goes with it and the header too.
    o = pendingService.deleteLine(no, g1);
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.reason, docframe::PendingService::kHeaderDeleted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {no}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {no}), 0);
    EXPECT_EQ(lastLog(), QStringLiteral("因删除单据的所有商品而删除采购进货单：") + no);
}

TEST_F(ReceiptPendingTest, OnAccountWithPaidDefaultingToZeroOnlyThePayableFollows)
{
    for (const auto& [settlement, cgje, expected] :
         {std::tuple{1, "1", "0 120/30/0 1"}, std::tuple{1, "0", "0 120/120/0 1"}, std::tuple{0, "1", "0 120/120/0 0"}}) {
        SCOPED_TRACE(settlement);
        SCOPED_TRACE(cgje);
        c().exec(QStringLiteral("delete from jxc_jhd"));
        c().exec(QStringLiteral("delete from jxc_jhsp"));
        const QString no = pending(settlement == 1 ? 30 : 100, settlement);
        csCgje = QString::fromLatin1(cgje);
        const qint64 id = count(QStringLiteral("select id from jxc_jhsp where gl_djh=? and g_sn='G1'"), {no});
        // 8 -> 9.6 units at 12.5 = 120.
        ASSERT_TRUE(pendingService.changeLines(no, [&] { return service.setChange(id, QStringLiteral("9.6"), purchasing::CellKind::Qty); }).isDone());
        EXPECT_EQ(header(no), QString::fromLatin1(expected));
    }
}

TEST_F(ReceiptPendingTest, DeletingAPendingReceiptTakesEveryOperatorsLinesAndLogs)
{
    const QString no = pending(100, 0);
    draftOf(QStringLiteral("clerk"), no, QStringLiteral("G2"));
    const QString other = pending(100, 0);
    ASSERT_TRUE(pendingService.deleteDocument(no).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {no}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {no}), 0);
    EXPECT_EQ(lastLog(), QStringLiteral("删除采购进货单：") + no);
    EXPECT_EQ(header(other), QStringLiteral("0 100/100/0 0"));
}

TEST_F(ReceiptPendingTest, AReceiptAuditedElsewhereIsNeitherChangedNorPostedTwice)
{
    const QString no = pending(100, 0);
    const qint64 line = count(QStringLiteral("select id from jxc_jhsp where gl_djh=?"), {no});
    // Another workstation audits it while this one still lists it.
    ASSERT_TRUE(audit(no).isDone());
    const QString before = snapshot();
    docframe::DocumentChange change{no, today(), QStringLiteral("CJ24030810001"), QStringLiteral("2024-03-08"), QStringLiteral("S2"), {}};
    const cmd::Outcome outcomes[] = {
        pendingService.deleteDocument(no),
        pendingService.deleteLine(no, line),
        pendingService.changeLines(no, [&] { return service.setChange(line, QStringLiteral("1"), purchasing::CellKind::Qty); }),
        pendingService.changeDocument(change),
        service.confirmStagedInto(no),
    };
    for (const cmd::Outcome& o : outcomes) {
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, kAuditedElsewhereText);
    }
    // The listed row's audit finds it audited: nothing is posted again.
    const cmd::Outcome again = posting::auditDocument(c(), posting::DocType::CJ, no);
    EXPECT_EQ(again.status, cmd::Status::Nothing);
    EXPECT_EQ(again.reason, posting::AlreadyAudited);
    EXPECT_EQ(snapshot(), before);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 8.0);
}

TEST_F(ReceiptPendingTest, ANewDateRenumbersWhileANoteOrSupplierChangeKeepsTheNumber)
{
    // Receipts 10001 to 10003 of 2024-01-05; lines of 2024-01-08 under 10001 and 10004.
    QStringList saved;
    for (int i = 0; i < 3; ++i) {
        const QString no = QStringLiteral("CJ2401051000%1").arg(i + 1);
        draft(no, QStringLiteral("G1"), 1, 10);
        c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_status,j_yfje,j_sfje,j_yhje,j_jsfs,a_name,j_note) "
                                "values (?,'S1','2024-01-05',0,10,10,0,0,?,'')"),
                 {no, adminName});
    }
    draftOf(QStringLiteral("clerk"), QStringLiteral("CJ24010810001"), QStringLiteral("G2"));
    draftOf(QStringLiteral("clerk"), QStringLiteral("CJ24010810004"), QStringLiteral("G2"));
    const QString no = QStringLiteral("CJ24010510003");

    auto change = [&](const QString& number, const QString& oldDate, const QString& date, const QString& supplier, const QString& note) {
        docframe::DocumentChange c;
        c.number = number;
        c.oldDate = oldDate;
        c.date = date;
        c.proposed = getDocNo(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ"), date);
        c.partnerCode = supplier;
        c.note = note;
        QString result;
        EXPECT_TRUE(pendingService.changeDocument(c, &result).isDone());
        return result;
    };
    const QString moved = change(no, QStringLiteral("2024-01-05"), QStringLiteral("2024-01-08"), QStringLiteral("S2"), QStringLiteral("改期"));
    EXPECT_EQ(moved, QStringLiteral("CJ24010810005"));
    EXPECT_EQ(text(QStringLiteral("select j_jhrq||' '||ghs_sn||' '||j_note from jxc_jhd where gl_djh=?"), {moved}),
              QStringLiteral("2024-01-08 S2 改期"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {moved}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {no}), 0);
    // Back to the first date: the next free number of that day is its own again.
    EXPECT_EQ(change(moved, QStringLiteral("2024-01-08"), QStringLiteral("2024-01-05"), QStringLiteral("S2"), {}), no);
    // Another operator's receipt: a note and supplier change keeps its number.
    c().exec(QStringLiteral("update jxc_jhsp set a_name='clerk' where gl_djh=?"), {no});
    EXPECT_EQ(change(no, QStringLiteral("2024-01-05"), QStringLiteral("2024-01-05"), QStringLiteral("S1"), QString(250, QLatin1Char('x'))), no);
    EXPECT_EQ(text(QStringLiteral("select ghs_sn from jxc_jhd where gl_djh=?"), {no}), QStringLiteral("S1"));
    EXPECT_EQ(count(QStringLiteral("select length(j_note) from jxc_jhd where gl_djh=?"), {no}), 200);
    // A proposal that lines took meanwhile gives way to the next free number.
    docframe::DocumentChange taken{no, QStringLiteral("2024-01-05"), QStringLiteral("CJ24010810004"), QStringLiteral("2024-01-08"),
                                   QStringLiteral("S1"), {}};
    QString result;
    ASSERT_TRUE(pendingService.changeDocument(taken, &result).isDone());
    EXPECT_EQ(result, QStringLiteral("CJ24010810005"));
}

// The confirmation dialog's audit of a receipt with payable 100.
struct DialogCase {
    const char* name;
    double savedPaid;      // at the save, settled by the amount paid
    const char* mode;      // cs_xsjgts
    double paid;           // confirmed in the dialog
    int settlement;
    const char* header;    // "status payable/paid/discount settlement"
    double discountLine;   // NAN: no discount line
    double linesTotal;
};

class ReceiptPendingAudit : public ReceiptPendingTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ReceiptPendingAudit, TheDialogsSettlementDecidesPayableDiscountAndTheDiscountLine)
{
    const DialogCase& p = GetParam();
    csXsjgts = QStringLiteral("1");
    const QString no = pending(p.savedPaid, 0);
    csXsjgts = QString::fromLatin1(p.mode);
    purchasing::CheckInput in{no, p.paid, p.settlement, QStringLiteral(" 已核对 ")};
    ASSERT_TRUE(purchasing::auditChecked(in).isDone());
    EXPECT_EQ(header(no), QString::fromLatin1(p.header));
    EXPECT_EQ(text(QStringLiteral("select j_note||'/'||j_checker||'/'||j_chkrq from jxc_jhd where gl_djh=?"), {no}),
              QStringLiteral("已核对/admin/2024-03-05"));
    const QString line = text(QStringLiteral("select jh_zje from jxc_jhsp where gl_djh=? and g_sn='00000000'"), {no});
    if (std::isnan(p.discountLine)) EXPECT_TRUE(line.isEmpty()) << line.toStdString();
    else EXPECT_EQ(line.toDouble(), p.discountLine);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=?"), {no}), p.linesTotal);
    // Posted: 8 units in stock, the supplier owes what the header says is unpaid.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 8.0);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, ReceiptPendingAudit,
    ::testing::Values(DialogCase{"PaidInFull", 100, "1", 100, 0, "1 100/100/0 0", NAN, 100},
                      DialogCase{"DiscountLine", 100, "1", 90, 0, "1 100/90/10 0", -10, 90},
                      // 10 spread over the line: 8 x 11.25 = 90.
                      DialogCase{"Spread", 100, "0", 90, 0, "1 90/90/0 0", NAN, 90},
                      // The save's -5 line goes: the rest is booked to the payable.
                      DialogCase{"OnAccountDropsTheSavesLine", 95, "1", 60, 1, "1 100/60/0 1", NAN, 100},
                      // Paid in full after all: no discount, and none left on the lines.
                      DialogCase{"PaidInFullDropsTheSavesLine", 95, "1", 100, 0, "1 100/100/0 0", NAN, 100},
                      // A changed amount replaces the save's line.
                      DialogCase{"DiscountLineFollowsTheDialog", 95, "1", 80, 0, "1 100/80/20 0", -20, 80}),
    [](const ::testing::TestParamInfo<DialogCase>& i) { return std::string(i.param.name); });

TEST_F(ReceiptPendingTest, TheDialogRoundsThePaidAmountAndCutsTheNote)
{
    csZjews = QStringLiteral("1");
    totalDecimals = QStringLiteral("1");
    EXPECT_DOUBLE_EQ(purchasing::checkedPaid(12.345), 12.3);
    EXPECT_EQ(purchasing::checkedNote(QStringLiteral(" ") + QString(250, QChar(0x5907))).size(), 200);
    const QString no = pending(0, 1);
    ASSERT_TRUE(purchasing::auditChecked({no, 12.345, 1, QString(250, QLatin1Char('n'))}).isDone());
    EXPECT_EQ(text(QStringLiteral("select j_sfje from jxc_jhd where gl_djh=?"), {no}), QStringLiteral("12.3"));
    EXPECT_EQ(count(QStringLiteral("select length(j_note) from jxc_jhd where gl_djh=?"), {no}), 200);
}

}  // namespace
