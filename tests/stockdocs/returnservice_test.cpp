// The requisition return being entered, headless: the open requisition lines offered, the line
// editor's bound, staging and confirmation (with the sum of staged and drafted lines bounded),
// the save's header, both whole returns, the write-off, the pending total and the lists of the
// open-requisition tab. Clock pinned to 2024-03-05, operator "admin", 2 decimals.

#include "support/posting/docfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "stockdocs/returnpending.h"
#include "stockdocs/requisitionquery.h"
#include "stockdocs/returnquery.h"
#include "stockdocs/returnservice.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using stockdocs::ReturnLine;
using stockdocs::RequisitionReturnService;

// Default number for requisition(), reqLine() and offered()'s expected rows. Several expected
// strings spell it out again as a literal, so a change here has to be made in those too.
const QString kLy = QStringLiteral("LY24030210001");

// Gives each test audited stock of two goods to requisition from. The usual path through the
// helpers is requisition(), stage(), confirmStaged(), save(), then audit(), because a return line
// has to name a line of an audited requisition and counts as returned once its own document is
// audited.
class ReturnServiceTest : public DocTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the goods and the receipt below are written through its
        // helpers.
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        // 60 pieces of G1 at 5 and 20 of G2 at 0.335.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
                     {{QStringLiteral("G1"), 60, 5}, {QStringLiteral("G2"), 20, 0.335}});
        // Auditing is what puts the receipt into stock; the stock figures in the tests start from
        // these 60 pieces of G1.
        EXPECT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
        // Expected back in xm_name of the saved return header.
        service.setProject(QStringLiteral("默认项目"));
        csShdj = QStringLiteral("0");
    }
    void TearDown() override
    {
        // Neither setting belongs to this fixture object, so both are cleared here to keep a value
        // set by one test from reaching the next.
        csShdj.clear();
        csZjews.clear();
        DocTest::TearDown();
    }
    static QString today() { return QStringLiteral("2024-03-05"); }
    // An audited requisition of the factory department.
    void requisition(const std::vector<DocLine>& lines, const QString& no = kLy,
                     const QString& dept = QStringLiteral("100001"))
    {
        writeRequisition(no, QStringLiteral("2024-03-02"), lines, dept);
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(audit(no).isDone());
    }
    // n counts the requisition's lines from 0, in the order they were passed to requisition().
    qint64 reqLine(int n = 0, const QString& no = kLy) { return lineId(QStringLiteral("jxc_bmlysp"), no, n); }
    QString proposal() { return service.proposeNumber(today()); }
    // Stages one return line as the editor would. A negative price means "take the price of the
    // open requisition line"; 0 counts as a price that was given. The line id is the requisition
    // line being returned, and the 0 and empty number after it stand where an edit of an existing
    // return line passes that line's id and document number.
    cmd::Outcome stage(qint64 line, double qty, double price = -1)
    {
        const double p = price >= 0 ? price : RequisitionReturnService::openLine(line).price;
        return service.writeEditorLine({QStringLiteral("bmly_add"), line, 0, {}, qty, p, {}});
    }
    // The lines under the number as "qty price amount base factor source sourceLine".
    QString lines(const QString& no)
    {
        // Ordered by id, so expected strings list the lines in the order they were inserted.
        // gl_djh2 and id2 tie a return line to the requisition and the line it came from.
        return rows(QStringLiteral("select ly_sl,ly_dj,ly_zje,ly_zsl,g_zhxs,gl_djh2,id2,ly_flag from jxc_bmlysp where gl_djh=? "
                                   "order by id"),
                    {no}, QStringLiteral(" "));
    }
    // Saves the drafted lines under a header for the default department, answering yes to whatever
    // is asked. The number of the stored document comes back through saved, and tests use that one
    // afterwards, not the proposed number.
    cmd::Outcome save(const QString& no, QString* saved = nullptr)
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = today();
        in.partnerText = QStringLiteral("默认部门");
        in.partnerCode = QStringLiteral("100001");
        return cmd::run([&](const cmd::Answers& a) { return service.save(in, a, saved); }, yesToAll(), {});
    }
    // Some fields of a list's rows, joined by spaces.
    QString pick(const QString& sql, const QVariantList& params, const char* fields)
    {
        // Wrapping the list's SQL as a derived table lets a test name just the columns it checks,
        // whatever else the list selects. The names must be output columns of that list.
        return rows(QStringLiteral("select %1 from (%2) x").arg(QLatin1String(fields), sql), params, QStringLiteral(" "));
    }
    // The picker's list for a department, as "requisition goods qty returned open".
    QString offered(const QString& dept = QStringLiteral("100001"))
    {
        return pick(RequisitionReturnService::openLinesSql(false), {dept}, "gl_djh,g_sn,ly_sl,ly_hhsl,kt_sl");
    }

    // googletest builds a new fixture object per test, so state held in these services does not
    // carry over.
    RequisitionReturnService service;
    stockdocs::RequisitionReturnPendingService pending;
};

