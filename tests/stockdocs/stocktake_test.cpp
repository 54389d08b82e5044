// The stock take, headless: the picker's staging, the count editor, the save under its two date
// guards with its header sums, the posting of the differences, the pending list's audit guard,
// its date change, and the import of counted quantities. Operator "admin".

#include "support/posting/docfixture.h"

#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/statement.h"
#include "stockdocs/stocktakeimport.h"
#include "stockdocs/stocktakequery.h"
#include "stockdocs/stocktakeservice.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using stockdocs::CountEdit;

class StockTakeTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csShdj = QStringLiteral("0");
    }
    void TearDown() override
    {
        csShdj.clear();
        DocTest::TearDown();
    }
    static QString day() { return QStringLiteral("2024-06-20"); }
    cmd::Outcome save(const QString& no, const QString& date, QString* saved = nullptr)
    {
        docframe::SaveInput in;
        in.number = no;
        in.date = date;
        in.note = QStringLiteral("月末盘点");
        return cmd::run([&](const cmd::Answers& a) { return service.save(in, a, saved); }, yesToAll(), {});
    }
    // The operator's lines under a number as "goods counted/booked".
    QString lines(const QString& no)
    {
        return rows(QStringLiteral("select g_sn,pd_sl,kc_sl from jxc_kcpdsp where gl_djh=? order by id"), {no}, QStringLiteral(" "));
    }
    qint64 lineOf(const QString& no, const QString& goods)
    {
        return count(QStringLiteral("select id from jxc_kcpdsp where gl_djh=? and g_sn=? order by id limit 1"), {no, goods});
    }
    QString lastLog() { return text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")); }

    stockdocs::StockTakeService service;
    stockdocs::StockTakePendingService pending;
};

// Three decimals for prices, totals at two of their own: G2 8 at 3.125, G3 4 at 1, G4 5 at 3 from
// one receipt; counted G2 9, G3 as booked, G4 1.
TEST_F(StockTakeTest, CountPostsOnlyDifferencesAtTheAverage)
{
    usePostingSettings({2, 3, 2, true, false});
    for (const char* g : {"G2", "G3", "G4"}) addGoods(QString::fromLatin1(g));
    writeReceipt(QStringLiteral("CJ24061010001"), QStringLiteral("2024-06-10"),
                 {{QStringLiteral("G2"), 8, 3.125}, {QStringLiteral("G3"), 4, 1}, {QStringLiteral("G4"), 5, 3}});
    ASSERT_TRUE(audit(QStringLiteral("CJ24061010001")).isDone());

    QString no = service.proposeNumber(day());
    ASSERT_EQ(no, QStringLiteral("PD24062010001"));
    const cmd::Outcome staged = service.stageBatch({QStringLiteral("G2"), QStringLiteral("G3"), QStringLiteral("G4")}, no);
    ASSERT_TRUE(staged.isDone());
    EXPECT_TRUE(staged.message.isEmpty());
    ASSERT_TRUE(service.confirmStaged(no, day()).isDone());
    EXPECT_EQ(lines(no), QStringLiteral("G2 8 8,G3 4 4,G4 5 5"));
    ASSERT_TRUE(service.writeCount({QStringLiteral("kcpd"), {}, lineOf(no, QStringLiteral("G2")), {}, 9}).isDone());
    ASSERT_TRUE(service.writeCount({QStringLiteral("kcpd"), {}, lineOf(no, QStringLiteral("G4")), {}, 1}).isDone());

    csShdj = QStringLiteral("1");
    QString saved;
    ASSERT_TRUE(save(no, day(), &saved).isDone());
    EXPECT_EQ(saved, no);
    // Header: counted 9+4+1 = 14, booked 8+4+5 = 17; audited at once.
    EXPECT_EQ(rows(QStringLiteral("select pd_sl,kc_sl,pd_status,pd_checker,pd_note from jxc_kcpd where gl_djh=?"), {no}),
              QStringLiteral("14:17:1:admin:月末盘点"));
    // G2: +1 at 3.125 = 3.125 -> 3.13; running 9 worth 25 + 3.13 = 28.13, average 28.13 / 9 =
    // 3.1256 -> 3.126. G4: -4 at 3 = -12.00; running 1 at 3. G3 counted as booked: no row.
    EXPECT_EQ(rows(QStringLiteral("select g_sn,gl_flag,gl_sl,gl_dj,gl_zje,gl_kc,gl_kczje,gl_pjjj,ghs_name,gl_note,gl_kdrq "
                                  "from jxc_goodslist where gl_djh=? order by id"),
                   {no}),
              QStringLiteral("G2:pd:1:3.125:3.13:9:28.13:3.126:库存盘点:库存盘点:2024-06-20,"
                             "G4:pd:-4:3:-12:1:3:3:库存盘点:库存盘点:2024-06-20"));
    EXPECT_EQ(stock(QStringLiteral("G2")), 9);
    EXPECT_EQ(stock(QStringLiteral("G3")), 4);
    EXPECT_EQ(stock(QStringLiteral("G4")), 1);
    EXPECT_EQ(lastLog(), QStringLiteral("库存盘点单通过PD24062010001审核，共2个商品"));
}

