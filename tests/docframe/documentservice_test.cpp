// The draft document service driven with a kind of its own over the purchase return tables: the
// frame must not know which kind it serves. Clock pinned to 2024-03-05, operator "admin".

#include "support/posting/docfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/cellchange.h"
#include "docframe/documentservice.h"
#include "docframe/pendingservice.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace jxc;
using docframe::DocumentService;

namespace {

// The purchase return described as data, which is what the service works from. The header's sign
// of -1 makes a payable of 25 go into jxc_thd as -25, and the entry total leaves the discount
// goods out.
docframe::DocKind returnKind()
{
    docframe::DocKind k;
    k.type = &posting::docTypeInfo(posting::DocType::CT);
    k.entryKey = QStringLiteral("cgth");
    k.headerSign = -1;
    k.totalSkipsDiscountGoods = true;
    k.partnerRefusal = QStringLiteral("请选择供货商！");
    k.confirmPending = QStringLiteral("保存吗？");
    k.confirmAudit = QStringLiteral("保存并审核吗？");
    k.pendingLog = QStringLiteral("增加未审核退货单");
    // This list and the next are matched by position when staged rows are copied into lines: ts_dj
    // goes to th_dj, ts_sl to th_sl and so on. A column added to one needs its partner at the same
    // place in the other.
    k.stagedColumns = QStringLiteral("ts_dj,ts_sl,ts_zje,g_sn,a_name,t_ph,g_zhxs,ts_zsl,dw_name,g_sptm");
    k.lineColumnsFromStaged = QStringLiteral("th_dj,th_sl,th_zje,g_sn,a_name,t_ph,g_zhxs,th_zsl,dw_name,g_sptm");
    return k;
}

class FrameServiceTest : public test::DocTest {
protected:
    // The base set-up comes first because the goods are written through its connection. G1 and G2
    // both start with 100 in stock, so stock is not what stops a save here.
    void SetUp() override
    {
        DocTest::SetUp();
        csShdj = QStringLiteral("0");
        addGoods(QStringLiteral("G1"), 10.0, 100.0);
        addGoods(QStringLiteral("G2"), 4.0, 100.0);
    }
    // A draft line of `op` as the windows write it.
    void draft(const QString& no, const QString& goods, double qty, double price, const QString& op = QStringLiteral("admin"))
    {
        // A draft is just a line without a saved header under its number. The factor is fixed at
        // 1, so the total quantity equals the quantity, and the amount is the unrounded product.
        c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name,th_zsl,g_zhxs) values (?,?,?,?,?,?,?,1)"),
                 {no, goods, price, qty, qty * price, op, qty});
    }
    // A return another operator saved under `no` meanwhile.
    void savedByOther(const QString& no)
    {
        // The maker is taken from the global operator name, so it is switched for this one write
        // and put back. Left at "other", the service would take that operator's lines for its own.
        adminName = QStringLiteral("other");
        writePurchaseReturn(no, QStringLiteral("2024-03-05"), {{QStringLiteral("G2"), 1, 4}});
        adminName = QStringLiteral("admin");
    }
    QStringList draftsShown(const QString& no)
    {
        // Runs the SQL and parameters the service hands to the entry grid, so these tests see the
        // rows a window would show. A row reads as goods x quantity, for example G2x3.
        db::Query q(&c(), QStringLiteral("q"));
        q.open(service.draftSql(), service.draftParams(no));
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(QStringLiteral("g_sn")).asString() + QLatin1Char('x') + q.field(QStringLiteral("th_sl")).asString();
        return rows;
    }
    // Runs a save with its questions answered in advance from the list. The questions asked are
    // collected in asked if the caller wants them, and the final number comes back through saved.
    cmd::Outcome save(docframe::SaveInput in, QList<bool> answers, QString* saved = nullptr, QStringList* asked = nullptr)
    {
        return cmd::run([&](const cmd::Answers& a) { return service.save(in, a, saved); },
                        cmd::scriptedAnswerer(answers, asked), [](const QString&) {});
    }
    docframe::SaveInput input(const QString& no, double paid = 0)
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = QStringLiteral("2024-03-05");
        in.partnerText = QStringLiteral("供货商S1");
        in.partnerCode = QStringLiteral("S1");
        // The straight quote in the note is deliberate: the save stores it as a typographic one,
        // which SavingWritesTheHeaderWithTheKindsSignAndLogs checks.
        in.note = QStringLiteral("退'回");
        in.paid = paid;
        in.settlement = 1;
        return in;
    }
    // Built together with the fixture and so before SetUp has run. Constructing the service must
    // therefore not need the database.
    DocumentService service{returnKind()};
};

TEST_F(FrameServiceTest, ProposesTheNextNumberAfterTheSavedHeadersOfTheDay)
{
    // The number is the type's code, the date as yymmdd and a running number that starts at 10001.
    EXPECT_EQ(service.proposeNumber(QStringLiteral("2024-03-05")), QStringLiteral("CT24030510001"));
    // Drafts do not take a number: only saved headers do.
    draft(QStringLiteral("CT24030510001"), QStringLiteral("G1"), 1, 10);
    EXPECT_EQ(service.proposeNumber(QStringLiteral("2024-03-05")), QStringLiteral("CT24030510001"));
    writePurchaseReturn(QStringLiteral("CT24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 1, 10}});
    EXPECT_EQ(service.proposeNumber(QStringLiteral("2024-03-05")), QStringLiteral("CT24030510002"));
    // The running number belongs to the day: the return saved on the 5th does not push the 6th
    // beyond 10001.
    EXPECT_EQ(service.proposeNumber(QStringLiteral("2024-03-06")), QStringLiteral("CT24030610001"));
}

TEST_F(FrameServiceTest, DraftsOfTheOperatorAreShownAgainInEntryOrderAndNoOneElses)
{
    const QString no = QStringLiteral("CT24030510001");
    draft(no, QStringLiteral("G2"), 3, 4);
    draft(no, QStringLiteral("G1"), 5, 10, QStringLiteral("other"));
    draft(no, QStringLiteral("G1"), 2, 10);
    // G2 was entered first and so comes first. The line of the other operator between the two is
    // left out.
    EXPECT_EQ(draftsShown(no), (QStringList{QStringLiteral("G2x3"), QStringLiteral("G1x2")}));
    EXPECT_EQ(service.ownLineCount(no), 2);
    // 3 x 4 + 2 x 10: the other operator's 50 is not this operator's payable.
    EXPECT_DOUBLE_EQ(service.entryTotal(no), 32.0);
}

TEST_F(FrameServiceTest, TheEntryTotalLeavesTheDiscountGoodsOutAndRoundsWithOwnTotals)
{
    const QString no = QStringLiteral("CT24030510001");
    draft(no, QStringLiteral("G1"), 3, 3.3333);
    draft(no, posting::discountGoods(), 1, -5);
    // 3 x 3.3333 = 9.9999, without the -5 of the discount goods and without rounding. Once own
    // totals are switched on below, the same lines give 10.00.
    EXPECT_DOUBLE_EQ(service.entryTotal(no), 9.9999);
    test::usePostingSettings({2, 2, 1, true, false});
    EXPECT_DOUBLE_EQ(service.entryTotal(no), 10.0);
}

TEST_F(FrameServiceTest, SavingWritesTheHeaderWithTheKindsSignAndLogs)
{
    const QString no = QStringLiteral("CT24030510001");
    draft(no, QStringLiteral("G1"), 2, 12.5);
    QString saved;
    QStringList asked;
    ASSERT_TRUE(save(input(no, 20), {true}, &saved, &asked).isDone());
    EXPECT_EQ(asked, QStringList{QStringLiteral("保存吗？")});
    EXPECT_EQ(saved, no);
    // 2 x 12.5 = 25 payable and 20 paid, both stored with the kind's negative sign.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {no}), -25.0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select th_sfje from jxc_thd where gl_djh=?"), {no}), -20.0);
    // One string checks partner, status 0 for not audited, settlement, note and maker together.
    EXPECT_EQ(text(QStringLiteral("select ghs_sn||'/'||th_status||'/'||th_jsfs||'/'||th_note||'/'||a_name from jxc_thd where gl_djh=?"),
                   {no}),
              QStringLiteral("S1/0/1/退\u2018回/admin"));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加未审核退货单CT24030510001，共1种商品"));
    // The saved header now holds 10001, so the next entry is offered 10002.
    EXPECT_EQ(service.proposeNumber(QStringLiteral("2024-03-05")), QStringLiteral("CT24030510002"));
}

TEST_F(FrameServiceTest, TheSaveRefusesOrIsDeclinedWithoutWritingAnything)
{
    const QString no = QStringLiteral("CT24030510001");
    // No draft exists yet, so the missing lines are reported before anything else can be refused.
    EXPECT_EQ(save(input(no), {true}).message, docframe::kNoLinesText);
    draft(no, QStringLiteral("G1"), 1, 10);
    docframe::SaveInput cleared = input(no);
    cleared.partnerText = QStringLiteral("  ");  // the code of the earlier choice is still there
    EXPECT_EQ(save(cleared, {true}).message, QStringLiteral("请选择供货商！"));
    // This input is complete and only the answer is no, which gives Declined and not a refusal.
    // After all three attempts there is still no header and the draft is in place.
    EXPECT_EQ(save(input(no), {false}).status, cmd::Status::Declined);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {no}), 1);
}