TEST_F(ReturnServiceTest, BoxesReturnedThroughTheEditorSavedAuditedAndListed)
{
    // 3 boxes of 6 at 30: 60 - 18 = 42 in stock.
    requisition({{QStringLiteral("G1"), 3, 30, 6}});
    ASSERT_DOUBLE_EQ(stock(QStringLiteral("G1")), 42);
    EXPECT_EQ(offered(), QStringLiteral("LY24030210001 G1 3 0 3"));
    // The picker is bound to the department: the same open line is not offered to another one.
    EXPECT_EQ(offered(QStringLiteral("100002")), QString());

    // The bound is counted in the line's own unit: 3.5 boxes exceed the 3 open, although 3.5 would
    // be far below the 18 pieces.
    const cmd::Outcome above = stage(reqLine(), 3.5);
    EXPECT_EQ(above.status, cmd::Status::Refused);
    EXPECT_EQ(above.message, stockdocs::kReturnAboveOpenText);
    EXPECT_EQ(stage(reqLine(), 0).message, QStringLiteral("数量不能为0或负数，重新输入！"));
    ASSERT_TRUE(stage(reqLine(), 2).isDone());
    QString no = proposal();
    ASSERT_TRUE(service.confirmStaged(no, today()).isDone());
    // 2 boxes at 30 make 60, and 2 x 6 gives 12 base pieces. Quantities and amounts on the lines
    // stay positive; ly_flag -1 marks them as a return.
    EXPECT_EQ(lines(no), QStringLiteral("2 30 60 12 6 LY24030210001 %1 -1").arg(reqLine()));

    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    // Unlike its lines, the header carries the amount negated, and the return is stored with
    // status 0 until audited.
    EXPECT_EQ(rows(QStringLiteral("select ly_zje,ly_flag,ly_status,xm_name,de_sn from jxc_bmlyd where gl_djh=?"), {saved}),
              QStringLiteral("-60:-1:0:默认项目:100001"));
    ASSERT_TRUE(audit(saved).isDone());
    // 42 + 12 returned pieces = 54.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 54);
    // The stock movement is kept per piece, 60 / 12 = 5, and a return appears as a negative issue.
    EXPECT_EQ(rows(QStringLiteral("select gl_dj,gl_sl,gl_zje from jxc_goodslist where gl_djh=?"), {saved}), QStringLiteral("5:-12:-60"));

    // The open-requisition tab: 18 taken, 12 back, 6 open; its line 3 / 2.
    const docframe::QuerySql open = stockdocs::RequisitionReturnQuery::openRequisitions(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59"), {}, {});
    EXPECT_EQ(pick(open.sql, open.params, "gl_djh,zsl,hhsl,dtsl"), QStringLiteral("LY24030210001 18 12 6"));
    // Its key and department boxes take a typed _ as itself.
    const QString march = QStringLiteral("2024-03-01"), end = QStringLiteral("2024-03-31 23:59:59");
    // In SQL LIKE a bare _ matches any one character, so "1000_" would find the number ending in
    // 10001 and "默_" the department 默认部门. Empty results show that the character is escaped.
    for (const auto& [key, department] : {std::pair{QStringLiteral("1000_"), QString()}, std::pair{QString(), QStringLiteral("默_")}}) {
        const docframe::QuerySql q = stockdocs::RequisitionReturnQuery::openRequisitions(march, end, key, department);
        EXPECT_EQ(rows(q.sql, q.params), QString()) << key.toStdString() << department.toStdString();
        const docframe::QuerySql lines = stockdocs::RequisitionQuery::lineSummary(march, end, key, department);
        EXPECT_EQ(rows(lines.sql, lines.params), QString()) << key.toStdString() << department.toStdString();
    }
    // The counterpart of the loop: the same search with the real digit finds the line, so the
    // empty results above are not due to the dates or the data.
    const docframe::QuerySql lines = stockdocs::RequisitionQuery::lineSummary(march, end, QStringLiteral("10001"), {});
    EXPECT_NE(rows(lines.sql, lines.params), QString());
    // The line list counts in boxes, 3 and 2, where the requisition list above counts in pieces,
    // 18 and 12.
    const docframe::QuerySql openLines = stockdocs::RequisitionReturnQuery::openLinesOf(kLy);
    EXPECT_EQ(pick(openLines.sql, openLines.params, "ly_sl,ly_hhsl"), QStringLiteral("3 2"));

    // The rest written off: the requisition leaves both lists, no stock moves, nothing logged.
    const QString log = text(QStringLiteral("select count(*) from jxc_log"));
    // Answering no must end as Declined; the second call then still finds the full rest to write
    // off.
    EXPECT_EQ(cmd::run([](const cmd::Answers& a) { return RequisitionReturnService::writeOff(kLy, a); }, cmd::scriptedAnswerer({false}),
                       {})
                  .status,
              cmd::Status::Declined);
    ASSERT_TRUE(cmd::run([](const cmd::Answers& a) { return RequisitionReturnService::writeOff(kLy, a); }, yesToAll(), {}).isDone());
    // 3 taken - 2 returned = 1 box goes to ly_qxsl, which leaves 3 - 2 - 1 = 0 open.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_qxsl from jxc_bmlysp where id=?"), {reqLine()}), 1);
    EXPECT_EQ(offered(), QString());
    EXPECT_EQ(rows(open.sql, open.params), QString());
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 54);
    EXPECT_EQ(text(QStringLiteral("select count(*) from jxc_log")), log);
}