// The query tab's number box: a typed _ is itself, so "1000_" is no audited stock take's number.
TEST_F(StockTakeTest, TheQueryBoxTakesAnUnderscoreAsItself)
{
    for (const char* no : {"PD24062010001", "PD24062010002"})
        c().exec(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_rq,pd_status,pd_sl,kc_sl) values (?,?,1,0,0)"),
                 {QString::fromLatin1(no), day()});
    const stockdocs::StockTakeQuery query;
    auto numbers = [&](const QString& typed) {
        const docframe::QueryFilter f{QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30 23:59:59"), typed};
        const docframe::QuerySql q = query.list(docframe::QueryView::Documents, f);
        return rows(QStringLiteral("select gl_djh from (") + q.sql + QStringLiteral(") t order by 1"), q.params);
    };
    EXPECT_EQ(numbers(QStringLiteral("10001")), QStringLiteral("PD24062010001"));
    EXPECT_EQ(numbers(QStringLiteral("1000_")), QString());
}

// The supplier a surplus or shortage is booked under is the goods item's main one; quantities
// equal at 8 decimals are no difference.
TEST_F(StockTakeTest, PostingNamesTheGoodsSupplierAndIgnoresRoundingNoise)
{
    addGoods(QStringLiteral("A"), 2.0, 10.0);
    addGoods(QStringLiteral("B"), 2.0, 10.0);
    c().exec(QStringLiteral("update jxc_goods set ghs_sn='S1'"));
    writeStockTake(QStringLiteral("PD24062010001"), day(), {{QStringLiteral("A"), 10.000000001, 10}, {QStringLiteral("B"), 0, 10}});
    ASSERT_TRUE(audit(QStringLiteral("PD24062010001")).isDone());
    EXPECT_EQ(rows(QStringLiteral("select g_sn,gl_sl,gl_zje,ghs_sn from jxc_goodslist where gl_djh='PD24062010001'")),
              QStringLiteral("B:-10:-20:S1"));
    // Audited a second time (another workstation's list): nothing more is posted.
    EXPECT_EQ(audit(QStringLiteral("PD24062010001")).status, cmd::Status::Nothing);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh='PD24062010001'")), 1);
}

struct GuardCase {
    const char* name;
    const char* existing;  // "ledger <date>" or "pd <date>"
    const char* refusal;   // "" when the save goes through
};