// A kind settled by the amount paid (the receipt's tables here): with settlement 0 the save books
// the difference to the lines' 30 (G1 2 x 12.5, G2 1 x 5) on the discount goods' line (mode "1")
// or spreads it over the lines, the header then payable what was paid (mode "0"). On account, paid
// in full, or a kind not settled so, the lines and the header keep the lines' total.
struct SettledCase {
    // One way of settling a receipt and what must be stored for it. linesTotal leaves out the
    // discount goods' line, whose presence discountLine tells separately.
    const char* name;
    bool settledByPaid;
    int settlement;
    const char* mode;
    double paid;
    double headerPayable;
    double linesTotal;
    bool discountLine;
};

class FrameServiceSettledByPaid : public test::DocTest, public testing::WithParamInterface<SettledCase> {};

TEST_P(FrameServiceSettledByPaid, BalancesPaidAgainstPayableOnlyWhereTheKindSettlesSo)
{
    const SettledCase& k = GetParam();
    docframe::DocKind kind;
    kind.type = &posting::docTypeInfo(posting::DocType::CJ);
    kind.entryKey = QStringLiteral("cgjh");
    kind.partnerRefusal = QStringLiteral("请选择供货商！");
    kind.confirmPending = QStringLiteral("保存吗？");
    kind.pendingLog = QStringLiteral("增加未审核进货单");
    kind.settledByPaid = k.settledByPaid;
    DocumentService service{kind};
    csShdj = QStringLiteral("0");
    // The mode is set in every case, also where it must have no effect, so that a kind not settled
    // by the amount paid is seen to ignore it.
    csXsjgts = QString::fromLatin1(k.mode);
    addGoods(QStringLiteral("G1"), 10.0, 100.0);
    addGoods(QStringLiteral("G2"), 4.0, 100.0);
    const QString no = QStringLiteral("CJ24030510001");
    // The lines come to 2 x 12.5 + 1 x 5 = 30, the total that the amounts paid in the cases are
    // measured against.
    for (const auto& [goods, qty, price] : {std::tuple{"G1", 2.0, 12.5}, std::tuple{"G2", 1.0, 5.0}})
        c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs) values (?,?,?,?,?,?,?,1)"),
                 {no, QString::fromLatin1(goods), price, qty, qty * price, adminName, qty});
    docframe::SaveInput in;
    in.number = no;
    in.date = QStringLiteral("2024-03-05");
    in.partnerText = QStringLiteral("供货商S1");
    in.partnerCode = QStringLiteral("S1");
    in.paid = k.paid;
    in.settlement = k.settlement;
    ASSERT_TRUE(cmd::run([&](const cmd::Answers& a) { return service.save(in, a); }, cmd::scriptedAnswerer({true}),
                         [](const QString&) {})
                    .isDone());
    // This kind sets no header sign, and its payable is stored as a positive amount, unlike that
    // of the return above.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {no}), k.headerPayable);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_sfje from jxc_jhd where gl_djh=?"), {no}), k.paid);
    // Without the discount goods the sum shows whether the lines themselves were changed: 27 when
    // the difference was spread over them, 30 otherwise.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=? and g_sn<>?"), {no, posting::discountGoods()}),
                     k.linesTotal);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where g_sn='00000000'")), k.discountLine ? 1 : 0);
}

// Paying 27 of 30 leaves 3 to settle. Mode "1" keeps payable and lines at 30 and adds the discount
// line, while mode "0" brings both down to 27. The last two cases repeat the 27 under both modes
// for a kind that does not settle this way, and nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServiceSettledByPaid,
    testing::Values(SettledCase{"DifferenceOnTheDiscountLine", true, 0, "1", 27, 30, 30, true},
                    SettledCase{"DifferenceSpreadOverTheLines", true, 0, "0", 27, 27, 27, false},
                    SettledCase{"OnAccount", true, 1, "0", 27, 30, 30, false},
                    SettledCase{"PaidInFull", true, 0, "1", 30, 30, 30, false},
                    SettledCase{"KindNotSettledByPaid", false, 0, "0", 27, 30, 30, false},
                    SettledCase{"KindNotSettledByPaidNoDiscountLine", false, 0, "1", 27, 30, 30, false}),
    [](const testing::TestParamInfo<SettledCase>& i) { return std::string(i.param.name); });

// The supplier, customer or department chosen in an open window, deleted on another workstation
// before the save (it had no document then): the save is refused naming it, nothing is written and
// the draft stays. A header under it would name nobody, in no pending list, neither auditable nor
// deletable.
struct GonePartnerCase {
    // A partner that disappears: the table and column to delete it from, its code, the name the
    // window still shows, and the words the refusal must contain.
    const char* name;
    posting::DocType type;
    const char* partnerTable;
    const char* partnerColumn;
    const char* code;
    const char* shown;
    const char* says;
};
void PrintTo(const GonePartnerCase& k, std::ostream* os) { *os << k.name; }

class FrameServicePartnerGone : public test::DocTest, public testing::WithParamInterface<GonePartnerCase> {};