TEST_F(ReturnServiceTest, TheEditorAmountFollowsTheTotalsSetting)
{
    requisition({{QStringLiteral("G2"), 3, 0.33}});
    // 1.5 x 0.33 = 0.495. With csZjews "1" the staged amount is rounded to 2 decimals, 0.5; with
    // "0" it keeps all three.
    for (const auto& [own, amount] : {std::pair{"1", "0.5"}, std::pair{"0", "0.495"}}) {
        SCOPED_TRACE(own);
        csZjews = QString::fromLatin1(own);
        ASSERT_TRUE(stage(reqLine(), 1.5, 0.33).isDone());
        // Both rounds leave a row in the staging table, so the newest one is read.
        EXPECT_EQ(text(QStringLiteral("select ts_zje from jxc_tempspxf order by id desc limit 1")), QString::fromLatin1(amount));
    }
}

TEST_F(ReturnServiceTest, StagedAndDraftedLinesTogetherStayWithinWhatIsOpen)
{
    requisition({{QStringLiteral("G1"), 8, 5}});
    QString no = proposal();
    // Staged twice within the bound: allowed.
    ASSERT_TRUE(stage(reqLine(), 5).isDone());
    ASSERT_TRUE(stage(reqLine(), 2).isDone());
    ASSERT_TRUE(service.confirmStaged(no, today()).isDone());
    // Another 2 on top of the 7 drafted would be 9 of 8: refused, the staged row stays.
    ASSERT_TRUE(stage(reqLine(), 2).isDone());
    const cmd::Outcome o = service.confirmStaged(no, today());
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, QStringLiteral("单据：%1 的商品“G1”退回数量不能大于剩余数量！").arg(no));
    // The lines of 5 and 2 stay separate rows, although both return the same requisition line.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=?"), {no}), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 1);
}

TEST_F(ReturnServiceTest, MultiAddStagesEachLineWithItsWholeOpenQuantity)
{
    requisition({{QStringLiteral("G1"), 10, 5}, {QStringLiteral("G2"), 4, 0.335}});
    // Written straight to the table to get a partly used line without posting a return: 10 - 4
    // returned - 1 written off = 5 open.
    c().exec(QStringLiteral("update jxc_bmlysp set ly_hhsl=4,ly_qxsl=1 where id=?"), {reqLine(0)});
    ASSERT_TRUE(service.stageLines({reqLine(0), reqLine(1)}).isDone());
    // In the staging table t_zp holds the requisition number and ghs_sn the id of the requisition
    // line.
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_sl,t_zp,ghs_sn from jxc_tempspxf order by id"), {}, QStringLiteral(" ")),
              QStringLiteral("G1 5 LY24030210001 %1,G2 4 LY24030210001 %2").arg(reqLine(0)).arg(reqLine(1)));
    QList<qint64> many;
    // One id repeated 301 times is still refused, so the limit applies to the length of the list
    // and not to distinct lines.
    for (int i = 0; i < 301; ++i) many << reqLine(0);
    EXPECT_EQ(service.stageLines(many).message, docframe::kBatchLimitText);
}