class StockTakeGuards : public StockTakeTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(StockTakeGuards, SaveOfTheTwentieth)
{
    const GuardCase& g = GetParam();
    addGoods(QStringLiteral("G1"), 1.0, 5.0);
    const QStringList what = QString::fromUtf8(g.existing).split(QLatin1Char(' '));
    const QString when = what.mid(1).join(QLatin1Char(' '));
    if (what[0] == QLatin1String("ledger"))
        addLedger(QStringLiteral("G1"), when, QStringLiteral("xs"), 1, 1, 1);
    else
        writeStockTake(QStringLiteral("PD24062310001"), when, {{QStringLiteral("G1"), 5, 5}});
    const QString no = QStringLiteral("PD24062010001");
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'G1',6,5,'admin')"), {no});
    const cmd::Outcome o = save(no, day());
    if (*g.refusal) {
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, QString::fromUtf8(g.refusal));
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcpd where gl_djh=?"), {no}), 0);
    } else {
        EXPECT_TRUE(o.isDone()) << o.message.toStdString();
        EXPECT_EQ(lastLog(), QStringLiteral("增加库存盘点单PD24062010001，共1种商品"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StockTakeGuards,
    ::testing::Values(GuardCase{"SaleLaterTheSameDay", "ledger 2024-06-20 16:45:00", ""},
                      GuardCase{"ReceiptNextDay", "ledger 2024-06-21", "在【2024-06-20】日期之后已发生业务，不能盘点！"},
                      GuardCase{"PendingStockTakeLater", "pd 2024-06-23", "在【2024-06-20】日期之后已有盘点单，不能再次盘点！"},
                      GuardCase{"StockTakeSameDay", "pd 2024-06-20", ""}),
    [](const ::testing::TestParamInfo<GuardCase>& i) { return std::string(i.param.name); });

// The header's sums are those of the lines saved, whatever the screen showed: another operator's
// lines under the proposal move the operator's own to a new number at the save.
TEST_F(StockTakeTest, HeaderSumsAreTheSavedLines)
{
    addGoods(QStringLiteral("G1"), 1.0, 5.0);
    addGoods(QStringLiteral("G2"), 1.0, 7.0);
    const QString no = service.proposeNumber(day());
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'G1',4,5,'other')"), {no});
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'G2',9,7,'admin')"), {no});
    QString saved;
    ASSERT_TRUE(save(no, day(), &saved).isDone());
    EXPECT_EQ(saved, QStringLiteral("PD24062010002"));
    EXPECT_EQ(rows(QStringLiteral("select pd_sl,kc_sl from jxc_kcpd where gl_djh=?"), {saved}), QStringLiteral("9:7"));
}

TEST_F(StockTakeTest, PickerRefusesGoodsCountedOnce)
{
    for (const char* g : {"A", "B", "C", "D", "E"}) addGoods(QString::fromLatin1(g), 1.0, 2.0);
    const QString no = service.proposeNumber(day());
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'B',2,2,'other')"), {no});
    ASSERT_TRUE(service.writeCount({QStringLiteral("kcpd_add"), QStringLiteral("D"), 0, {}, 3, 2}).isDone());
    // Five goods, B on the stock take and D staged: three staged, one message for the command.
    const cmd::Outcome o =
        service.stageBatch({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}, no);
    EXPECT_EQ(o.message, stockdocs::kCountDuplicateText);
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_dj,ts_sl from jxc_tempspxf where a_name='admin' order by id")),
              QStringLiteral("D:2:3,A:2:2,C:2:2,E:2:2"));
    EXPECT_EQ(service.checkSingleAdd(QStringLiteral("B"), no).message, stockdocs::kCountDuplicateText);
    EXPECT_EQ(service.checkSingleAdd(QStringLiteral("E"), no).message, stockdocs::kCountDuplicateText);
}

