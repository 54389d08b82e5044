// The customer return's writing commands under fault: the save, the whole-sale copy and the
// confirmation's audit with its paid amount and note. Each statement fails once in turn; the
// database stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "sales/salesreturn.h"
#include "sales/salesreturnpending.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Starts from an audited sale of three G1 and carries returns of it through copy, save and audit,
// with the fault harness around the step under test. One service object does the copying, saving
// and line editing, and the return number ties these steps together: the copy brings in the lines
// that the save then turns into a document. The setting csShdj decides whether a save stops at a
// pending return or audits it at once, so the tests set it before saving.
class SalesReturnFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        adminName = QStringLiteral("admin");
        csShdj = QStringLiteral("0");
        csXsje = QStringLiteral("0");
        addGoods(QStringLiteral("G1"), 4.0, 30.0);
        c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_dj,gl_zje,gl_kc,gl_pjjj,gl_kczje,gl_sqsl,gl_sqje) "
                                "values ('G1','2024-01-01','qc','',30,4,120,30,4,120,0,0)"));
        // An audited sale to return, which also gives the customer's ledger rows to re-chain.
        writeSale(kSale, QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 3, 10, 1, 4}}, 25);
        // The sale takes three from the opening 30 and leaves 27, the stock from which the return
        // starts.
        EXPECT_EQ(audit(kSale).status, cmd::Status::Done);
    }
    void TearDown() override
    {
        for (QString* s : {&csShdj, &csXsje, &adminName}) s->clear();
        DocTest::TearDown();
    }
    void everyStatementFails(const std::function<cmd::Outcome()>& command)
    {
        test::everyStatementLeavesNothing(c(), [&] {
            const cmd::Outcome r = command();
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        });
    }
    // Saves the lines already copied under this number. The paid amount of 30 equals the full
    // return of 3 x 10, and all questions are answered with Yes.
    cmd::Outcome save(const QString& no)
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = QStringLiteral("2024-03-05");
        in.partnerText = QStringLiteral("客户K1");
        in.partnerCode = QStringLiteral("K1");
        in.paid = 30;
        in.note = QStringLiteral("退");
        return cmd::run([&](const cmd::Answers& a) { return service.save(in, a); }, test::yesToAll(), {});
    }
    inline static const QString kSale = QStringLiteral("XS24030110001");
    inline static const QString kNumber = QStringLiteral("XT24030510001");
    sales::SalesReturnService service;
};

TEST_F(SalesReturnFaults, TheWholeSaleCopyTheSaveAndTheConfirmationsAudit)
{
    everyStatementFails([&] {
        QString no = kNumber;
        return service.copySale(kSale, no, QStringLiteral("2024-03-05"), nullptr);
    });
    everyStatementFails([&] { return save(kNumber); });
    // The confirmation replaces what the save entered: 20 instead of 30 paid, and a new note. The
    // amount due stays 30, and both are stored as negatives, hence -30 and -20.
    everyStatementFails([&] { return sales::auditCheckedSalesReturn({kNumber, 20, QStringLiteral("少退")}); });
    EXPECT_EQ(rows(QStringLiteral("select th_status,th_yfje,th_sfje,th_note from jxc_xsthd where gl_djh=?"), {kNumber}),
              QStringLiteral("1:-30:-20:少退"));
    // The three returned pieces bring the stock from 27 back to 30. A higher figure would mean
    // that a failed attempt had left its posting behind.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 30.0);
}

TEST_F(SalesReturnFaults, TheSaveWithAuditOnSaveAndTheEditorsPendingLine)
{
    // With this setting the save also audits, so the audit's statements are among those that fail,
    // and status 1 is reached without a separate confirmation.
    csShdj = QStringLiteral("1");
    QString no = kNumber;
    ASSERT_TRUE(service.copySale(kSale, no, QStringLiteral("2024-03-05"), nullptr).isDone());
    everyStatementFails([&] { return save(kNumber); });
    EXPECT_EQ(rows(QStringLiteral("select th_status from jxc_xsthd where gl_djh=?"), {kNumber}), QStringLiteral("1"));

    // Switched back so that the second return stays pending, as the line editor's write below
    // needs.
    csShdj = QStringLiteral("0");
    QString second = QStringLiteral("XT24030510002");
    ASSERT_TRUE(service.copySale(kSale, second, QStringLiteral("2024-03-05"), nullptr).isDone());
    ASSERT_TRUE(save(second).isDone());
    sales::SalesReturnLine l;
    l.mode = QStringLiteral("xsth_modish");
    l.goods = QStringLiteral("G1");
    l.number = second;
    // The id is looked up after the save and names the stored line that the editor changes.
    l.id = lineId(QStringLiteral("jxc_xsthsp"), second);
    l.date = QStringLiteral("2024-03-05");
    l.price = 10;
    l.qty = 1;
    everyStatementFails([&] { return service.writeEditorLine(l); });
    // One piece at 10 replaces the copied three. The paid amount follows the new total too,
    // although the save had entered 30.
    EXPECT_EQ(rows(QStringLiteral("select th_yfje,th_sfje from jxc_xsthd where gl_djh=?"), {second}), QStringLiteral("-10:-10"));
}

}  // namespace