TEST_P(FrameServicePartnerGone, TheSaveIsRefusedAndNothingIsWritten)
{
    const GonePartnerCase& k = GetParam();
    const posting::DocTypeInfo& t = posting::docTypeInfo(k.type);
    // The kind is put together from the type's column information alone, so one test body serves
    // suppliers, customers and departments.
    docframe::DocKind kind;
    kind.type = &t;
    kind.partnerRefusal = QStringLiteral("请选择！");
    kind.confirmPending = QStringLiteral("保存吗？");
    kind.pendingLog = QStringLiteral("增加未审核单据");
    DocumentService service{kind};
    csShdj = QStringLiteral("0");
    addGoods(QStringLiteral("G1"), 10.0, 100.0);
    const QString no = QString::fromLatin1(t.code) + QStringLiteral("24030510001");
    // The line's column names come from the kind, because each type has its own table and prefix.
    // The values stand in the same order: quantity and total quantity 2, price 10, amount 20, then
    // the owner.
    c().exec(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,%3,%4,%5,%6,g_zhxs) values (?,'G1',2,2,10,20,?,1)")
                 .arg(kind.lines(), kind.lineQty(), kind.lineTotalQty(), kind.linePrice(), kind.lineAmount(),
                      posting::col(t.l.owner)),
             {no, adminName});
    // The partner goes only after the draft exists, while the input below still carries its code
    // and name as an open window would.
    c().exec(QStringLiteral("delete from %1 where %2=?").arg(QLatin1String(k.partnerTable), QLatin1String(k.partnerColumn)),
             {QString::fromLatin1(k.code)});
    docframe::SaveInput in;
    in.number = no;
    in.date = QStringLiteral("2024-03-05");
    in.partnerText = QString::fromUtf8(k.shown);
    in.partnerCode = QString::fromLatin1(k.code);
    in.settlement = 1;
    QStringList asked;
    // The scripted answer is yes, so if the service asked before checking the partner, the save
    // would go on and asked would not be empty.
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers& a) { return service.save(in, a); }, cmd::scriptedAnswerer({true}, &asked), [](const QString&) {});
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_TRUE(o.message.contains(QString::fromUtf8(k.says))) << o.message.toStdString();
    EXPECT_TRUE(asked.isEmpty());  // refused before the save's question
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(kind.header())), 0);
    // The draft must survive the refusal, so that it can be saved once another partner is chosen.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(kind.lines()), {no}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), 0);
}

// Requisitions and productions both take their partner from jxc_dept but use different
// departments, so each deletes its own row.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServicePartnerGone,
    testing::Values(GonePartnerCase{"Supplier", posting::DocType::CJ, "jxc_ghsxx", "ghs_sn", "S1", "供货商S1", "供货商“供货商S1”已被删除"},
                    GonePartnerCase{"Customer", posting::DocType::XS, "jxc_khxx", "kh_sn", "K1", "客户K1", "客户“客户K1”已被删除"},
                    GonePartnerCase{"RequisitionsDepartment", posting::DocType::LY, "jxc_dept", "de_sn", "100002", "生产部",
                                    "部门“生产部”已被删除"},
                    GonePartnerCase{"ProductionsDepartment", posting::DocType::SC, "jxc_dept", "de_sn", "100003", "设备部",
                                    "部门“设备部”已被删除"}),
    [](const testing::TestParamInfo<GonePartnerCase>& i) { return std::string(i.param.name); });

// A draft whose amount the books cannot hold (1e300 x 1e300 is infinite) is not saved: the header
// the save wrote in its transaction is rolled back with it, and the draft stays to be corrected.
TEST_F(FrameServiceTest, TheSaveRefusesADraftTheBooksCannotHold)
{
    const QString no = QStringLiteral("CT24030510001");
    // Quantity and price are finite by themselves. Only their product overflows to infinity, and
    // it is stored as the line's amount.
    draft(no, QStringLiteral("G1"), 1e300, 1e300);
    // The question is answered with yes, so the refusal comes from the check of the figures and
    // not from the operator.
    const cmd::Outcome o = save(input(no), {true});
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, QStringLiteral("单据：CT24030510001 中有超出范围的数量或金额，不能保存！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {no}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), 0);
}

TEST_F(FrameServiceTest, AnotherOperatorsLinesUnderTheNumberMoveOnlyOwnDrafts)
{
    const QString no = QStringLiteral("CT24030510001");
    draft(no, QStringLiteral("G2"), 1, 4, QStringLiteral("other"));
    draft(no, QStringLiteral("G1"), 2, 10);
    // This number has no saved header, only a draft of the other operator. It still counts as
    // taken when a free number is looked for.
    draft(QStringLiteral("CT24030510002"), QStringLiteral("G2"), 7, 4, QStringLiteral("other"));
    draft(no, QStringLiteral("G1"), 1, 10);
    QString saved;
    ASSERT_TRUE(save(input(no), {true}, &saved).isDone());
    // Other's lines hold 10001 and 10002: the first number free in both tables is 10003.
    EXPECT_EQ(saved, QStringLiteral("CT24030510003"));
    // Both own lines have moved together, although a line of the other operator was entered before
    // them and another between them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=? and a_name='admin'"), {saved}), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=? and a_name='other'"), {no}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh='CT24030510002' and a_name='other'")), 1);
    // The payable is the operator's lines under the final number: 2 x 10 + 1 x 10.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {saved}), -30.0);
}

TEST_F(FrameServiceTest, TheOperatorsLinesUnderAnotherOperatorsSavedNumberSaveUnderANumberOfTheirOwn)
{
    // Another operator saved the number the entry showed while the operator's drafts were under
    // it (what the pending tab writes into a document carries the document's maker, so these are
    // the operator's drafts): they are shown, counted and saved apart, all together.
    const QString no = QStringLiteral("CT24030510001");
    // One own line is written before the other operator saves and one after. Both must be treated
    // alike, so the order of the ids cannot be what tells drafts from saved lines.
    draft(no, QStringLiteral("G1"), 2, 10);
    savedByOther(no);
    draft(no, QStringLiteral("G1"), 1, 10);
    // The other operator's lines and header are kept as text, ids included, and compared after the
    // save to show that none of them was renumbered or rewritten.
    const QString theirs = rows(QStringLiteral("select id||gl_djh||a_name||th_sl from jxc_thsp where a_name='other' order by id"));
    const QString theirHeader = rows(QStringLiteral("select id||gl_djh||a_name||th_yfje from jxc_thd order by id"));
    EXPECT_EQ(draftsShown(no), (QStringList{QStringLiteral("G1x2"), QStringLiteral("G1x1")}));
    EXPECT_EQ(service.ownLineCount(no), 2);
    EXPECT_DOUBLE_EQ(service.entryTotal(no), 30.0);
    QString saved;
    ASSERT_TRUE(save(input(no), {true}, &saved).isDone());
    EXPECT_EQ(saved, QStringLiteral("CT24030510002"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=? and a_name='admin'"), {saved}), 2);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {saved}), -30.0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=? and a_name<>'other'"), {no}), 0);
    EXPECT_EQ(rows(QStringLiteral("select id||gl_djh||a_name||th_sl from jxc_thsp where a_name='other' order by id")), theirs);
    // The number is needed in the where clause now, because the save has added a second header
    // under 10002.
    EXPECT_EQ(rows(QStringLiteral("select id||gl_djh||a_name||th_yfje from jxc_thd where gl_djh=? order by id"), {no}), theirHeader);
}