TEST_F(StockTakeTest, EditorTakesZeroAndRefusesNegativeCounts)
{
    addGoods(QStringLiteral("G1"), 1.0, 5.0);
    writeStockTake(QStringLiteral("PD24062010001"), day(), {{QStringLiteral("G1"), 5, 5}});
    const qint64 line = lineOf(QStringLiteral("PD24062010001"), QStringLiteral("G1"));
    const CountEdit negative{QStringLiteral("kcpd_modi2"), QStringLiteral("G1"), line, QStringLiteral("PD24062010001"), -1};
    EXPECT_EQ(service.writeCount(negative).message, stockdocs::kCountNegativeText);
    // A pending stock take another operator made: its header's sums follow; the line keeps its
    // maker's name.
    c().exec(QStringLiteral("update jxc_kcpdsp set a_name='other'"));
    c().exec(QStringLiteral("update jxc_kcpd set a_name='other'"));
    ASSERT_TRUE(service.writeCount({QStringLiteral("kcpd_modi2"), QStringLiteral("G1"), line, QStringLiteral("PD24062010001"), 0}).isDone());
    EXPECT_EQ(rows(QStringLiteral("select a.pd_sl,a.a_name,b.pd_sl,b.kc_sl from jxc_kcpdsp a,jxc_kcpd b where a.gl_djh=b.gl_djh")),
              QStringLiteral("0:other:0:5"));
    // Audited elsewhere meanwhile: the line stays.
    c().exec(QStringLiteral("update jxc_kcpd set pd_status=1"));
    EXPECT_EQ(service.writeCount({QStringLiteral("kcpd_modi2"), QStringLiteral("G1"), line, QStringLiteral("PD24062010001"), 4}).message,
              docframe::kAuditedElsewhereText);
    EXPECT_EQ(text(QStringLiteral("select pd_sl from jxc_kcpdsp")), QStringLiteral("0"));
}

// The count editor changes the operator's own entry line only (another operator's line under the
// same number is theirs), and a new staged count of goods deleted meanwhile is refused, not
// reported done with nothing staged.
TEST_F(StockTakeTest, TheCountEditorKeepsToOwnLinesAndRefusesGoodsGone)
{
    addGoods(QStringLiteral("G1"), 1.0, 5.0);
    const QString no = service.proposeNumber(day());
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'G1',5,5,'admin'),(?,'G1',5,5,'other')"),
             {no, no});
    for (const char* op : {"admin", "other"}) {
        const qint64 id = count(QStringLiteral("select id from jxc_kcpdsp where a_name=?"), {QString::fromLatin1(op)});
        ASSERT_TRUE(service.writeCount({QStringLiteral("kcpd"), QStringLiteral("G1"), id, {}, 7}).isDone());
    }
    EXPECT_EQ(rows(QStringLiteral("select a_name,pd_sl from jxc_kcpdsp order by id")), QStringLiteral("admin:7,other:5"));

    const cmd::Outcome gone = service.writeCount({QStringLiteral("kcpd_add"), QStringLiteral("GONE"), 0, {}, 3, 2});
    EXPECT_EQ(gone.status, cmd::Status::Refused);
    EXPECT_EQ(gone.message, docframe::kNoGoodsText);
    ASSERT_TRUE(service.writeCount({QStringLiteral("kcpd_add"), QStringLiteral("G1"), 0, {}, 3, 2}).isDone());
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_dj,ts_sl,ts_dzl,a_name from jxc_tempspxf")), QStringLiteral("G1:2:3:1:admin"));
}

