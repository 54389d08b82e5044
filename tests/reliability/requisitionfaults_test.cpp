// The requisition's commands under fault: each statement of the save (with and without audit on
// save), of the audit, of the whole-receipt copy, of the kit issue, of the line import's transfer and of the project
// and department renames fails once in turn; the database stays exactly as it was and the error
// reaches the caller.

#include "reliability/commandfaults.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "stockdocs/depts.h"
#include "stockdocs/requisitionimport.h"
#include "stockdocs/requisitionservice.h"
#include "support/posting/docfixture.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Opening stock for each test is one audited receipt, so a test starts from a ledger that already
// holds G1 and G2. The commands run against that state several times over: the faulted runs must
// leave it alone, and the run that gets through leaves its result for the expectation after it.
class RequisitionFaults : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // Audit on save starts off; the save test switches it itself.
        csShdj = QStringLiteral("0");
        csCs032 = QStringLiteral("1");
        csKc = QStringLiteral("1");
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        // Leaves 6 x G1 and 10 x G2 in stock once audited. The kit test counts on G1 being the
        // scarce one.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
                     {{QStringLiteral("G1"), 6, 10}, {QStringLiteral("G2"), 10, 4}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
        // The service keeps the project between calls, so it is set once here and not passed with
        // the copy, the kit or the save.
        requisitions.setProject(QStringLiteral("默认项目"));
    }
    void TearDown() override
    {
        // These settings live outside the fixture and would carry over into the next test.
        csShdj.clear();
        csCs032.clear();
        csKc.clear();
        DocTest::TearDown();
    }
    // Four days after the receipt, so that its stock is already there on the day of the
    // requisition.
    static QString date() { return QStringLiteral("2024-03-05"); }
    docframe::SaveInput input(const QString& no) const
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = date();
        in.partnerText = QStringLiteral("默认部门");
        in.partnerCode = QStringLiteral("100001");
        return in;
    }

    stockdocs::RequisitionService requisitions;
};

TEST_F(RequisitionFaults, WholeReceiptCopy)
{
    // The proposal is drawn first and then occupied by another operator's line, so the copy meets
    // a number that was free when proposed and is taken when used.
    const QString proposal = requisitions.proposeNumber(date());
    c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,a_name) values (?,'G2','other')"), {proposal});
    auto runIt = [&] {
        // A fresh copy of the proposal for each run: the command may redraw the number it is
        // handed, and a later run must not start from the redrawn one.
        QString no = proposal;
        ASSERT_TRUE(requisitions.copyReceipt(no, date(), QStringLiteral("CJ24030110001")).isDone());
    };
    test::everyStatementLeavesNothing(c(), runIt);
    // Two lines for the receipt's G1 and G2; the other operator's line is kept out by the name.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_bmlysp where a_name='admin'")), QStringLiteral("2"));
}

// A kit of 2 x G1 and 1 x G2 per set, 4 sets beyond G1's stock (the question answered
// beforehand), under a number another operator holds: the lines and the operator's draft go to a
// new number together.
TEST_F(RequisitionFaults, KitIssueUnderARedrawnNumber)
{
    addGoods(QStringLiteral("KIT"));
    c().exec(QStringLiteral("update jxc_goods set g_tssp=1 where g_sn='KIT'"));
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('KIT','G1',2),('KIT','G2',1)"));
    const QString proposal = requisitions.proposeNumber(date());
    // One row makes the number taken, the other is the operator's own draft that has to move along
    // with the kit.
    c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,a_name) values (?,'G2','other'),(?,'G1','admin')"),
             {proposal, proposal});
    // The command takes its answers directly here, without cmd::run to ask. 4 sets need 4 x 2 = 8
    // of G1 against 6 in stock, so the question would otherwise stop it; G2 needs 4 of 10.
    cmd::Answers yes;
    yes.accept(stockdocs::kKitStockQuestion);
    test::everyStatementLeavesNothing(c(), [&] {
        QString no = proposal;
        ASSERT_TRUE(requisitions.issueKit(no, date(), QStringLiteral("KIT"), 4, yes).isDone());
    });
    // The own draft plus the kit's G1 and G2 lines make 3, none of them under the proposal.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_bmlysp where a_name='admin' and gl_djh<>?"), {proposal}),
              QStringLiteral("3"));
}

