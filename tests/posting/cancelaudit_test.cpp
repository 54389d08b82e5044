// Cancel-audit: the refusals, the other-checker rule by role, the questions asked through the
// windows' command, the stock take's later-business test and the requisition-return walk.

#include "support/posting/docfixture.h"

#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "posting/forms/auditflow.h"
#include "posting/forms/cancelflow.h"
#include "posting/stockledger.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using namespace jxc::posting;

// Operators, one good and a clean pair of globals for the cancel tests. The window commands such
// as cancelAuditPurchase report only through unChkResult ("ok" on success) and the dialogs they
// show, and dlgFlag2 changes what they ask. Both globals outlive a test, so they are cleared
// before and after each one.
class CancelTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // wang may cancel receipts and returns; zhao returns only; li neither.
        addOperator(QStringLiteral("wang"), QStringLiteral("200001"), QStringLiteral("111111111111111"));
        // This string differs from li's only in its 13th character, so that character alone
        // separates an operator who may cancel returns from one who may cancel nothing here.
        addOperator(QStringLiteral("zhao"), QStringLiteral("200002"), QStringLiteral("000000000000100"));
        addOperator(QStringLiteral("li"), QStringLiteral("200003"), QStringLiteral("000000000000000"));
        addGoods(QStringLiteral("G1"));
        unChkResult.clear();
        dlgFlag2.clear();
    }
    void TearDown() override
    {
        unChkResult.clear();
        dlgFlag2.clear();
        DocTest::TearDown();
    }
    // The role number also serves as the operator's a_sn, so give each operator a role of their
    // own. The string goes into cggl unchanged, and its character positions matter.
    void addOperator(const QString& name, const QString& role, const QString& cggl)
    {
        c().exec(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl) values (?,?,?,'','')"), {role, name, cggl});
        c().exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values (?,?,?)"), {role, name, role});
    }
    // Sets the two globals only; nothing is looked up in jxc_admin. The caller must pair name and
    // role, and may pair them differently from the tables on purpose, as the rights test does when
    // it audits.
    void loginAs(const QString& name, const QString& role)
    {
        adminName = name;
        adminRole = role;
    }
};

// One row of the rights table: who audited which document, who then tries to cancel it, and the
// first answer expected. Question means that the rights checks were passed and only a confirmation
// is still missing.
struct RightCase {
    const char* name;
    const char* number;     // CJ or CT
    const char* checker;    // who audited
    const char* operatorName;
    const char* role;
    cmd::Status expected;  // first answer, before any confirmation
    const char* message;    // "" = not checked
};

class CancelRightsTest : public CancelTest, public ::testing::WithParamInterface<RightCase> {};

// Audits a document as the checker, switches to the operator and asks for the cancel once, without
// confirming anything. Whatever the answer, the books must be the same afterwards.
TEST_P(CancelRightsTest, OwnRightAndTheOtherCheckerRule)
{
    const RightCase& k = GetParam();
    const QString no = QString::fromLatin1(k.number);
    // The checker audits under role 100001 whatever role jxc_admin gives them. The case thus
    // varies the name recorded as checker without depending on that person's own right to audit.
    loginAs(QString::fromLatin1(k.checker), QStringLiteral("100001"));
    if (no.startsWith(QLatin1String("CJ"))) {
        writeReceipt(no, QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}});
    } else {
        // A return takes goods out, so a receipt of 10 is audited first, dated a day earlier, to
        // cover the 2 that go back. Without it the audit of the return would meet a stock
        // shortfall.
        writeReceipt(QStringLiteral("CJ24022810001"), QStringLiteral("2024-02-28"), {{QStringLiteral("G1"), 10, 5}});
        ASSERT_EQ(audit(QStringLiteral("CJ24022810001")).status, cmd::Status::Done);
        writePurchaseReturn(no, QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 2, 5}});
    }
    ASSERT_EQ(audit(no).status, cmd::Status::Done);
    loginAs(QString::fromLatin1(k.operatorName), QString::fromLatin1(k.role));
    DocType t;
    ASSERT_TRUE(docTypeOf(no, t));
    // Taken after the audit and the switch of operator, so that any difference found later can
    // only come from the cancel.
    const QString before = snapshot();
    const cmd::Outcome r = cancelAudit(c(), t, no);
    EXPECT_EQ(r.status, k.expected);
    if (*k.message) {
        // The expected texts are Chinese and need fromUtf8; the names and numbers above are plain
        // ASCII, for which fromLatin1 will do.
        EXPECT_EQ(r.message, QString::fromUtf8(k.message));
    }
    // Holds for Question as well as Refused: asking must not have written anything yet.
    EXPECT_EQ(snapshot(), before);
}