TEST_F(ReturnServiceTest, WholeReturnFromTheTabReplacesTheDraftAndRoundsFromThePickerItAddsWhatIsMissing)
{
    // 10 at 0.335 with 4 back already, and 2 at 5.
    requisition({{QStringLiteral("G2"), 10, 0.335}, {QStringLiteral("G1"), 2, 5}});
    // Leaves 10 - 7 = 3 of G2 open, the quantity both whole returns below bring.
    c().exec(QStringLiteral("update jxc_bmlysp set ly_hhsl=7 where id=?"), {reqLine(0)});
    QString no = proposal();
    ASSERT_TRUE(stage(reqLine(1), 1).isDone());
    ASSERT_TRUE(service.confirmStaged(no, today()).isDone());

    // The picker's: the G1 line is on the draft already, only G2's 3 come, at 3 x 0.335 unrounded.
    stockdocs::WholeReturn w;
    // With false the draft is kept and a requisition line already on it is skipped, not topped up:
    // G1 stays at 1 although 2 are open.
    ASSERT_TRUE(service.wholeReturn(no, today(), kLy, false, &w).isDone());
    EXPECT_EQ(lines(no), QStringLiteral("1 5 5 1 1 LY24030210001 %1 -1,3 0.335 1.005 3 1 LY24030210001 %2 -1")
                             .arg(reqLine(1))
                             .arg(reqLine(0)));
    // Nothing more to add.
    EXPECT_EQ(service.wholeReturn(no, today(), kLy, false).status, cmd::Status::Nothing);

    // The tab's: the draft goes, every open line comes whole, 1.005 + 0.000000001 rounds to 1.01.
    ASSERT_TRUE(service.wholeReturn(no, today(), kLy, true, &w).isDone());
    EXPECT_EQ(lines(no), QStringLiteral("3 0.335 1.01 3 1 LY24030210001 %1 -1,2 5 10 2 1 LY24030210001 %2 -1")
                             .arg(reqLine(0))
                             .arg(reqLine(1)));
    EXPECT_EQ(w.department + w.departmentName + w.project, QStringLiteral("100001默认部门默认项目"));
    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    // The header sums the rounded line amounts: 1.01 + 10 = 11.01, negated.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_zje from jxc_bmlyd where gl_djh=?"), {saved}), -11.01);
    ASSERT_TRUE(audit(saved).isDone());
    // After the audit G2 has 7 + 3 = 10 of 10 back and G1 2 of 2, so nothing is left to offer.
    EXPECT_EQ(offered(), QString());
}

TEST_F(ReturnServiceTest, WriteOffAndWholeReturnActOnlyOnAuditedRequisitions)
{
    requisition({{QStringLiteral("G1"), 4, 5}});
    ASSERT_TRUE(cancel(kLy).isDone());
    // Taken after the cancellation, so any difference at the end could only come from the two
    // refused calls.
    const QString before = snapshot();
    QString no = proposal();
    EXPECT_EQ(service.wholeReturn(no, today(), kLy, true).status, cmd::Status::Refused);
    const cmd::Outcome o = cmd::run([](const cmd::Answers& a) { return RequisitionReturnService::writeOff(kLy, a); }, yesToAll(), {});
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, stockdocs::kRequisitionNotAuditedText.arg(kLy));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlysp where gl_djh=?"), {no}), 0);
}

