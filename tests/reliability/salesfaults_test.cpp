// The sale's writing commands under fault: the save with its discount line (and with audit on
// save), the audit with its discount, the scan, a line change, the change of a pending sale with
// its discount line following, and the deletes. Each statement fails once in turn; the database
// stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "sales/kitissue.h"
#include "sales/salesimport.h"
#include "sales/salespending.h"
#include "sales/salesservice.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// The sale's tests write their drafts straight into the line table and then drive the services
// over them. Settings, goods, opening stock and one audited sale come from the set-up; a command
// that gets through under test leaves its effect, and the later steps of the same test work on it.
class SalesFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // The same name the draft rows are written with, so that the commands take them as the
        // operator's own.
        adminName = QStringLiteral("admin");
        csXsjgts = QStringLiteral("1");
        csShdj = QStringLiteral("0");
        csBarcode = QStringLiteral("1");
        csXsje = QStringLiteral("0");
        addGoods(QStringLiteral("G1"), 4.0, 30.0);
        // The barcode is the one the scan test reads.
        c().exec(QStringLiteral("update jxc_goods set g_sj=10,g_sptm='6901' where g_sn='G1'"));
        // Its opening stock in the ledger, which the audits' recompute starts from.
        c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_dj,gl_zje,gl_kc,gl_pjjj,gl_kczje,gl_sqsl,gl_sqje) "
                                "values ('G1','2024-01-01','qc','',30,4,120,30,4,120,0,0)"));
        // An audited sale before, so the posting re-chains the customer's balance.
        writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 1, 10, 1, 4}}, 5);
        EXPECT_EQ(audit(QStringLiteral("XS24030110001")).status, cmd::Status::Done);
    }
    void TearDown() override
    {
        // Goes through pointers so that the settings themselves are emptied and not copies of
        // them. They outlive the fixture, and the operator's name is among them.
        for (QString* s : {&csXsjgts, &csShdj, &csBarcode, &csXsje, &adminName}) s->clear();
        DocTest::TearDown();
    }
    // Wraps a command for the fault run and checks its outcome. The check sits in a lambda without
    // a result because gtest's ASSERT macros can't be used in a function that returns a value; the
    // command's message is printed if it isn't done.
    void everyStatementFails(const std::function<cmd::Outcome()>& command)
    {
        test::everyStatementLeavesNothing(c(), [&] {
            const cmd::Outcome r = command();
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        });
    }
    // Two draft lines under the number: 3 x 10 and 2 x 10.
    void drafts(const QString& no)
    {
        // Amounts of 30 and 20, costs of 12 and 8 at 4 apiece. The sale is therefore worth 50,
        // from which the discounts in the tests below are derived.
        for (const double qty : {3.0, 2.0})
            c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zsl,g_zhxs,ls_cbj,ls_zcb,a_name,t_zp) "
                                    "values (?,'G1',10,?,?,1,?,1,4,?,'admin','')"),
                     {no, qty, qty * 10, qty, qty * 4});
    }
    // The discount isn't passed in: it follows from the received amount, so 45 against drafts of
    // 50 means a discount of 5.
    docframe::SaveInput input(const QString& no, double received, int settlement)
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = QStringLiteral("2024-03-05");
        in.partnerText = QStringLiteral("客户K1");
        in.partnerCode = QStringLiteral("K1");
        in.paid = received;
        in.settlement = settlement;
        return in;
    }
    cmd::Outcome save(const docframe::SaveInput& in)
    {
        // Questions raised by the save are answered with yes, and the answers are handed back to
        // it through the argument.
        return cmd::run([&](const cmd::Answers& a) { return service.save(in, a); }, test::yesToAll(), {});
    }
    inline static const QString kNumber = QStringLiteral("XS24030510001");
    sales::SalesService service;
    sales::SalesPendingService pending;
};

TEST_F(SalesFaults, TheSaveWithItsDiscountLine)
{
    drafts(kNumber);
    everyStatementFails([&] { return save(input(kNumber, 45, 0)); });
    // 45 received for 50 of goods: the save writes the missing 5 as a negative line under the
    // goods number 00000000.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ls_zje from jxc_lsxssp where gl_djh=? and g_sn='00000000'"), {kNumber}),
              QStringLiteral("-5"));
}

TEST_F(SalesFaults, TheSaveWithAuditOnSave)
{
    // Must be set before the save; the set-up puts it back to off for the next test.
    csShdj = QStringLiteral("1");
    drafts(kNumber);
    everyStatementFails([&] { return save(input(kNumber, 45, 0)); });
    // Status 1 shows that the audit ran inside the save; the header holds the discount as a
    // positive 5 where the line has -5.
    EXPECT_EQ(rows(QStringLiteral("select ls_status,ls_yhje from jxc_lsxsd where gl_djh=?"), {kNumber}), QStringLiteral("1:5"));
}