// The first and third rows have the same checker, zhao, and the same operator, wang, who may
// cancel both kinds. Only the document differs, and with it whether zhao holds the right: not for
// the receipt, which is refused, but for the return, which is asked about. The case names become
// part of the test names, so they must stay letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CancelRightsTest,
    ::testing::Values(
        RightCase{"ColleagueLacksTheRight", "CJ24030110001", "zhao", "wang", "200001", cmd::Status::Refused,
                  "单据：CJ24030110001，的审核人：zhao\r\n\r\n不允许其他人取消审核！"},
        RightCase{"AdministratorRole", "CJ24030110001", "zhao", "admin", "100001", cmd::Status::Question,
                  "您的操作将取消当前选中的已审核单据：CJ24030110001，确认吗？"},
        RightCase{"ColleagueHoldsTheReturnRight", "CT24030110001", "zhao", "wang", "200001", cmd::Status::Question, ""},
        RightCase{"OwnAudit", "CJ24030110001", "wang", "wang", "200001", cmd::Status::Question, ""},
        RightCase{"NoRight", "CJ24030110001", "wang", "li", "200003", cmd::Status::Refused,
                  "您没有取消审核采购进货单的权限！"}),
    [](const auto& info) { return std::string(info.param.name); });

// Receipt 10 less sale 4 leaves 6, and cancelling the receipt takes 10 out again: 6 - 10 = -4. The
// same cancel is tried three times: with negative stock forbidden, allowed but declined, and
// allowed and confirmed.
TEST_F(CancelTest, StockShortfallIsRefusedOrAskedAndTheCommandSetsTheResult)
{
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}});
    writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 4, 9, 1, 5}});
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    ASSERT_EQ(audit(QStringLiteral("XS24030210001")).status, cmd::Status::Done);
    const QString before = snapshot();

    // Negative stock not allowed: refused, shown, nothing changes, no "ok".
    cancelAuditPurchase(QStringLiteral("CJ24030110001"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能出库！")});
    EXPECT_TRUE(unChkResult.isEmpty());
    EXPECT_EQ(snapshot(), before);

    // Allowed: asked, then confirmed; the stock ends at -4.
    usePostingSettings({.negativeStock = true});
    // One answer is enough: No to the stock question ends the command before the confirmation is
    // reached.
    dialogs->queueAnswer(ui::Answer::No);
    cancelAuditPurchase(QStringLiteral("CJ24030110001"));
    EXPECT_TRUE(unChkResult.isEmpty());
    EXPECT_EQ(snapshot(), before);
    // Answers are queued in the order of the questions, first the shortage and then the
    // confirmation.
    dialogs->queueAnswer(ui::Answer::Yes);
    dialogs->queueAnswer(ui::Answer::Yes);
    cancelAuditPurchase(QStringLiteral("CJ24030110001"));
    EXPECT_EQ(unChkResult, QStringLiteral("ok"));
    // The dialog texts pile up over the whole test. Index 0 is the refusal and index 1 the
    // declined question, so the last attempt starts at 2; a confirmation shown after the No would
    // shift this and fail here.
    EXPECT_EQ(dialogs->texts().mid(2),
              (QStringList{QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：出库将会出现负库存，是否继续？"),
                           QStringLiteral("您的操作将取消当前选中的已审核单据：CJ24030110001，确认吗？")}));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), -4);
    EXPECT_TRUE(dialogs->unexpected.isEmpty());
}