TEST_F(ReturnServiceTest, AWrittenOffRestStaysClosedWhenAReturnIsCancelled)
{
    // 10 taken, 4 returned and audited, the other 6 written off, then the return cancelled.
    requisition({{QStringLiteral("G1"), 10, 5}});
    QString no = proposal();
    ASSERT_TRUE(stage(reqLine(), 4).isDone());
    ASSERT_TRUE(service.confirmStaged(no, today()).isDone());
    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    ASSERT_TRUE(audit(saved).isDone());
    ASSERT_TRUE(cmd::run([](const cmd::Answers& a) { return RequisitionReturnService::writeOff(kLy, a); }, yesToAll(), {}).isDone());
    // Cancelling the return takes its 4 back out of the returned quantity but leaves the 6 in
    // ly_qxsl alone.
    ASSERT_TRUE(cancel(saved).isDone());
    // Open again: 10 - 0 - 6 = 4, not 10.
    EXPECT_DOUBLE_EQ(RequisitionReturnService::openLine(reqLine()).open(), 4);
    EXPECT_EQ(offered(), QStringLiteral("LY24030210001 G1 10 0 4"));
    // 5 is within the 10 taken but above the 4 open, so the written-off part counts against the
    // editor's bound as well.
    EXPECT_EQ(stage(reqLine(), 5).message, stockdocs::kReturnAboveOpenText);
}

TEST_F(ReturnServiceTest, ARequisitionStaysAuditedWhileAnAuditedReturnNamesItsLines)
{
    requisition({{QStringLiteral("G1"), 10, 5}});
    QString no = proposal();
    ASSERT_TRUE(stage(reqLine(), 4).isDone());
    ASSERT_TRUE(service.confirmStaged(no, today()).isDone());
    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    // Pending, the return holds nothing back.
    ASSERT_TRUE(cancel(kLy).isDone());
    // Puts the requisition back to audited, so that the refusal below is about the audited return
    // alone.
    ASSERT_TRUE(audit(kLy).isDone());
    ASSERT_TRUE(audit(saved).isDone());

    // Audited, it does: refused with its number, and nothing changes.
    const QString before = snapshot();
    const cmd::Outcome o = cancel(kLy);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, QStringLiteral("单据：%1 的商品“G1”已由部门退回单 %2 退回，\r\n\r\n请先取消该退回单的审核！").arg(kLy, saved));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status(QStringLiteral("jxc_bmlyd"), QStringLiteral("ly_status"), kLy), QStringLiteral("1"));

    // The return cancelled first, the requisition follows.
    ASSERT_TRUE(cancel(saved).isDone());
    ASSERT_TRUE(cancel(kLy).isDone());
    // Both movements are undone, the 10 taken and the 4 brought back, which gives the receipt's 60
    // again.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 60);
}

TEST_F(ReturnServiceTest, PendingLinesChangeOnlyWhilePendingAndTheTotalFollows)
{
    requisition({{QStringLiteral("G1"), 6, 5}});
    QString no = proposal();
    ASSERT_TRUE(stage(reqLine(), 2).isDone());
    ASSERT_TRUE(service.confirmStaged(no, today()).isDone());
    QString saved;
    ASSERT_TRUE(save(no, &saved).isDone());
    const qint64 line = lineId(QStringLiteral("jxc_bmlysp"), saved);
    // An edit passes both ids: the requisition line that sets the bound and the return line being
    // changed, with the number of its document. The header follows at once, 3 x 5 = 15 negated,
    // without another save.
    ASSERT_TRUE(service.writeEditorLine({QStringLiteral("bmly_modi2"), reqLine(), line, saved, 3, 5, QStringLiteral("改")}).isDone());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_zje from jxc_bmlyd where gl_djh=?"), {saved}), -15);
    // More lines from the picker into the pending return, bounded with what it has.
    ASSERT_TRUE(stage(reqLine(), 4).isDone());
    // 4 alone would fit the 6 taken, but with the 3 already on the return it makes 7.
    EXPECT_EQ(service.confirmStagedInto(saved).status, cmd::Status::Refused);
    ASSERT_TRUE(audit(saved).isDone());
    // Lowering the quantity to 1 would be within the bound, so the refusal comes from the audited
    // status.
    EXPECT_EQ(service.writeEditorLine({QStringLiteral("bmly_modi2"), reqLine(), line, saved, 1, 5, {}}).status,
              cmd::Status::Refused);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ly_sl from jxc_bmlysp where id=?"), {line}), 3);
    // The pending list holds returns only.
    writeRequisition(QStringLiteral("LY24030510001"), today(), {{QStringLiteral("G1"), 1, 5}});
    // Status set directly to make the return pending again for the list; this does not go through
    // cancel().
    c().exec(QStringLiteral("update jxc_bmlyd set ly_status=0 where gl_djh=?"), {saved});
    EXPECT_EQ(pick(pending.listSql(), pending.listParams({}, {}), "gl_djh"), saved);
}

}  // namespace
}  // namespace jxc::test