TEST_F(RequisitionFaults, SaveSaveWithAuditAndAudit)
{
    for (const char* auditOnSave : {"0", "1"}) {
        SCOPED_TRACE(auditOnSave);
        csShdj = QString::fromLatin1(auditOnSave);
        // Drawn inside the loop, as the first round's number is used up by its saved document.
        QString no = requisitions.proposeNumber(date());
        ASSERT_TRUE(requisitions.copyReceipt(no, date(), QStringLiteral("CJ24030110001")).isDone());
        // Built after the copy, which may have changed the number; the save must look for the
        // drafts where the copy put them.
        const docframe::SaveInput in = input(no);
        // Receives the number the document was saved under, which the separate audit below needs.
        QString saved;
        auto runIt = [&] {
            // The answerer is made anew in each run, so a run cut short by a fault uses up none of
            // the next one's answers.
            const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return requisitions.save(in, a, &saved); },
                                            cmd::scriptedAnswerer({true, true, true}), {});
            ASSERT_EQ(o.status, cmd::Status::Done) << o.message.toStdString();
        };
        test::everyStatementLeavesNothing(c(), runIt);
        // With audit on save the document is already audited at this point; the separate audit
        // applies to the round that left it pending.
        if (QLatin1String(auditOnSave) == QLatin1String("0")) {
            test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(test::auditWith(saved, test::yesToAll()).isDone()); });
        }
    }
}

TEST_F(RequisitionFaults, ImportTransfer)
{
    stockdocs::RequisitionLineImport import(requisitions);
    const QString proposal = requisitions.proposeNumber(date());
    c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,a_name) values (?,'G2','other')"), {proposal});
    import.setDocument(proposal, date());
    // G1 is a known article; NONE was never added to the goods. The import still has to finish as
    // done, and the count below expects one line from the two rows.
    const std::vector<QStringList> sheet{{QStringLiteral("G1"), QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("甲")},
                                         {QStringLiteral("NONE"), QStringLiteral("x"), QStringLiteral("1"), {}}};
    import.stage(sheet);
    // Each run imports from a copy, so a failed or rolled-back run leaves the staged state as it was.
    test::everyStatementLeavesNothing(c(), [&] {
        stockdocs::RequisitionLineImport copy(import);
        ASSERT_TRUE(copy.importRows().isDone());
    });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_bmlysp where a_name='admin'")), QStringLiteral("1"));
}

TEST_F(RequisitionFaults, ProjectAndDepartmentRenames)
{
    ASSERT_TRUE(stockdocs::addProject(QStringLiteral("乙")).isDone());
    // Audited so that the ledger holds a row carrying both names, which the renames have to reach
    // as well as their own tables.
    writeRequisition(QStringLiteral("LY24030510001"), date(), {{QStringLiteral("G1"), 1, 10}}, QStringLiteral("100002"),
                     QStringLiteral("乙"));
    ASSERT_TRUE(audit(QStringLiteral("LY24030510001")).isDone());
    // Both ids are read before the renames, since the project could no longer be found under its
    // old name afterwards.
    const qint64 project = db::scalarText(c(), QStringLiteral("select id from jxc_xmb where xm_name='乙'")).toLongLong();
    const qint64 dept = db::scalarText(c(), QStringLiteral("select id from jxc_dept where de_sn='100002'")).toLongLong();
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(stockdocs::renameProject(project, QStringLiteral("丙")).isDone()); });
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(stockdocs::renameDepartment(dept, QStringLiteral("一车间")).isDone()); });
    // Joins the two names of the ledger row, so one comparison shows that both renames arrived
    // there.
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select xm_name||ghs_name from jxc_goodslist where gl_flag='ly'")),
              QStringLiteral("丙一车间"));
}

}  // namespace