TEST_F(CancelTest, BulkModeSkipsOnlyTheConfirmation)
{
    usePostingSettings({.negativeStock = true});
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}});
    writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G1"), 4, 9, 1, 5}});
    ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
    ASSERT_EQ(audit(QStringLiteral("XS24030210001")).status, cmd::Status::Done);
    // With this value the command does not ask for the final confirmation. No answer is queued for
    // the sale, and the empty dialog list proves that none was needed.
    dlgFlag2 = QStringLiteral("kcpd");
    // The sale goes first: its 4 pieces come back, 6 + 4 = 10, just what cancelling the receipt
    // takes out.
    cancelAuditSales(QStringLiteral("XS24030210001"));
    EXPECT_EQ(unChkResult, QStringLiteral("ok"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // Without this the "ok" of the first cancel would still be there and the next check would pass
    // even if the second had failed.
    unChkResult.clear();
    dialogs->queueAnswer(ui::Answer::Yes);
    cancelAuditPurchase(QStringLiteral("CJ24030110001"));
    EXPECT_EQ(unChkResult, QStringLiteral("ok"));
    EXPECT_EQ(dialogs->texts().size(), 0);  // stock 10 covers the receipt again: nothing to ask
}

TEST_F(CancelTest, PendingDocumentIsNotCancelledAndTheClerkIsTold)
{
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}});
    // The row is stored without its balance being chained, so a cancel that re-chained S1 from
    // there would change it.
    addPartnerRow(QStringLiteral("S1"), QStringLiteral("ghs"), QStringLiteral("2024-02-01"), 0, 70, 0);
    const QString before = snapshot();
    cancelAuditPurchase(QStringLiteral("CJ24030110001"));
    EXPECT_TRUE(unChkResult.isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList{staleCancelText(QStringLiteral("CJ24030110001"))});
    EXPECT_EQ(snapshot(), before);
}

// Two workstations with the same list: the second cancel, and the second audit, find the work
// done and say so instead of returning in silence; the books hold one posting.
TEST_F(CancelTest, StaleListsAuditAndCancelAreRefusedAloud)
{
    writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 10, 5}});
    ASSERT_TRUE(runAudit(DocType::CJ, QStringLiteral("CJ24030110001")).isDone());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    const cmd::Outcome again = runAudit(DocType::CJ, QStringLiteral("CJ24030110001"));
    EXPECT_EQ(again.reason, AlreadyAudited);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].contains(QStringLiteral("已经审核，不能重复审核"))) << dialogs->texts()[0].toStdString();
    // A second posting would have made this 20.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 10);

    // One Yes suffices, since the 10 in stock cover the receipt and no shortage is asked about.
    dialogs->queueAnswer(ui::Answer::Yes);
    cancelAuditPurchase(QStringLiteral("CJ24030110001"));
    ASSERT_EQ(unChkResult, QStringLiteral("ok"));
    unChkResult.clear();
    const QString before = snapshot();
    cancelAuditPurchase(QStringLiteral("CJ24030110001"));
    EXPECT_TRUE(unChkResult.isEmpty());
    // The earlier refusal and the confirmation are still in the list, so only the last text
    // belongs to this cancel.
    EXPECT_EQ(dialogs->texts().last(), staleCancelText(QStringLiteral("CJ24030110001")));
    EXPECT_EQ(snapshot(), before);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 0);

    c().exec(QStringLiteral("delete from jxc_jhsp where gl_djh='CJ24030110001'"));
    runAudit(DocType::CJ, QStringLiteral("CJ24030110001"));
    EXPECT_TRUE(dialogs->texts().last().contains(QStringLiteral("已不存在"))) << dialogs->texts().last().toStdString();
    EXPECT_TRUE(dialogs->unexpected.isEmpty());
}