TEST_F(FrameServiceTest, LinesPostedWithAnAuditedDocumentAreNeverTheOperatorsDrafts)
{
    // The earlier program posted every line under a number, whoever entered it.
    const QString no = QStringLiteral("CT24030510001");
    savedByOther(no);
    // The audit is what makes the difference to the test before: there, own lines under another
    // operator's saved number were still drafts. Here they are treated as part of the posted
    // document.
    ASSERT_TRUE(audit(no).isDone());
    draft(no, QStringLiteral("G1"), 2, 10);
    // Taken after the own line was added, so that line is covered as well: none of the calls below
    // may move or delete it.
    const QString before = snapshot();
    EXPECT_TRUE(draftsShown(no).isEmpty());
    EXPECT_EQ(service.ownLineCount(no), 0);
    EXPECT_DOUBLE_EQ(service.entryTotal(no), 0.0);
    QStringList asked;
    EXPECT_EQ(save(input(no), {true}, nullptr, &asked).message, docframe::kNoLinesText);
    EXPECT_TRUE(asked.isEmpty());
    // Redrawing, deleting the drafts or a line by its id leave the document whole.
    EXPECT_EQ(service.redrawForDate(no, QStringLiteral("2024-03-05")), QStringLiteral("CT24030510002"));
    service.deleteOwnDrafts(no);
    service.deleteOwnLinesOfGoods(no, QStringLiteral("G1"));
    EXPECT_FALSE(service.deleteLine(lineId(QStringLiteral("jxc_thsp"), no, 1)).isDone());
    EXPECT_EQ(snapshot(), before);
    // The other operator's line and the one entered as admin are both still under the number.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {no}), 2);
}

TEST_F(FrameServiceTest, ALineAddOnAnotherOperatorsNumberTakesTheOwnDraftsAlong)
{
    QString no = QStringLiteral("CT24030510001");
    draft(no, QStringLiteral("G1"), 1, 10);
    draft(no, QStringLiteral("G2"), 1, 4, QStringLiteral("other"));
    // addLines settles the number first and hands it to the callback, which must write under that
    // number and not under the one shown before. Here the other operator's line on 10001 makes it
    // 10002, and the own G1 draft moves there before G2 is added.
    ASSERT_TRUE(service
                    .addLines(no, QStringLiteral("2024-03-05"),
                              [&](const QString& n) {
                                  draft(n, QStringLiteral("G2"), 2, 4);
                                  return cmd::Outcome::done();
                              })
                    .isDone());
    EXPECT_EQ(no, QStringLiteral("CT24030510002"));
    EXPECT_EQ(draftsShown(no), (QStringList{QStringLiteral("G1x1"), QStringLiteral("G2x2")}));
    // A write that fails rolls the move back too.
    QString again = QStringLiteral("CT24030510001");
    draft(again, QStringLiteral("G1"), 9, 1);
    EXPECT_THROW(service.addLines(again, QStringLiteral("2024-03-05"),
                                  [](const QString&) -> cmd::Outcome { throw db::DbError(QStringLiteral("injected")); }),
                 db::DbError);
    // The number is passed by reference, so it must keep its old value when the callback throws.
    // Otherwise the window would show a number that the rolled-back drafts do not have.
    EXPECT_EQ(again, QStringLiteral("CT24030510001"));
    EXPECT_EQ(draftsShown(again), QStringList{QStringLiteral("G1x9")});
}

TEST_F(FrameServiceTest, ANewDateRedrawsTheNumberWithTheDrafts)
{
    const QString no = QStringLiteral("CT24030510001");
    draft(no, QStringLiteral("G1"), 1, 10);
    draft(no, QStringLiteral("G2"), 1, 4, QStringLiteral("other"));
    // The first number of the new day is already taken by a saved return, so the redraw has to
    // arrive at 10002.
    writePurchaseReturn(QStringLiteral("CT24030710001"), QStringLiteral("2024-03-07"), {{QStringLiteral("G2"), 1, 4}});
    const QString fresh = service.redrawForDate(no, QStringLiteral("2024-03-07"));
    EXPECT_EQ(fresh, QStringLiteral("CT24030710002"));
    EXPECT_EQ(draftsShown(fresh), QStringList{QStringLiteral("G1x1")});
    // What remains under the old number is the other operator's line.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {no}), 1);
}