// "审核数据" over two pending stock takes, one of them before business of the 19th: that one is
// called void and stays pending with its lines, the other is audited.
TEST_F(StockTakeTest, AuditAllSkipsStockTakesWithLaterBusiness)
{
    addGoods(QStringLiteral("G1"));
    writeReceipt(QStringLiteral("CJ24061910001"), QStringLiteral("2024-06-19"), {{QStringLiteral("G1"), 5, 1}});
    ASSERT_TRUE(audit(QStringLiteral("CJ24061910001")).isDone());
    writeStockTake(QStringLiteral("PD24061810001"), QStringLiteral("2024-06-18"), {{QStringLiteral("G1"), 4, 5}});
    writeStockTake(QStringLiteral("PD24062010001"), day(), {{QStringLiteral("G1"), 6, 5}});
    const cmd::Outcome o = pending.auditAll({QStringLiteral("PD24061810001"), QStringLiteral("PD24062010001")});
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, QStringLiteral("在【2024-06-18】日期之后已发生业务，不能盘点，该盘点单 PD24061810001 已作废！\r\n\r\n"));
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,pd_status from jxc_kcpd order by gl_djh")),
              QStringLiteral("PD24061810001:0,PD24062010001:1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcpdsp where gl_djh='PD24061810001'")), 1);
    EXPECT_EQ(stock(QStringLiteral("G1")), 6);
}

// "审核数据" over stock takes of which two are dated so that no report would find them: each of
// those is named with its date as stored, a blank line apart, and stays pending with its lines;
// the third is audited. The first is said to be no date before business after it is looked for
// (as text, "2024-06-19" sorts after "2023-12-1": it would be called void for business after it).
TEST_F(StockTakeTest, AuditAllNamesDatesNoReportFindsAndAuditsTheRest)
{
    addGoods(QStringLiteral("G1"));
    writeReceipt(QStringLiteral("CJ24061910001"), QStringLiteral("2024-06-19"), {{QStringLiteral("G1"), 5, 1}});
    ASSERT_TRUE(audit(QStringLiteral("CJ24061910001")).isDone());
    const QString unpadded = QStringLiteral("PD23120110001"), slashed = QStringLiteral("PD24062010001"),
                  sound = QStringLiteral("PD24062010002");
    writeStockTake(unpadded, QStringLiteral("2023-12-1"), {{QStringLiteral("G1"), 4, 5}});
    writeStockTake(slashed, QStringLiteral("2024/06/20"), {{QStringLiteral("G1"), 3, 5}});
    writeStockTake(sound, day(), {{QStringLiteral("G1"), 6, 5}});

    const cmd::Outcome o = pending.auditAll({unpadded, slashed, sound});
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, notADateText(unpadded, QStringLiteral("2023-12-1")) + QStringLiteral("\r\n\r\n")
                             + notADateText(slashed, QStringLiteral("2024/06/20")));
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,pd_status from jxc_kcpd order by gl_djh")),
              QStringLiteral("%1:0,%2:0,%3:1").arg(unpadded, slashed, sound));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcpdsp where gl_djh in (?,?)"), {unpadded, slashed}), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh in (?,?)"), {unpadded, slashed}), 0);
    EXPECT_EQ(stock(QStringLiteral("G1")), 6);
}