TEST_F(SalesFaults, TheAuditWithItsDiscount)
{
    drafts(kNumber);
    // The save is preparation and runs without faults. 40 received for 50 gives the discount of 10
    // expected after the audit.
    ASSERT_TRUE(save(input(kNumber, 40, 0)).isDone());
    everyStatementFails([&] { return cmd::run([&](const cmd::Answers& a) { return sales::auditSale(kNumber, a); }, test::yesToAll(), {}); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ls_yhje from jxc_lsxsd where gl_djh=?"), {kNumber}), QStringLiteral("10"));
}

TEST_F(SalesFaults, TheScanAndALineChange)
{
    drafts(kNumber);
    everyStatementFails([&] {
        // Reset in each run, as the scan takes the number as a variable it may change.
        QString no = kNumber;
        return service.scan(no, QStringLiteral("2024-03-05"), QStringLiteral("K1"), QStringLiteral("6901"));
    });
    // The lowest id is the first draft, 3 x 10, whose quantity becomes 7.
    const qint64 id = db::scalarText(c(), QStringLiteral("select min(id) from jxc_lsxssp where gl_djh=?"), {kNumber}).toLongLong();
    everyStatementFails([&] { return sales::changeLine(id, sales::LineCell::Qty, QStringLiteral("7")); });
}

TEST_F(SalesFaults, TheChangeOfAPendingSaleAndItsDeletes)
{
    drafts(kNumber);
    ASSERT_TRUE(save(input(kNumber, 45, 0)).isDone());
    // The change moves the sale to an earlier day and a new number and lowers the received amount
    // from 45 to 42, so header, lines and discount all have to follow in one piece.
    sales::SaleChange ch;
    ch.number = kNumber;
    ch.oldDate = QStringLiteral("2024-03-05");
    ch.proposed = QStringLiteral("XS24030410001");
    ch.date = QStringLiteral("2024-03-04");
    ch.partnerCode = QStringLiteral("K1");
    ch.note = QStringLiteral("改");
    ch.received = 42;
    ch.settlement = 0;
    everyStatementFails([&] { return pending.changeSale(ch); });
    const QString moved = QStringLiteral("XS24030410001");
    // Worked out anew from the goods, 42 - 50 = -8, and found under the new number; the old -5
    // must not remain.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ls_zje from jxc_lsxssp where gl_djh=? and g_sn='00000000'"), {moved}),
              QStringLiteral("-8"));
    // Read after the move, under the new number. The steps below run in this order on the same
    // sale: the price is changed, that line is deleted, and then the document with what is left.
    const qint64 id = db::scalarText(c(), QStringLiteral("select min(id) from jxc_lsxssp where gl_djh=?"), {moved}).toLongLong();
    everyStatementFails([&] { return pending.changeCell(moved, id, sales::LineCell::Price, QStringLiteral("12")); });
    everyStatementFails([&] { return pending.deleteLine(moved, id); });
    everyStatementFails([&] { return pending.deleteDocument(moved); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {moved}), QStringLiteral("0"));
}

// A kit of 2 x G1 per set issued under a number another operator holds: the lines go to a new
// number with the operator's drafts; the stock question answered beforehand.
TEST_F(SalesFaults, TheKitIssueWithARedrawnNumber)
{
    addGoods(QStringLiteral("KIT"), 0.0, 0.0);
    c().exec(QStringLiteral("update jxc_goods set g_tssp=1 where g_sn='KIT'"));
    // 20 sets take 40 of G1, while the opening 30 less the 1 sold leave 29, so the stock question
    // does come up.
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('KIT','G1',2)"));
    drafts(kNumber);
    // The other operator's row under the same number is what forces the redraw.
    c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zsl,g_zhxs,a_name,t_zp) "
                            "values (?,'G1',10,1,10,1,1,1,'other','')"),
             {kNumber});
    cmd::Answers yes;
    yes.accept(sales::kKitStockQuestion);
    everyStatementFails([&] {
        QString no = kNumber;
        return sales::issueKit(service, no, QStringLiteral("2024-03-05"), QStringLiteral("K1"), QStringLiteral("KIT"), 20, yes);
    });
    // The two drafts and the kit's line, beside the audited sale.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_lsxssp where a_name='admin' and gl_djh not in (?,'XS24030110001')"),
                             {kNumber}),
              QStringLiteral("3"));
}

TEST_F(SalesFaults, TheLineImportTransfer)
{
    drafts(kNumber);
    sales::SalesLineImport imp(service);
    imp.setSale(kNumber, QStringLiteral("2024-03-05"), QStringLiteral("K1"));
    addGoods(QStringLiteral("G2"), 2.0, 0.0);
    // G2 was just added to the goods, G9 never was. The transfer has to report done in spite of
    // the unknown article.
    imp.stage({{QStringLiteral("G2"), QStringLiteral("G2"), QString(), QStringLiteral("0.5"), QStringLiteral("4")},
               {QStringLiteral("G9"), QStringLiteral("x"), QStringLiteral("1"), QString(), QStringLiteral("1")}});
    test::everyStatementLeavesNothing(c(), [&] {
        // Imports from a copy, so each run starts with the same staged rows whatever the run
        // before did to its own.
        sales::SalesLineImport copy(imp);
        const cmd::Outcome r = copy.importRows();
        ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
    });
    // Nobody else holds this number, so the imported line is expected beside the drafts under
    // kNumber itself.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and g_sn='G2'"), {kNumber}),
              QStringLiteral("1"));
}

}  // namespace