TEST_F(FrameServiceTest, ClosingWithoutSavingDeletesOnlyTheOperatorsDrafts)
{
    const QString no = QStringLiteral("CT24030510001");
    draft(no, QStringLiteral("G1"), 1, 10);
    draft(no, QStringLiteral("G2"), 1, 4, QStringLiteral("other"));
    // A draft of the same operator under another number. Closing the first entry must not touch
    // it, so one admin line is left below.
    draft(QStringLiteral("CT24030510002"), QStringLiteral("G2"), 1, 4);
    ASSERT_TRUE(service.deleteOwnDrafts(no).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where a_name='admin'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where a_name='other'")), 1);
}

TEST_F(FrameServiceTest, AFailingSaveRollsBackTheRenumberingAndTheHeader)
{
    const QString no = QStringLiteral("CT24030510001");
    draft(no, QStringLiteral("G2"), 1, 4, QStringLiteral("other"));
    draft(no, QStringLiteral("G1"), 2, 10);
    const QString before = snapshot();
    const qint64 logs = count(QStringLiteral("select count(*) from jxc_log"));
    // The save is broken at two points, the header insert and the log insert. In both cases the
    // own draft must be back under 10001, although the other operator's line there forces a new
    // number during the save.
    for (const QString& failing : {QStringLiteral("insert into jxc_thd"), QStringLiteral("insert into jxc_log")}) {
        failAt(failing, 1);
        EXPECT_THROW(save(input(no), {true}), db::DbError) << failing.toStdString();
        // The injected failure is removed before the checks and before the next round sets its
        // own.
        clearFailure();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=? and a_name='admin'"), {no}), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), logs);
    }
}

TEST_F(FrameServiceTest, StagedRowsBecomeLinesInStagingOrderUnderTheResolvedNumber)
{
    QString no = QStringLiteral("CT24030510001");
    // This line makes the shown number unusable, so the confirmation has to draw 10002 before it
    // copies the rows.
    draft(no, QStringLiteral("G1"), 1, 10, QStringLiteral("other"));
    // The third staged row has no goods code. It must not become a line, yet it is cleared from
    // the staging table with the others.
    for (const auto& [goods, qty] : {std::pair{QStringLiteral("G2"), 3.0}, {QStringLiteral("G1"), 1.0}, {QString(), 9.0}})
        c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,g_zhxs,ts_zsl) values (?,2,?,?,1,?,1,?)"),
                 {goods, qty, 2 * qty, adminName, qty});
    c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,g_zhxs,ts_zsl) values ('G2',1,1,1,1,'other',1,1)"));
    EXPECT_TRUE(service.isDuplicate(QStringLiteral("G2"), no));  // staged
    EXPECT_TRUE(service.isDuplicate(QStringLiteral("G1"), no));  // on the document (any operator's line)
    ASSERT_TRUE(service.confirmStaged(no, QStringLiteral("2024-03-05")).isDone());
    EXPECT_EQ(no, QStringLiteral("CT24030510002"));
    // G2 was staged first and stays first, so the rows are not sorted by goods code.
    EXPECT_EQ(draftsShown(no), (QStringList{QStringLiteral("G2x3"), QStringLiteral("G1x1")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf where a_name='admin'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf where a_name='other'")), 1);
}

// A line editor's confirm by its mode: which row it writes, in which columns (a kind's own column
// under its staged and its line name, a new row's own only on a new row), and that a refusal of
// its fill writes nothing. Every target has a row of another operator beside it that must stay.
struct EditorCase {
    // The mode an editor was opened with, and the full contents of both tables after its confirm.
    // Comparing every row also catches a write to the wrong one.
    const char* mode;
    const char* staged;  // jxc_tempspxf afterwards: a_name dj sl zje ph zsl zhxs dw tm dzl note tmbz
    const char* lines;   // jxc_thsp afterwards: gl_djh a_name dj sl zje ph zsl zhxs dw tm djh2 tmbz
};

class LineEditorTest : public FrameServiceTest, public ::testing::WithParamInterface<EditorCase> {
protected:
    // Rows are joined with commas and columns with colons, so an empty column shows as nothing
    // between two colons. The expected texts depend on this column order.
    QString staged() { return rows(QStringLiteral("select a_name,ts_dj,ts_sl,ts_zje,t_ph,ts_zsl,g_zhxs,dw_name,g_sptm,ts_dzl,"
                                                  "ts_note,g_tmbz from jxc_tempspxf order by id")); }
    QString lineRows() { return rows(QStringLiteral("select gl_djh,a_name,th_dj,th_sl,th_zje,t_ph,th_zsl,g_zhxs,dw_name,g_sptm,"
                                                    "gl_djh2,g_tmbz from jxc_thsp order by id")); }
};

TEST_P(LineEditorTest, WritesTheTargetRowInTheKindsColumnsOrNothing)
{
    for (const QString& op : {QStringLiteral("admin"), QStringLiteral("other")})
        c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,g_zhxs,ts_zsl,t_ph,dw_name,g_sptm) "
                                "values ('G1',1,1,1,1,?,1,1,'','','')"),
                 {op});
    c().exec(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name,th_zsl,g_zhxs,t_ph,dw_name,g_sptm) "
                            "values ('CT24030510001','G1',1,1,1,'admin',1,1,'','',''),('CT24030510001','G1',1,1,1,'other',1,1,'','','')"));
    adminName = QStringLiteral("other");
    // A document saved by the other operator, whose number the row below carries. Pending modes
    // must change its line, while a new entry must move away from it.
    writePurchaseReturn(QStringLiteral("CT24030510002"), QStringLiteral("2024-03-05"), {{QStringLiteral("G2"), 1, 4}});
    adminName = QStringLiteral("admin");
    const QString stagedBefore = staged();
    const QString linesBefore = lineRows();

    const docframe::EditorTarget target = docframe::editorTarget(QString::fromLatin1(GetParam().mode));
    docframe::EditorRow row;
    row.target = target;
    row.number = QStringLiteral("CT24030510002");
    row.date = QStringLiteral("2024-03-05");
    row.goods = QStringLiteral("G2");
    // Picks the id by target: the own staged row, the one line of the saved document, or the own
    // line under 10001. The modes that make a new row get an id too and must leave the row it
    // names alone.
    row.id = text(target == docframe::EditorTarget::Staged ? QStringLiteral("select min(id) from jxc_tempspxf")
                  : target == docframe::EditorTarget::Pending ? QStringLiteral("select id from jxc_thsp where gl_djh='CT24030510002'")
                                                              : QStringLiteral("select min(id) from jxc_thsp"))
                 .toLongLong();
    // The pending service holds a pointer to the kind inside the fixture's service, so that
    // service has to outlive it.
    docframe::PendingKind pk{&service.kind(), QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_"), {}, QStringLiteral("删除："), {}};
    docframe::PendingService pending(pk);

    // Refuses from within the fill. The row is already addressed by then, so both tables are
    // compared with their earlier text to show that nothing was left behind.
    const auto refuse = [](docframe::EditorRow&) { return cmd::Outcome::refused(QStringLiteral("不行")); };
    EXPECT_FALSE(service.writeEditorRow(row, pending, refuse).isDone());
    EXPECT_EQ(row.number, QStringLiteral("CT24030510002"));  // a number drawn for nothing is not handed back
    EXPECT_EQ(staged(), stagedBefore);
    EXPECT_EQ(lineRows(), linesBefore);

    // The fill settles the values inside the transaction.
    const auto fill = [](docframe::EditorRow& r) {
        // The figures agree with one another: 2.5 x 4 = 10 for the amount and 4 x factor 2 = 8 for
        // the total quantity.
        r.price = 2.5;
        r.qty = 4;
        r.amount = 10;
        r.totalQty = 8;
        r.factor = 2;
        r.note = QStringLiteral("说明");
        r.unit = QStringLiteral("盒");
        r.barcode = QStringLiteral("69");
        // A kind's own column is given as staged name, line name and value. The same text
        // therefore lands in ts_note of a staged row or in gl_djh2 of a line, depending on the
        // target.
        r.columns = {{QStringLiteral("ts_note"), QStringLiteral("gl_djh2"), QStringLiteral("甲")}};
        // These columns are written on insert only. That is why the last field is filled in the
        // expected texts for _add and _new and stays empty for the modes that change a row.
        r.newColumns = {{QStringLiteral("g_tmbz"), QStringLiteral("g_tmbz"), QStringLiteral("新")}};
        return cmd::Outcome::done();
    };
    ASSERT_TRUE(service.writeEditorRow(row, pending, fill).isDone());
    EXPECT_EQ(staged().toStdString(), GetParam().staged);
    EXPECT_EQ(lineRows().toStdString(), GetParam().lines);
    if (target == docframe::EditorTarget::NewEntry) {
        // 10001 holds a line of the other operator and 10002 their saved document, so the first
        // free number is 10003.
        EXPECT_EQ(row.number, QStringLiteral("CT24030510003"));
    }
    if (target == docframe::EditorTarget::Pending) {  // the header follows its lines
        // The line's amount of 10 appears in the header with the kind's sign, replacing the
        // earlier payable of the document.
        EXPECT_EQ(text(QStringLiteral("select th_yfje from jxc_thd where gl_djh='CT24030510002'")).toDouble(), -10);
    }
}

// The bare mode changes the own line under 10001 although the row carries 10002, so an existing
// line is found by its id and not by the number. _modi2 and _modish both write the saved
// document's line and end in the same contents.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEditorTest,
    ::testing::Values(
        EditorCase{"cgth_add", "admin:1:1:1::1:1:::1::,other:1:1:1::1:1:::1::,admin:2.5:4:10:说明:8:2:盒:69:1:甲:新",
                   "CT24030510001:admin:1:1:1::1:1::::,CT24030510001:other:1:1:1::1:1::::,CT24030510002:other:4:1:4::1:1::::"},
        EditorCase{"cgth_modi", "admin:2.5:4:10:说明:8:2:盒:69:1:甲:,other:1:1:1::1:1:::1::",
                   "CT24030510001:admin:1:1:1::1:1::::,CT24030510001:other:1:1:1::1:1::::,CT24030510002:other:4:1:4::1:1::::"},
        EditorCase{"cgth_modi2", "admin:1:1:1::1:1:::1::,other:1:1:1::1:1:::1::",
                   "CT24030510001:admin:1:1:1::1:1::::,CT24030510001:other:1:1:1::1:1::::,"
                   "CT24030510002:other:2.5:4:10:说明:8:2:盒:69:甲:"},
        EditorCase{"cgth_modish", "admin:1:1:1::1:1:::1::,other:1:1:1::1:1:::1::",
                   "CT24030510001:admin:1:1:1::1:1::::,CT24030510001:other:1:1:1::1:1::::,"
                   "CT24030510002:other:2.5:4:10:说明:8:2:盒:69:甲:"},
        EditorCase{"cgth", "admin:1:1:1::1:1:::1::,other:1:1:1::1:1:::1::",
                   "CT24030510001:admin:2.5:4:10:说明:8:2:盒:69:甲:,CT24030510001:other:1:1:1::1:1::::,"
                   "CT24030510002:other:4:1:4::1:1::::"},
        // A new entry line: the number another operator's document holds is drawn again.
        EditorCase{"cgth_new", "admin:1:1:1::1:1:::1::,other:1:1:1::1:1:::1::",
                   "CT24030510001:admin:1:1:1::1:1::::,CT24030510001:other:1:1:1::1:1::::,CT24030510002:other:4:1:4::1:1::::,"
                   "CT24030510003:admin:2.5:4:10:说明:8:2:盒:69:甲:新"}));