TEST_F(CancelTest, StockTakeIsBlockedByLaterBusinessEvenLaterTheSameDay)
{
    // The stock take is inserted as already audited, with its ledger row written by hand, so the
    // test controls exactly what lies after it.
    c().exec(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_rq,pd_status,pd_checker,pd_chkrq,a_name) "
                            "values ('PD24063010001','2024-06-30',1,'admin','2024-06-30','admin')"));
    addLedger(QStringLiteral("G1"), QStringLiteral("2024-06-30"), QStringLiteral("pd"), 5, 10, 2);
    // There is no where clause, so this must run before the sale's row is added; otherwise that
    // row would get the stock take's number too.
    c().exec(QStringLiteral("update jxc_goodslist set gl_djh='PD24063010001'"));
    // The stock take has a bare date and the sale a time on the same day. As text "2024-06-30"
    // sorts before "2024-06-30 15:00:00", so the sale counts as later.
    const qint64 later = addLedger(QStringLiteral("G1"), QStringLiteral("2024-06-30 15:00:00"), QStringLiteral("xs"), 1, 3, 3);
    c().exec(QStringLiteral("update jxc_goodslist set gl_djh='XS24063010001' where id=?"), {later});
    const cmd::Outcome r = cancelAudit(c(), DocType::PD, QStringLiteral("PD24063010001"), {}, CancelMode::Quiet);
    EXPECT_EQ(r.status, cmd::Status::Refused);
    EXPECT_EQ(r.message, QStringLiteral("在【2024-06-30】日期之后盘点商品已发生业务，\r\n\r\n单号为：【XS24063010001】，"
                                        "\r\n\r\n该盘点单 PD24063010001 不能撤销！"));
    c().exec(QStringLiteral("delete from jxc_goodslist where id=?"), {later});
    // Stops at the question and changes nothing, which leaves the document audited for the quiet
    // cancel that follows.
    EXPECT_EQ(cancelAudit(c(), DocType::PD, QStringLiteral("PD24063010001")).status, cmd::Status::Question);
    ASSERT_EQ(cancelAudit(c(), DocType::PD, QStringLiteral("PD24063010001"), {}, CancelMode::Quiet).status, cmd::Status::Done);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("取消审核库存盘点单：PD24063010001"));
}

TEST_F(CancelTest, RequisitionReturnWalksEachRowOnceWhenTwoLinesNameOneRequisitionLine)
{
    // An opening 20, a requisition line of 2 boxes of 12 with 1 box returned, and a return of two
    // lines of half a box each, both naming that line.
    const qint64 opening = addLedger(QStringLiteral("G1"), QStringLiteral("2024-01-01"), QStringLiteral("qc"), 20, 40, 2);
    recalcStockLedger(c(), opening, false);
    c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_hhsl,ly_qxsl,ly_zsl,g_zhxs,ly_flag) "
                            "values ('LY24020110001','G1',2,1,0,24,12,1)"));
    // Read at once, because the next insert on this connection would replace it.
    const qint64 source = c().lastInsertId();
    c().exec(QStringLiteral("insert into jxc_bmlyd (gl_djh,ly_rq,ly_status,ly_checker,ly_chkrq,ly_flag) "
                            "values ('LT24030110001','2024-03-01',1,'admin','2024-03-01',-1)"));
    for (int i = 0; i < 2; ++i) {
        c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,id2,gl_djh2,ly_flag) "
                                "values ('LT24030110001','G1',0.5,6,12,?,'LY24020110001',-1)"),
                 {source});
        // Returned goods are an issue with the sign turned: -6 puts 6 pieces back. The requisition
        // itself has no ledger row here, so the stock runs 20 + 6 + 6 = 32.
        const qint64 row = addLedger(QStringLiteral("G1"), QStringLiteral("2024-03-01"), QStringLiteral("lt"), -6, -12, 2);
        c().exec(QStringLiteral("update jxc_goodslist set gl_djh='LT24030110001',id2=? where id=?"), {source, row});
        recalcStockLedger(c(), row, false);
    }
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 32);
    // Both lines and both ledger rows carry the same id2. Matching them on that alone would give 2
    // x 2 = 4 pairs, taking out 24 pieces instead of 12 and lowering the returned boxes by 2
    // instead of 1.
    ASSERT_EQ(cancelAudit(c(), DocType::LT, QStringLiteral("LT24030110001"), {}, CancelMode::Quiet).status, cmd::Status::Done);
    // Two rows of 6 pieces back out: 32 - 12 = 20; the returned 1 box falls by 0.5 twice.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 20);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_hhsl from jxc_bmlysp where id=?"), {source}), 0);
    EXPECT_EQ(status(QStringLiteral("jxc_bmlyd"), QStringLiteral("ly_status"), QStringLiteral("LT24030110001")),
              QStringLiteral("0"));
}

}  // namespace
}  // namespace jxc::test