TEST_F(StockTakeTest, DateChangeKeepsTheSaveGuards)
{
    addGoods(QStringLiteral("G1"), 1.0, 5.0);
    writeStockTake(QStringLiteral("PD24062010001"), day(), {{QStringLiteral("G1"), 6, 5}});
    writeStockTake(QStringLiteral("PD24062510001"), QStringLiteral("2024-06-25"), {{QStringLiteral("G1"), 6, 5}});
    addLedger(QStringLiteral("G1"), QStringLiteral("2024-06-22"), QStringLiteral("cj"), 5, 5, 1);
    auto change = [&](const QString& no, const QString& from, const QString& to, QString* now = nullptr) {
        docframe::DocumentChange d;
        d.number = no;
        d.oldDate = from;
        d.date = to;
        d.proposed = service.proposeNumber(to);
        d.note = QStringLiteral("改");
        return pending.changeDate(d, now);
    };
    EXPECT_EQ(change(QStringLiteral("PD24062010001"), day(), QStringLiteral("2024-06-21")).message,
              QStringLiteral("在【2024-06-21】日期之后已有盘点单，不能再次盘点！"));
    EXPECT_EQ(change(QStringLiteral("PD24062510001"), QStringLiteral("2024-06-25"), QStringLiteral("2024-06-21")).message,
              QStringLiteral("在【2024-06-21】日期之后已发生业务，不能盘点！"));
    // Its own later date is no later stock take: the 25th moves to the 26th with a new number.
    QString now;
    ASSERT_TRUE(change(QStringLiteral("PD24062510001"), QStringLiteral("2024-06-25"), QStringLiteral("2024-06-26"), &now).isDone());
    EXPECT_EQ(now, QStringLiteral("PD24062610001"));
    EXPECT_EQ(rows(QStringLiteral("select pd_rq,pd_note from jxc_kcpd where gl_djh=?"), {now}), QStringLiteral("2024-06-26:改"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcpdsp where gl_djh=?"), {now}), 1);
    // Past the business of the 22nd and before no other stock take: moved.
    c().exec(QStringLiteral("delete from jxc_kcpd where gl_djh=?"), {now});
    ASSERT_TRUE(change(QStringLiteral("PD24062010001"), day(), QStringLiteral("2024-06-23"), &now).isDone());
    EXPECT_EQ(now, QStringLiteral("PD24062310001"));
}

// Counted quantity in column 0, goods code in column 1; K1 is already on the stock take.
TEST_F(StockTakeTest, ImportCountsEachGoodsOnce)
{
    for (const char* g : {"K1", "K2", "K3", "K4"}) addGoods(QString::fromLatin1(g), 1.0, 3.0);
    QString no = service.proposeNumber(day());
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'K1',1,3,'other')"), {no});
    stockdocs::StockTakeLineImport import(service);
    import.setDocument(no, day());
    import.stage({{QStringLiteral("7"), QStringLiteral("K2")},
                  {QString(), QStringLiteral("K3")},
                  {QStringLiteral("-1"), QStringLiteral("K3")},
                  {QStringLiteral("2"), QStringLiteral("NOPE")},
                  {QStringLiteral("6"), QStringLiteral("K1")},
                  {QStringLiteral("x"), QStringLiteral("K4")},
                  {QStringLiteral("5"), QStringLiteral("K2")}});
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_dzl,ts_note from jxc_tempspxf where a_name='admin' order by id")),
              QStringLiteral("K2:0:可顺利导入,K3:2:数量不能为空,K3:2:数量不能为负数,NOPE:2:商品编号不正确,K1:2:重复的商品,"
                             "K4:2:数量不是有效数字,K2:2:重复的商品"));
    // The book stock is captured at reading: a receipt after it does not change the line.
    c().exec(QStringLiteral("update jxc_goods set g_kc=10 where g_sn='K2'"));
    const cmd::Outcome o = import.importRows();
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, QStringLiteral("导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入1条\r\n\r\n失败6条"));
    // Another operator's lines hold the proposal: the import's line goes under a new number.
    EXPECT_EQ(import.number(), QStringLiteral("PD24062010002"));
    EXPECT_EQ(lines(import.number()), QStringLiteral("K2 7 3"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf where a_name='admin'")), 0);
}

// One row for a goods item already on the stock take: a row with a bad count or code says its own
// fault; only a row that could otherwise be counted is the repeat.
struct CountRowCase {
    const char* name;
    const char* qty;
    const char* code;
    const char* verdict;
};

class StockTakeImportRows : public StockTakeTest, public testing::WithParamInterface<CountRowCase> {};

TEST_P(StockTakeImportRows, EachRowSaysItsOwnFault)
{
    for (const char* g : {"K1", "K2"}) addGoods(QString::fromLatin1(g), 1.0, 3.0);
    const QString no = service.proposeNumber(day());
    c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'K1',1,3,'admin')"), {no});
    stockdocs::StockTakeLineImport import(service);
    import.setDocument(no, day());
    import.stage({{QString::fromUtf8(GetParam().qty), QString::fromUtf8(GetParam().code)}});
    EXPECT_EQ(text(QStringLiteral("select ts_note from jxc_tempspxf where a_name='admin'")), QString::fromUtf8(GetParam().verdict));
    EXPECT_EQ(import.counts().failed, QString::fromUtf8(GetParam().verdict) == docframe::kLineOkText ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StockTakeImportRows,
    testing::Values(CountRowCase{"CountedAgain", "4", "K1", "重复的商品"}, CountRowCase{"CountedAgainEmpty", "", "K1", "数量不能为空"},
                    CountRowCase{"CountedAgainNegative", "-2", "K1", "数量不能为负数"},
                    CountRowCase{"CountedAgainNotANumber", "abc", "K1", "数量不是有效数字"},
                    CountRowCase{"UnknownCodeEmptyCount", "", "NOPE", "商品编号不正确"},
                    // No count wider than the line editor's nine characters.
                    CountRowCase{"FarTooLarge", "1e300", "K2", "数量不是有效数字"},
                    CountRowCase{"TenDigits", "1000000000", "K2", "数量不是有效数字"},
                    CountRowCase{"NineDigits", "999999999", "K2", "可顺利导入"},
                    CountRowCase{"ZeroIsACount", "0", "K2", "可顺利导入"}),
    [](const testing::TestParamInfo<CountRowCase>& i) { return std::string(i.param.name); });

// Where the goods item of a good row already stands decides whether the row is a repeat: a line
// of the stock take (the operator's own, or another operator's under the same number), or an
// earlier good row of the workbook, whatever the code's case. A row refused for its own count
// does not take the goods, and a line of another stock take is no repeat. K1 and K2 book 3 each.
struct RepeatCase {
    const char* name;
    const char* lineOn;    // "", "own", "other" (the number on screen) or "elsewhere" (another stock take)
    std::vector<QStringList> sheet;
    const char* verdicts;  // the scratch rows as "goods:text"
    const char* lines;     // the lines under the number imported into, "goods counted booked"
};

class StockTakeImportRepeats : public StockTakeTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(StockTakeImportRepeats, TakesAGoodsItemOnce)
{
    const RepeatCase& p = GetParam();
    for (const char* g : {"K1", "K2"}) addGoods(QString::fromLatin1(g), 1.0, 3.0);
    const QString no = service.proposeNumber(day());
    const QString on = QString::fromLatin1(p.lineOn);
    if (!on.isEmpty())
        c().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'K1',1,3,?)"),
                 {on == QLatin1String("elsewhere") ? QStringLiteral("PD24061910001") : no,
                  on == QLatin1String("other") ? QStringLiteral("other") : QStringLiteral("admin")});
    stockdocs::StockTakeLineImport import(service);
    import.setDocument(no, day());
    import.stage(p.sheet);
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_note from jxc_tempspxf where a_name='admin' order by id")), QString::fromUtf8(p.verdicts));
    ASSERT_TRUE(import.importRows().isDone());
    EXPECT_EQ(lines(import.number()), QString::fromUtf8(p.lines));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StockTakeImportRepeats,
    testing::Values(
        RepeatCase{"OwnLine", "own", {{QStringLiteral("4"), QStringLiteral("K1")}, {QStringLiteral("2"), QStringLiteral("K2")}},
                   "K1:重复的商品,K2:可顺利导入", "K1 1 3,K2 2 3"},
        // The other operator's line holds the number: the good row goes under a new one, alone.
        RepeatCase{"AnotherOperatorsLine", "other", {{QStringLiteral("4"), QStringLiteral("k1")}, {QStringLiteral("2"), QStringLiteral("K2")}},
                   "k1:重复的商品,K2:可顺利导入", "K2 2 3"},
        RepeatCase{"EarlierRow", "", {{QStringLiteral("4"), QStringLiteral("K1")}, {QStringLiteral("6"), QStringLiteral("K1")}},
                   "K1:可顺利导入,K1:重复的商品", "K1 4 3"},
        RepeatCase{"EarlierRowInAnotherCase", "", {{QStringLiteral("4"), QStringLiteral("K1")}, {QStringLiteral("6"), QStringLiteral("k1")}},
                   "K1:可顺利导入,k1:重复的商品", "K1 4 3"},
        RepeatCase{"EarlierRowRefusedForItsCount", "", {{QStringLiteral("x"), QStringLiteral("K1")}, {QStringLiteral("6"), QStringLiteral("K1")}},
                   "K1:数量不是有效数字,K1:可顺利导入", "K1 6 3"},
        RepeatCase{"LineOfAnotherStockTake", "elsewhere", {{QStringLiteral("4"), QStringLiteral("K1")}}, "K1:可顺利导入", "K1 4 3"}),
    [](const testing::TestParamInfo<RepeatCase>& i) { return std::string(i.param.name); });