// An editor's confirmation becomes the row's keys and quantities once its start checks pass; a
// refused one leaves the row as it was.
TEST_F(FrameServiceTest, AnEditorsConfirmationStartsTheRowInItsUnit)
{
    csFzdw = QStringLiteral("1");
    // The box has its own factor and barcode. The started row must take both from this unit and
    // not from the goods.
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('G2','箱',6,'BOX2')"));
    docframe::EditorInput in;
    in.mode = QStringLiteral("cgth_modish");
    in.goods = QStringLiteral("G2");
    in.id = 7;
    in.number = QStringLiteral("CT24030510002");
    in.date = QStringLiteral("2024-03-05");
    in.qty = 2.5;
    in.unit = QStringLiteral("箱");

    docframe::EditorRow row;
    ASSERT_TRUE(docframe::editorRowStart(in, QStringLiteral("数量不对"), &row).isDone());
    // The target comes from the mode's suffix alone: _modish means a line of a pending document.
    EXPECT_EQ(row.target, docframe::EditorTarget::Pending);
    EXPECT_EQ(row.id, 7);
    EXPECT_EQ(row.number, in.number);
    EXPECT_EQ(row.date, in.date);
    EXPECT_EQ(row.goods, in.goods);
    EXPECT_EQ(row.unit, in.unit);
    EXPECT_EQ(row.barcode, QStringLiteral("BOX2"));
    EXPECT_DOUBLE_EQ(row.qty, 2.5);
    EXPECT_DOUBLE_EQ(row.factor, 6);
    EXPECT_DOUBLE_EQ(row.totalQty, 15);  // 2.5 boxes of 6

    in.qty = 0;
    // A fresh row, because the first one is already filled. Its target, empty goods and zero
    // quantity below are what a row has before anything is started.
    docframe::EditorRow refused;
    const cmd::Outcome o = docframe::editorRowStart(in, QStringLiteral("数量不对"), &refused);
    EXPECT_EQ(o.message, QStringLiteral("数量不对"));
    EXPECT_EQ(refused.target, docframe::EditorTarget::Entry);
    EXPECT_TRUE(refused.goods.isEmpty());
    EXPECT_DOUBLE_EQ(refused.qty, 0);
}

// A typed cell of a staged row that keeps costs and a rate: 2 boxes of 6 at 7.50, rate 0.9, cost 5
// a box. Another operator's row beside it stays as it is.
struct CellCase {
    // One typed value for one cell, with the row expected afterwards as price, quantity, rate,
    // amount, total quantity and total cost. The message is empty unless the value had to be
    // replaced.
    const char* name;
    docframe::GoodsCell cell;
    const char* typed;
    const char* row;  // dj:sl:dzl:zje:zsl:zcb afterwards
    const char* message;
};

class GoodsCellTest : public FrameServiceTest, public ::testing::WithParamInterface<CellCase> {
protected:
    // Tells changeGoodsCell which table it works on and what the columns are called there. An
    // empty name means that the table has no such column, as in the line variant further down.
    static constexpr docframe::GoodsCellColumns kStaged{"jxc_tempspxf", "ts_dj",  "ts_sl",  "ts_zsl", "ts_zje",
                                                        "ts_dzl",       "ts_cbj", "ts_zcb", true};
};

TEST_P(GoodsCellTest, ChangesTheOperatorsRowAndItsAmountQuantitiesAndCost)
{
    csFzdw = QStringLiteral("1");
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('G2','箱',6,'BOX2')"));
    // Both rows start alike: 7.5 x 2 x 0.9 = 13.5 as the amount, 2 boxes of 6 = 12 units, and 2 x
    // 5 = 10 as the cost.
    for (const QString& op : {QStringLiteral("admin"), QStringLiteral("other")})
        c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,ts_zsl,ts_cbj,ts_zcb,a_name,dw_name) "
                                "values ('G2',7.5,2,0.9,13.5,12,5,10,?,'箱')"),
                 {op});
    const auto row = [&](const QString& op) {
        return rows(QStringLiteral("select ts_dj,ts_sl,ts_dzl,ts_zje,ts_zsl,ts_zcb from jxc_tempspxf where a_name=?"), {op});
    };
    const qint64 own = text(QStringLiteral("select id from jxc_tempspxf where a_name='admin'")).toLongLong();
    const qint64 others = text(QStringLiteral("select id from jxc_tempspxf where a_name='other'")).toLongLong();
    const docframe::RateFloor floor{0.8, QStringLiteral("太低")};

    // The other operator's row is tried first with the same input. The answer is Nothing and not a
    // refusal, and the last check shows that the row kept its values.
    EXPECT_EQ(docframe::changeGoodsCell(kStaged, others, GetParam().cell, QString::fromUtf8(GetParam().typed), floor).status,
              cmd::Status::Nothing);
    const cmd::Outcome o = docframe::changeGoodsCell(kStaged, own, GetParam().cell, QString::fromUtf8(GetParam().typed), floor);
    // A value that is corrected still counts as done: a rate below the floor is written as 1, and
    // the message tells the operator about it.
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(row(QStringLiteral("admin")), QString::fromUtf8(GetParam().row));
    EXPECT_EQ(row(QStringLiteral("other")), QStringLiteral("7.5:2:0.9:13.5:12:10"));
}

// Input that makes no sense is replaced and not refused. A negative price becomes 0 and takes the
// amount with it. A quantity that is no number becomes 1, giving 7.5 x 1 x 0.9 = 6.75, 6 units and
// a cost of 5. A rate of 0.5 under the floor of 0.8 becomes 1, not 0.8, so the amount is 7.5 x 2 =
// 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsCellTest,
    ::testing::Values(CellCase{"Price", docframe::GoodsCell::Price, "8", "8:2:0.9:14.4:12:10", ""},  // 8 x 2 x 0.9
                      CellCase{"NegativePrice", docframe::GoodsCell::Price, "-3", "0:2:0.9:0:12:10", ""},
                      // 7.5 x 3 x 0.9; 3 boxes are 18 units and cost 15
                      CellCase{"Qty", docframe::GoodsCell::Qty, "3", "7.5:3:0.9:20.25:18:15", ""},
                      CellCase{"TextQty", docframe::GoodsCell::Qty, "x", "7.5:1:0.9:6.75:6:5", ""},
                      CellCase{"Rate", docframe::GoodsCell::Rate, "0.85", "7.5:2:0.85:12.75:12:10", ""},
                      CellCase{"RateBelowTheFloor", docframe::GoodsCell::Rate, "0.5", "7.5:2:1:15:12:10", "太低"}),
    [](const auto& info) { return std::string(info.param.name); });

// A row without a rate column takes no rate, and a row without costs keeps none.
TEST_F(FrameServiceTest, AGoodsRowWithoutRateOrCostChangesOnlyItsOwnColumns)
{
    draft(QStringLiteral("CT24030510001"), QStringLiteral("G1"), 2, 3);
    const qint64 id = text(QStringLiteral("select id from jxc_thsp")).toLongLong();
    // The three empty names stand for rate, unit cost and total cost, which this table is treated
    // as not having.
    constexpr docframe::GoodsCellColumns kLine{"jxc_thsp", "th_dj", "th_sl", "th_zsl", "th_zje", "", "", "", false};
    EXPECT_EQ(docframe::changeGoodsCell(kLine, id, docframe::GoodsCell::Rate, QStringLiteral("0.5")).status, cmd::Status::Nothing);
    ASSERT_TRUE(docframe::changeGoodsCell(kLine, id, docframe::GoodsCell::Qty, QStringLiteral("4")).isDone());
    // The price of 3 stays, the quantity becomes 4 and the amount 3 x 4 = 12. With a factor of 1
    // the total quantity is 4 as well.
    EXPECT_EQ(rows(QStringLiteral("select th_dj,th_sl,th_zsl,th_zje from jxc_thsp")), QStringLiteral("3:4:4:12"));
}

// A picker's multi-add by stock: goods below one in stock are one answer for the whole action.
struct AdmitCase {
    // The goods expected to pass, in the order they were picked, along with the refusal text and
    // how many times the question may come up.
    const char* name;
    bool negativeStock;  // cs_kc
    bool answer;         // to the question, when it is asked
    const char* admitted;
    const char* refusal;
    int asked;
};

class AdmitByStockTest : public FrameServiceTest, public ::testing::WithParamInterface<AdmitCase> {};

TEST_P(AdmitByStockTest, AdmitsGoodsBelowOneInStockByOneAnswer)
{
    // Two goods fall below one in stock, one with a fraction and one already negative. G1 and G2
    // have 100 each and pass in every case.
    addGoods(QStringLiteral("L1"), 1.0, 0.5);
    addGoods(QStringLiteral("L2"), 1.0, -3.0);
    csKc = GetParam().negativeStock ? QStringLiteral("1") : QStringLiteral("0");
    int asked = 0;
    const auto ask = [&](const QString& question) {
        EXPECT_EQ(question, QStringLiteral("继续吗？"));
        // Counts the questions. Two goods are short, so a question for each of them would give 2
        // where the cases expect 1.
        ++asked;
        return GetParam().answer;
    };
    QString refusal;
    const QStringList admitted = docframe::admitByStock(
        {QStringLiteral("L1"), QStringLiteral("G1"), QStringLiteral("L2"), QStringLiteral("G2")}, QStringLiteral("继续吗？"),
        QStringLiteral("不能！"), ask, &refusal);
    EXPECT_EQ(admitted.join(u','), QString::fromUtf8(GetParam().admitted));
    EXPECT_EQ(refusal, QString::fromUtf8(GetParam().refusal));
    EXPECT_EQ(asked, GetParam().asked);
}