// A whole store's sheet: its goods are looked up and its rows written in batches, and each row
// keeps its own goods, count and book stock across the batches' edges. Codes match as the
// catalogue compares them (case aside), so a code repeated in another case is a repeat.
TEST_F(StockTakeTest, ImportOfAWholeStoreKeepsEachRowsFacts)
{
    constexpr int n = 1203;
    auto code = [](int i) { return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')); };
    {
        db::Transaction tx(c());
        for (int i = 0; i < n; ++i) addGoods(code(i), 1.0, double(i % 97));
        tx.commit();
    }
    std::vector<QStringList> sheet;
    for (int i = 0; i < n; ++i) sheet.push_back({QString::number(i % 13 + 0.5), i % 2 ? code(i).toLower() : code(i)});
    sheet.push_back({QStringLiteral("4"), code(7)});
    QString no = service.proposeNumber(day());
    stockdocs::StockTakeLineImport import(service);
    import.setDocument(no, day());
    import.stage(sheet);
    EXPECT_EQ(text(QStringLiteral("select ts_note from jxc_tempspxf where a_name='admin' order by id desc limit 1")),
              docframe::kRepeatedGoodsText);
    const cmd::Outcome o = import.importRows();
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, QStringLiteral("导入完毕\r\n\r\n共1204条记录\r\n\r\n成功导入1203条\r\n\r\n失败1条"));
    int seen = 0;
    db::Statement st(c(), QStringLiteral("select g_sn,pd_sl,kc_sl from jxc_kcpdsp where gl_djh=? order by id"));
    st.bind(1, import.number());
    while (st.next()) {
        const int i = seen++;
        EXPECT_EQ(st.text(0).toUpper(), code(i)) << i;
        EXPECT_EQ(st.real(1), i % 13 + 0.5) << i;
        EXPECT_EQ(st.real(2), double(i % 97)) << i;
    }
    EXPECT_EQ(seen, n);
}

// A count fills its lines at once: the server's planner knows of them as soon as the import is
// in, not only after its own background analyse comes round.
TEST_F(StockTakeTest, ImportTeachesTheServerItsLines)
{
    if (!onServer()) GTEST_SKIP() << "the server's statistics";
    for (const char* g : {"K1", "K2", "K3"}) addGoods(QString::fromLatin1(g), 1.0, 3.0);
    const QString known = QStringLiteral("select reltuples from pg_class where relname='jxc_kcpdsp' "
                                         "and relnamespace=current_schema()::regnamespace");
    ASSERT_LE(real(known), 0);
    stockdocs::StockTakeLineImport import(service);
    import.setDocument(service.proposeNumber(day()), day());
    import.stage({{QStringLiteral("7"), QStringLiteral("K1")},
                  {QStringLiteral("8"), QStringLiteral("K2")},
                  {QStringLiteral("9"), QStringLiteral("K3")}});
    ASSERT_TRUE(import.importRows().isDone());
    EXPECT_EQ(real(known), 3);
}

}  // namespace
}  // namespace jxc::test