// Without negative stock the short goods are dropped with the refusal text, and the prepared yes
// is not used because nothing is asked. With it the answer decides: yes keeps all four in their
// order, no leaves G1 and G2 and gives no refusal text.
INSTANTIATE_TEST_SUITE_P(Cases, AdmitByStockTest,
                         ::testing::Values(AdmitCase{"Refused", false, true, "G1,G2", "不能！", 0},
                                           AdmitCase{"AskedYes", true, true, "L1,G1,L2,G2", "", 1},
                                           AdmitCase{"AskedNo", true, false, "G1,G2", "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An amount as a line or a total keeps it, by the own-totals setting.
struct AmountCase {
    bool ownTotals;
    int totalDecimals;
    double value;
    double kept;
};

// Plain TestWithParam is enough here, as the rounding depends only on the settings object and
// needs no database.
class EntryAmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(EntryAmountTest, RoundsToTheTotalDecimalsOnlyWithOwnTotals)
{
    docframe::EntrySettings s;
    s.ownTotals = GetParam().ownTotals;
    s.totalDecimals = GetParam().totalDecimals;
    s.moneyDecimals = 4;  // never the amount's decimals
    EXPECT_DOUBLE_EQ(s.amount(GetParam().value), GetParam().kept);
}

// With own totals the total decimals apply, so 1.00049 at three decimals becomes 1.000. Without
// them that setting is ignored: 2.345 stays whole although two decimals are set, and a longer
// value is cut to eight by rounding.
INSTANTIATE_TEST_SUITE_P(Cases, EntryAmountTest,
                         ::testing::Values(AmountCase{true, 2, 2.345, 2.35},  // half away from zero
                                           AmountCase{true, 0, 2.5, 3}, AmountCase{true, 3, 1.00049, 1.0},
                                           AmountCase{false, 2, 2.345, 2.345},
                                           AmountCase{false, 0, 1.123456789, 1.12345679}));  // kept at 8

}  // namespace

namespace {

// What a line editor shows of the row its mode names, for each kind's catalogue columns and its
// own places: the operator's staged row on "_modi", the kind's line on the entry and pending
// modes, nothing on a mode that makes a new row. The staged row and the line hold different
// values in every column, so a value read from the wrong row or column shows.
struct ReadKind {
    // A document type and the columns in which it keeps the optional editor values. The places
    // stand in the order rate, part number, order number, own cost and source, each with its
    // staged and its line name.
    const char* name;
    posting::DocType type;
    docframe::EditorPlaces places;
};

// A mode's suffix and the row the editor must read for it. Nothing stands for modes that start a
// new row.
struct ReadMode {
    const char* suffix;
    enum { Nothing, Staged, Line } reads;
};

class FrameServiceEditorValues : public FrameServiceTest,
                                 public ::testing::WithParamInterface<std::tuple<ReadKind, ReadMode>> {
protected:
    static QString shown(const docframe::EditorValues& v)
    {
        // A dash for a row that was not found keeps it apart from one that was found with only
        // default values.
        if (!v.found) return QStringLiteral("-");
        return QStringList{QString::number(v.price),
                           QString::number(v.qty),
                           QString::number(v.amount),
                           v.note,
                           v.unit,
                           QString::number(v.rate),
                           v.partNo,
                           v.orderNo,
                           QString::number(v.ownCost),
                           QString::number(v.source)}
            .join(u':');
    }
};

TEST_P(FrameServiceEditorValues, ReadTheModesRowInTheKindsColumns)
{
    const auto& [k, m] = GetParam();
    docframe::DocKind kind =
        docframe::documentKind(k.type, QStringLiteral("x"), QStringLiteral("x_wsh"), QString(), QString());
    kind.editor = k.places;
    const DocumentService reader(kind);
    const posting::LineColumns& l = kind.type->l;
    // Tests the first character of the column name. A type with an empty price column has no
    // price, amount, note or unit on its lines, and the editor must show none from the staged row
    // either.
    const bool figures = *l.price;

    // The order matters: other is inserted first, so the smallest id is that operator's row and
    // the largest is the own one. The lookups by min and max below rely on it.
    for (const QString& op : {QStringLiteral("other"), QStringLiteral("admin")})
        c().exec(QStringLiteral("insert into jxc_tempspxf "
                                "(g_sn,a_name,ts_dj,ts_sl,ts_zje,t_ph,dw_name,ts_dzl,t_lh,t_khdh,ts_cbj2,ghs_sn) "
                                "values ('G1',?,1.5,2.5,3.5,'暂','箱',0.5,'SL','SK',4.5,'77')"),
                 {op});
    QStringList columns{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("a_name"),
                        posting::col(l.qty)};
    // Values and column names are built side by side and must stay in step, since the insert binds
    // them by position.
    QVariantList values{QStringLiteral("N1"), QStringLiteral("G1"), QStringLiteral("admin"), 12.5};
    if (figures) {
        columns << posting::col(l.price) << posting::col(l.amount) << QStringLiteral("t_ph")
                << QStringLiteral("dw_name");
        values << 11.5 << 13.5 << QStringLiteral("行") << QStringLiteral("盒");
    }
    const std::pair<const docframe::EditorPlace*, QVariant> own[] = {{&k.places.rate, 0.8},
                                                                     {&k.places.partNo, QStringLiteral("LL")},
                                                                     {&k.places.orderNo, QStringLiteral("LK")},
                                                                     {&k.places.ownCost, 14.5},
                                                                     {&k.places.source, 88}};
    for (const auto& [place, value] : own) {
        // A place without a line column is left out of the insert. Naming it would put an empty
        // column name into the SQL.
        if (place->line.isEmpty()) continue;
        columns << place->line;
        values << value;
    }
    const QStringList marks(values.size(), QStringLiteral("?"));
    c().exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(kind.lines(), columns.join(u','), marks.join(u',')),
             values);
    const qint64 otherStaged = count(QStringLiteral("select min(id) from jxc_tempspxf"));
    const qint64 ownStaged = count(QStringLiteral("select max(id) from jxc_tempspxf"));
    const qint64 line = count(QStringLiteral("select max(id) from %1").arg(kind.lines()));

    const QString mode = QStringLiteral("x") + QLatin1String(m.suffix);
    // Says whether the kind names a column for this value in the staged table or in the line
    // table. The two can differ, so it is asked separately for each.
    const auto has = [](const docframe::EditorPlace& p, bool staged) {
        return !(staged ? p.staged : p.line).isEmpty();
    };
    // Stays a dash for the modes that read nothing, and is replaced below for the other two.
    QString expected = QStringLiteral("-");
    // Staged values are expected only where the kind has a place for them. Otherwise the default
    // shows: 1 for a missing rate, since 0 would wipe out an amount, and 0 or empty text for the
    // rest.
    if (m.reads == ReadMode::Staged)
        expected = QStringList{figures ? QStringLiteral("1.5") : QStringLiteral("0"),
                               QStringLiteral("2.5"),
                               figures ? QStringLiteral("3.5") : QStringLiteral("0"),
                               figures ? QStringLiteral("暂") : QString(),
                               figures ? QStringLiteral("箱") : QString(),
                               has(k.places.rate, true) ? QStringLiteral("0.5") : QStringLiteral("1"),
                               has(k.places.partNo, true) ? QStringLiteral("SL") : QString(),
                               has(k.places.orderNo, true) ? QStringLiteral("SK") : QString(),
                               has(k.places.ownCost, true) ? QStringLiteral("4.5") : QStringLiteral("0"),
                               has(k.places.source, true) ? QStringLiteral("77") : QStringLiteral("0")}
                       .join(u':');
    // The same rules with the line's own values, which differ from the staged ones in every
    // column. The quantity is expected for every kind, because each has a column for it.
    if (m.reads == ReadMode::Line)
        expected = QStringList{figures ? QStringLiteral("11.5") : QStringLiteral("0"),
                               QStringLiteral("12.5"),
                               figures ? QStringLiteral("13.5") : QStringLiteral("0"),
                               figures ? QStringLiteral("行") : QString(),
                               figures ? QStringLiteral("盒") : QString(),
                               has(k.places.rate, false) ? QStringLiteral("0.8") : QStringLiteral("1"),
                               has(k.places.partNo, false) ? QStringLiteral("LL") : QString(),
                               has(k.places.orderNo, false) ? QStringLiteral("LK") : QString(),
                               has(k.places.ownCost, false) ? QStringLiteral("14.5") : QStringLiteral("0"),
                               has(k.places.source, false) ? QStringLiteral("88") : QStringLiteral("0")}
                       .join(u':');
    // Modes that read nothing still get the id of an existing staged row, so the dash they must
    // give comes from the mode and not from a missing row.
    const qint64 id = m.reads == ReadMode::Line ? line : ownStaged;
    EXPECT_EQ(shown(reader.editorValues(mode, id)).toStdString(), expected.toStdString());
    // Another operator's staged row is never the editor's.
    if (m.reads == ReadMode::Staged) EXPECT_FALSE(reader.editorValues(mode, otherStaged).found);
    // A row that is gone shows nothing.
    EXPECT_FALSE(reader.editorValues(mode, line + ownStaged + 100).found);
}

using P = docframe::EditorPlace;

// Eight kinds times six modes give 48 tests. The return of a requisition is the one whose source
// has different names on the two sides, ghs_sn in the staged row and id2 in the line, so a mix-up
// of the two would show there.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServiceEditorValues,
    ::testing::Combine(
        ::testing::Values(
            ReadKind{"Receipt", posting::DocType::CJ, {{}, P{"t_lh", "t_lh"}, {}, {}, {}}},
            ReadKind{"PurchaseReturn", posting::DocType::CT, {}},
            ReadKind{"Sale",
                     posting::DocType::XS,
                     {P{"ts_dzl", "ls_dzl"}, P{"t_lh", "t_lh"}, P{"t_khdh", "t_khdh"}, P{"ts_cbj2", "ls_cbj2"}, {}}},
            ReadKind{"CustomerReturn", posting::DocType::XT, {}}, ReadKind{"Requisition", posting::DocType::LY, {}},
            ReadKind{"RequisitionReturn", posting::DocType::LT, {{}, {}, {}, {}, P{"ghs_sn", "id2"}}},
            ReadKind{"Production", posting::DocType::SC, {}}, ReadKind{"StockTake", posting::DocType::PD, {}}),
        ::testing::Values(ReadMode{"_add", ReadMode::Nothing}, ReadMode{"_modi", ReadMode::Staged},
                          ReadMode{"", ReadMode::Line}, ReadMode{"_modi2", ReadMode::Line},
                          ReadMode{"_modish", ReadMode::Line}, ReadMode{"_new", ReadMode::Nothing})),
    [](const ::testing::TestParamInfo<std::tuple<ReadKind, ReadMode>>& i) {
        // The entry mode has an empty suffix, so it is spelled out as _entry in the test's name.
        const char* s = std::get<1>(i.param).suffix;
        return std::string(std::get<0>(i.param).name) + (*s ? std::string(s) : std::string("_entry"));
    });

}  // namespace
