// The add-goods command: values written, the opening row, refusals and questions, adoption of the
// operator's draft rows, the second unit, pictures and failures; every column either add stores.

#include "masterdatafixture.h"

#include "support/diskfaults.h"

#include "core/numbering.h"
#include "masterdata/addgoods.h"
#include "masterdata/goodsmodify.h"
#include "masterdata/goodspicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

using namespace jxc;
using namespace jxc::masterdata;

namespace {

// A draft in 默认类别 with its code and name, nothing else typed.
GoodsDraft inDefaultClass(const QString& code, const QString& name)
{
    // The three class values belong together: class number 1000 and class id 2 come back as gc_sn
    // and gc_cid of the saved row. All other fields keep the defaults of GoodsDraft, so the unit
    // is empty here, which the add accepts.
    GoodsDraft d;
    d.className = QStringLiteral("默认类别");
    d.classSn = QStringLiteral("1000");
    d.classCid = QStringLiteral("2");
    d.code = code;
    d.name = name;
    return d;
}

// Each test starts from draft(), which the add accepts as it stands, and changes just the fields
// it is about. save() then runs the command with scripted answers, so a refusal, a question or a
// changed column can be put down to that one change.
class AddGoodsTest : public test::MasterdataTest {
protected:
    // A draft in 默认类别 as the window proposes it.
    GoodsDraft draft(const QString& code = QStringLiteral("20000001"))
    {
        // The unit is set on top of the bare draft because it shows up twice in the saved goods:
        // as the base unit and, while no extra unit is adopted, as the second unit with factor 1.
        GoodsDraft d = inDefaultClass(code, QStringLiteral("pen-01"));
        d.unit = QStringLiteral("台");
        return d;
    }
    // The answers are used in the order in which the command asks, and asked, when given, collects
    // the question texts. With the default empty list a test expects to be asked nothing.
    cmd::Outcome save(const GoodsDraft& d, QList<bool> answers = {}, QStringList* asked = nullptr)
    {
        return runWith([d](const cmd::Answers& a) { return addGoods(d, a); }, std::move(answers), asked);
    }
    // A built-in item is part of every count: after storing one item of its own a test sees 2, not
    // 1.
    qint64 goodsCount() { return count(QStringLiteral("select count(*) from jxc_goods")); }
    // "unit,factor" of the goods' second unit.
    QString secondUnit(const QString& sn)
    {
        // Both columns are read as text and joined, so one comparison checks the pair: "台,1" when
        // the base unit stands in, "箱,12" after an extra unit with factor 12 was adopted.
        return text(QStringLiteral("select dw_name2 from jxc_goods where g_sn=?"), {sn}) + QLatin1Char(',') +
               text(QStringLiteral("select g_zhxs from jxc_goods where g_sn=?"), {sn});
    }
};

// Follows one plain save from the proposed code to the goods row, the ledger row and the next
// proposed code.
TEST_F(AddGoodsTest, SavesTheGoodsRowAndItsOpeningRow)
{
    // With no goods yet under class id 2 the first code is the id followed by seven digits. The
    // same call at the end gives 20000002, so the proposal follows the goods that are stored.
    EXPECT_EQ(getNextGoodsSn(QStringLiteral("2")), u"20000001");
    GoodsDraft d = draft();
    d.average = 2.5;
    d.openingStock = 10;
    d.costTotal = costTotalOf(d.openingStock, d.average);  // 25, as the window computes it
    const cmd::Outcome o = save(d);
    ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    // On success the message of the outcome carries the code of the saved goods. StoredRowTest
    // relies on this to find its rows.
    EXPECT_EQ(o.message, u"20000001");

    db::Query g(&c(), {});
    g.open(QStringLiteral("select * from jxc_goods where g_sn='20000001'"));
    ASSERT_EQ(g.recordCount(), 1);
    // The short code is made from the name and put in capitals: pen-01 gives PEN-01. Chinese
    // characters give their initials, as 钢笔 gives GB in the column tests below.
    EXPECT_EQ(g.field(QStringLiteral("g_jm")).asString(), u"PEN-01");
    // Preset price 0 with an average of 2.5: the average becomes every purchase price.
    for (const char* col : {"g_jj", "g_scjj", "g_cbj", "g_pjjj"})
        EXPECT_DOUBLE_EQ(g.field(QString::fromLatin1(col)).asFloat(), 2.5) << col;
    // This column takes the draft's cost total as it was passed in; it is not worked out again
    // from the rounded average.
    EXPECT_DOUBLE_EQ(g.field(QStringLiteral("g_hyj")).asFloat(), 25);
    // No extra unit was drafted, so the base unit fills the second unit with factor 1.
    EXPECT_EQ(g.field(QStringLiteral("dw_name2")).asString(), u"台");
    EXPECT_EQ(g.field(QStringLiteral("g_zhxs")).asString(), u"1");
    // The draft names no supplier; the add puts in the default one, and the ledger row below must
    // carry the same code together with its name.
    EXPECT_EQ(g.field(QStringLiteral("ghs_sn")).asString(), u"100001");
    EXPECT_EQ(g.field(QStringLiteral("gc_sn")).asString(), u"1000");
    EXPECT_EQ(g.field(QStringLiteral("gc_cid")).asString(), u"2");

    db::Query l(&c(), {});
    l.open(QStringLiteral("select * from jxc_goodslist where g_sn='20000001'"));
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.field(QStringLiteral("gl_flag")).asString(), u"qc");
    EXPECT_EQ(l.field(QStringLiteral("gl_kdrq")).asString(), u"2019-01-01");  // 2024 - 5
    EXPECT_DOUBLE_EQ(l.field(QStringLiteral("gl_dj")).asFloat(), 2.5);
    // Quantity, remaining quantity and stock all start at the opening stock, as nothing has moved
    // yet.
    for (const char* col : {"gl_sl", "gl_sysl", "gl_kc"}) EXPECT_DOUBLE_EQ(l.field(QString::fromLatin1(col)).asFloat(), 10) << col;
    EXPECT_DOUBLE_EQ(l.field(QStringLiteral("gl_zje")).asFloat(), 25);    // 2.5 x 10
    EXPECT_DOUBLE_EQ(l.field(QStringLiteral("gl_kczje")).asFloat(), 25);  // 2.5 x 10
    EXPECT_EQ(l.field(QStringLiteral("gl_note")).asString(), u"期初数");
    EXPECT_EQ(l.field(QStringLiteral("ghs_sn")).asString(), u"100001");
    EXPECT_EQ(l.field(QStringLiteral("ghs_name")).asString(), u"普通供货商");
    EXPECT_EQ(l.field(QStringLiteral("a_name")).asString(), u"admin");

    EXPECT_EQ(getNextGoodsSn(QStringLiteral("2")), u"20000002");
}

TEST_F(AddGoodsTest, OpeningRowIsWrittenWithStockZeroAndWithoutAnEnabledSupplier)
{
    // An opening stock of 0 does not suppress the ledger row: it is written with quantity 0.
    ASSERT_TRUE(save(draft()).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_sn='20000001' and gl_sl=0")), 1);

    // The update has no condition, so no enabled supplier is left. The add then falls back to the
    // code 100001 in both tables instead of refusing.
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_forbid=-1"));
    GoodsDraft d = draft(QStringLiteral("20000002"));
    d.openingStock = 4;
    ASSERT_TRUE(save(d).isDone());
    EXPECT_EQ(text(QStringLiteral("select ghs_sn from jxc_goods where g_sn='20000002'")), u"100001");
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_sn='20000002' and gl_kc=4 "
                                   "and ghs_sn='100001'")),
              1);

    // Without the supplier's row the opening row names no supplier: an empty name, as every text.
    c().exec(QStringLiteral("delete from jxc_ghsxx"));
    ASSERT_TRUE(save(draft(QStringLiteral("20000003"))).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_sn='20000003' and ghs_sn='100001' "
                                   "and ghs_name=''")),
              1);
}

TEST_F(AddGoodsTest, AverageIsRoundedAndPresetPriceKeptWhenGiven)
{
    // With a purchase price of 3 the average no longer stands in for it: g_jj stays 3 and only
    // g_pjjj takes the average, rounded to 2.35.
    GoodsDraft d = draft();
    d.purchasePrice = 3;
    d.average = 2.345;  // rounded half away from zero at 2 places
    ASSERT_TRUE(save(d).isDone());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_jj from jxc_goods where g_sn='20000001'")), 3);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_pjjj from jxc_goods where g_sn='20000001'")), 2.35);
}

// Each of the first four cases also breaks the field that the next check looks at, so the message
// shows which check comes first. The class case, for example, clears the code too and must still
// report the missing class.
TEST_F(AddGoodsTest, RefusalsComeInOrder)
{
    // Takes the code that the last case types with blanks around it; that case is refused only if
    // the code is trimmed before it is looked up.
    storeGoods(QStringLiteral("20000001"));
    // The change is applied to a fresh valid draft with the free code 20000002, so the cases do
    // not influence each other.
    struct Case {
        const char* what;
        std::function<void(GoodsDraft&)> change;
        QString message;
    };
    // Texts made only of blanks count as empty, and the "add new" entries of the unit and color
    // lists are no valid values, even with blanks around them.
    const std::vector<Case> cases = {
        {"class", [](GoodsDraft& d) { d.className = QStringLiteral(" "); d.code.clear(); }, kNeedClass},
        {"code", [](GoodsDraft& d) { d.code = QStringLiteral("  "); d.name.clear(); }, kNeedCode},
        {"name", [](GoodsDraft& d) { d.name = QStringLiteral(" "); d.unit = kAddUnitItem; }, kNeedName},
        {"unit", [](GoodsDraft& d) { d.unit = kAddUnitItem; d.color = kAddColorItem; }, kBadUnit},
        {"color", [](GoodsDraft& d) { d.color = QStringLiteral(" 增加新颜色... "); }, kBadColor},
        {"code taken", [](GoodsDraft& d) { d.code = QStringLiteral(" 20000001 "); }, kCodeTaken},
    };
    for (const Case& k : cases) {
        GoodsDraft d = draft(QStringLiteral("20000002"));
        k.change(d);
        // Both possible questions are answered with yes, so a save that stops here was stopped by
        // a refusal and not by a missing answer.
        const cmd::Outcome o = save(d, {true, true});
        EXPECT_EQ(o.status, cmd::Status::Refused) << k.what;
        EXPECT_EQ(o.message, k.message) << k.what;
    }
    EXPECT_EQ(goodsCount(), 2);  // the built-in item and 20000001

    // An empty unit is allowed; only the "add new unit" entry is refused. The code is the one the
    // refused drafts used, so this also shows that none of them took it.
    GoodsDraft emptyUnit = draft(QStringLiteral("20000002"));
    emptyUnit.unit.clear();
    EXPECT_TRUE(save(emptyUnit).isDone());
}

// The barcode question comes before the name question, and a no to either ends the save with
// nothing written.
TEST_F(AddGoodsTest, BarcodeAndNameQuestions)
{
    // This item holds both the barcode and, after the update, the name that the draft repeats.
    storeGoods(QStringLiteral("30000001"), QStringLiteral("690123"));
    c().exec(QStringLiteral("update jxc_goods set g_name='a‘b' where g_sn='30000001'"));

    GoodsDraft d = draft();
    // The blanks must not hide the repeated barcode: it is compared after trimming.
    d.barcode = QStringLiteral(" 690123 ");
    d.name = QStringLiteral("a'b");  // stored as a‘b, so it repeats the stored name
    d.alertSameName = true;

    QStringList asked;
    // After a no to the barcode question the name question is not asked at all, so the list holds
    // one text.
    EXPECT_EQ(save(d, {false}, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kBarcodeTakenQuestion});
    asked.clear();
    // A yes to the first question leads on to the second. The no given there still stops the save,
    // although one repeat was already accepted.
    EXPECT_EQ(save(d, {true, false}, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, (QStringList{kBarcodeTakenQuestion, kNameTakenQuestion}));
    // Two declined saves have left only the built-in item and 30000001, and no ledger row.
    EXPECT_EQ(goodsCount(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);

    EXPECT_TRUE(save(d, {true, true}).isDone());
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"a‘b");

    // Without 重名提醒 and with an empty barcode nothing is asked.
    GoodsDraft quiet = draft(QStringLiteral("20000002"));
    // By now two stored items have this name, yet no question comes, because the draft does not
    // ask for the name alert.
    quiet.name = QStringLiteral("a'b");
    asked.clear();
    EXPECT_TRUE(save(quiet, {}, &asked).isDone());
    EXPECT_TRUE(asked.isEmpty());
}

// One draft row of the operator meets at most one obstacle. The cases list where a barcode or a
// unit name may already be in use and whether the row then still goes to the new item.
struct AdoptionCase {
    // Becomes part of the test name, so it must be unique in the list and use only letters, digits
    // and underscores.
    const char* name;
    std::function<void(db::Connection&)> setUp;  // stores what the draft row meets
    bool unitRow;      // the draft row is an extra unit (else an extra barcode)
    QString unit;      // the unit row's name
    QString barcode;   // the draft row's barcode
    // True when the row ends up under the new code in the table of extra units or extra barcodes.
    bool adopted;
};

class AdoptionTest : public AddGoodsTest, public ::testing::WithParamInterface<AdoptionCase> {};

TEST_P(AdoptionTest, DraftRowIsAdoptedOrDropped)
{
    const AdoptionCase& k = GetParam();
    // Cases without an obstacle leave this function empty, and calling an empty std::function
    // would throw.
    if (k.setUp) k.setUp(c());
    // The factor 12 differs from the 1 of the base unit, so the second unit checked at the end
    // shows which of the two was taken.
    if (k.unitRow) draftUnit(k.unit, k.barcode, 12);
    else draftBarcode(k.barcode);
    draftBarcode(QStringLiteral("OTHER"), QStringLiteral("bob"));  // another operator's draft: never adopted

    GoodsDraft d = draft();
    // The item's own barcode is an obstacle as well: a draft row that repeats it is dropped.
    d.barcode = QStringLiteral("OWN");
    ASSERT_TRUE(save(d, {true}).isDone());

    // The two kinds of draft go to different tables, so the count looks only where this kind would
    // arrive.
    const QString table = k.unitRow ? QStringLiteral("jxc_goodsdw") : QStringLiteral("jxc_goodstm");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where g_sn='20000001'").arg(table)), k.adopted ? 1 : 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodstm where g_sptm='OTHER'")), 0);
    // The other operator's draft must survive the save, as that operator may still be entering an
    // item.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodstmp where a_name='bob'")), 1);
    // An adopted unit also becomes the second unit of the goods, giving "箱,12". When the unit is
    // dropped the goods keep "台,1".
    if (k.unitRow) {
        EXPECT_EQ(secondUnit(QStringLiteral("20000001")),
                  k.adopted ? k.unit + QStringLiteral(",12") : QStringLiteral("台,1"));
    }
}

// A barcode row is dropped when its code is the item's own, belongs to goods, extra barcodes or
// extra units, or stands in a draft unit, even another operator's. A unit row with a barcode is
// tested against the first four only. A unit without a barcode is dropped just when it is named
// like the base unit.
INSTANTIATE_TEST_SUITE_P(
    Drafts, AdoptionTest,
    ::testing::Values(
        AdoptionCase{"fresh_barcode", {}, false, {}, QStringLiteral("B1"), true},
        AdoptionCase{"own_barcode", {}, false, {}, QStringLiteral("OWN"), false},
        AdoptionCase{"barcode_of_goods", [](db::Connection& c) { c.exec(QStringLiteral(
            "insert into jxc_goods (g_sn,g_sptm) values ('9','B1')")); }, false, {}, QStringLiteral("B1"), false},
        AdoptionCase{"barcode_in_goodstm", [](db::Connection& c) { c.exec(QStringLiteral(
            "insert into jxc_goodstm (g_sn,g_sptm) values ('9','B1')")); }, false, {}, QStringLiteral("B1"), false},
        AdoptionCase{"barcode_in_goodsdw", [](db::Connection& c) { c.exec(QStringLiteral(
            "insert into jxc_goodsdw (g_sn,g_sptm,dw_name,g_zhxs) values ('9','B1','箱',6)")); }, false, {},
            QStringLiteral("B1"), false},
        AdoptionCase{"barcode_in_other_operators_draft_unit", [](db::Connection& c) {
            c.exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) "
                                      "values ('-1','箱','B1',6,'bob')")); }, false, {}, QStringLiteral("B1"), false},
        AdoptionCase{"fresh_unit", {}, true, QStringLiteral("箱"), QStringLiteral("U1"), true},
        AdoptionCase{"unit_without_barcode", {}, true, QStringLiteral("箱"), {}, true},
        AdoptionCase{"unit_named_like_base_unit", {}, true, QStringLiteral("台"), {}, false},
        AdoptionCase{"unit_with_own_barcode", {}, true, QStringLiteral("箱"), QStringLiteral("OWN"), false},
        AdoptionCase{"unit_barcode_of_goods", [](db::Connection& c) { c.exec(QStringLiteral(
            "insert into jxc_goods (g_sn,g_sptm) values ('9','U1')")); }, true, QStringLiteral("箱"),
            QStringLiteral("U1"), false},
        AdoptionCase{"unit_barcode_in_goodstm", [](db::Connection& c) { c.exec(QStringLiteral(
            "insert into jxc_goodstm (g_sn,g_sptm) values ('9','U1')")); }, true, QStringLiteral("箱"),
            QStringLiteral("U1"), false},
        AdoptionCase{"unit_barcode_in_goodsdw", [](db::Connection& c) { c.exec(QStringLiteral(
            "insert into jxc_goodsdw (g_sn,g_sptm,dw_name,g_zhxs) values ('9','U1','盒',2)")); }, true,
            QStringLiteral("箱"), QStringLiteral("U1"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Several drafts saved together, as the operator leaves them: what each is tested against, with
// the engine's case-blind comparison, trimmed stored barcodes and the exact base-unit name.
struct DraftSetCase {
    // Also what PrintTo shows for a failing case, in place of the whole set of rows.
    const char* name;
    // Run as they stand before any draft is entered, so they are the barcodes already in use.
    QStringList stored;  // rows already there, each an insert
    // Set on the item being saved; drafts that repeat it in other case or with blanks around it
    // are dropped too.
    QString ownBarcode;
    // Compared exactly with the names of draft units that have no barcode, unlike the barcodes,
    // for which case does not count.
    QString baseUnit;
    // The operator's drafts in the order entered: "U:<unit>:<barcode>" or "B:<barcode>"; a
    // barcode "<null>" is stored as NULL.
    QStringList drafts;
    // Units come first and then barcodes, each in the order of their ids, so the list can differ
    // from the order of entry when the two kinds were mixed.
    QStringList adopted;  // the new item's extra units and extra barcodes afterwards, as above
};

// Found by GoogleTest through the namespace of the type. Without it a failing case would be shown
// as raw bytes.
void PrintTo(const DraftSetCase& k, std::ostream* os) { *os << k.name; }

class DraftSetTest : public AddGoodsTest, public ::testing::WithParamInterface<DraftSetCase> {
protected:
    static QVariant barcodeValue(const QString& b)
    {
        // A default QVariant is bound as NULL, while an empty string stays an empty text, so the
        // cases can tell the two kinds of missing barcode apart.
        return b == u"<null>" ? QVariant() : QVariant(b);
    }
};

TEST_P(DraftSetTest, EachDraftIsTestedAsBefore)
{
    const DraftSetCase& k = GetParam();
    // Rows in use go in first, since the save tests the drafts against what is stored at that
    // time.
    for (const QString& sql : k.stored) c().exec(sql);
    // Another operator's drafts stay as they are; their unit's barcode counts for the draft barcodes.
    draftUnit(QStringLiteral("盒"), QStringLiteral("BOB-U"), 2, QStringLiteral("bob"));
    draftBarcode(QStringLiteral("BOB-B"), QStringLiteral("bob"));
    for (const QString& d : k.drafts) {
        // Empty parts are kept, so "U:盒:" gives three parts with an empty barcode and "B:" gives
        // two. Barcodes in the cases must not contain a colon.
        const QStringList f = d.split(QLatin1Char(':'));
        if (f[0] == u"U") {
            // The code -1 marks a draft that belongs to no item yet; the save replaces it with the
            // new code or drops the row.
            c().exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1',?,?,6,?)"),
                     {f[1], barcodeValue(f[2]), QStringLiteral("admin")});
        } else {
            c().exec(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1',?,'',?)"),
                     {barcodeValue(f[1]), QStringLiteral("admin")});
        }
    }

    GoodsDraft d = draft();
    d.barcode = k.ownBarcode;
    d.unit = k.baseUnit;
    // The two yes answers cover both questions the add can ask, so the outcome depends on the
    // drafts alone.
    ASSERT_TRUE(save(d, {true, true}).isDone());

    QStringList adopted;
    db::Query q(&c(), {});
    // Stored texts are read back unchanged: a draft tested as W2 still shows here as " W2 " with
    // its blanks.
    q.open(QStringLiteral("select dw_name,g_sptm from jxc_goodsdw where g_sn='20000001' order by id"));
    for (q.first(); !q.eof(); q.next())
        adopted << QStringLiteral("U:%1:%2").arg(q.field(QStringLiteral("dw_name")).asString(),
                                                 q.field(QStringLiteral("g_sptm")).asString());
    q.open(QStringLiteral("select g_sptm from jxc_goodstm where g_sn='20000001' order by id"));
    for (q.first(); !q.eof(); q.next()) adopted << QStringLiteral("B:") + q.field(QStringLiteral("g_sptm")).asString();
    EXPECT_EQ(adopted, k.adopted);

    // Adopted or dropped, no draft of the operator may remain, or it would turn up with the next
    // item.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsdwtmp where a_name='admin'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodstmp where a_name='admin'")), 0);
    // The other operator's unit took part in the tests of the draft barcodes but must not have
    // been moved or deleted by them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsdwtmp where a_name='bob' and g_sptm='BOB-U'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodstmp where a_name='bob' and g_sptm='BOB-B'")), 1);
}

// An item 9 whose barcode is filled in for %1; the cases below use it to put a barcode in use.
const QString kGoodsRow = QStringLiteral("insert into jxc_goods (g_sn,g_sptm) values ('9','%1')");

// In case_does_not_count every draft but ABD meets a stored barcode written in other case, and
// bob-u meets the other operator's BOB-U. In own_barcode B:OWN2 is dropped because the unit 盒 of
// the same operator holds OWN2, while that unit is adopted. In the base unit case only the exact
// name pcs with an empty, NULL or blank barcode is dropped; PCS, " pcs" and pcs with barcode P1
// stay.
INSTANTIATE_TEST_SUITE_P(
    Drafts, DraftSetTest,
    ::testing::Values(
        DraftSetCase{"nothing_in_use", {}, QStringLiteral("OWN"), QStringLiteral("台"),
                     {QStringLiteral("U:箱:U1"), QStringLiteral("B:B1"), QStringLiteral("U:盒:"), QStringLiteral("B:B2")},
                     {QStringLiteral("U:箱:U1"), QStringLiteral("U:盒:"), QStringLiteral("B:B1"), QStringLiteral("B:B2")}},
        DraftSetCase{"case_does_not_count",
                     {kGoodsRow.arg(u"ABC"), QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('9','tm1')"),
                      QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('9','箱','Dw1',2)")},
                     QStringLiteral("OWN"), QStringLiteral("台"),
                     {QStringLiteral("B:abc"), QStringLiteral("U:箱:aBc"), QStringLiteral("B:TM1"), QStringLiteral("U:盒:Tm1"),
                      QStringLiteral("B:dW1"), QStringLiteral("U:袋:DW1"), QStringLiteral("B:bob-u"), QStringLiteral("B:ABD")},
                     {QStringLiteral("B:ABD")}},
        DraftSetCase{"barcodes_are_tested_trimmed",
                     {kGoodsRow.arg(u"W1"), QStringLiteral("insert into jxc_goods (g_sn,g_sptm) values ('8',' W2 ')")},
                     QStringLiteral("OWN"), QStringLiteral("台"),
                     // "\tW1 " is W1 (in use); " W2 " is W2, which no row holds: the stored " W2 " is another text.
                     {QStringLiteral("B:\tW1 "), QStringLiteral("U:箱: W1\n"), QStringLiteral("B: W2 "), QStringLiteral("U:盒: W2 "),
                      QStringLiteral("B:W3")},
                     {QStringLiteral("U:盒: W2 "), QStringLiteral("B: W2 "), QStringLiteral("B:W3")}},
        DraftSetCase{"own_barcode", {}, QStringLiteral("OWN1"), QStringLiteral("台"),
                     {QStringLiteral("B:OWN1"), QStringLiteral("B:own1"), QStringLiteral("U:箱: OWN1 "), QStringLiteral("U:盒:OWN2"),
                      QStringLiteral("B:OWN2")},
                     {QStringLiteral("U:盒:OWN2")}},
        // A draft barcode meets every operator's draft units (its own operator's too, none dropped
        // yet); a draft unit meets neither draft units nor draft barcodes.
        DraftSetCase{"draft_units_and_draft_barcodes", {}, QStringLiteral("OWN"), QStringLiteral("台"),
                     {QStringLiteral("U:箱:D1"), QStringLiteral("B:d1"), QStringLiteral("B:D2"), QStringLiteral("U:盒:D2"),
                      QStringLiteral("U:台:"), QStringLiteral("B:")},
                     {QStringLiteral("U:箱:D1"), QStringLiteral("U:盒:D2")}},
        DraftSetCase{"unit_without_barcode_named_like_the_base_unit", {}, QStringLiteral("OWN"), QStringLiteral("pcs"),
                     {QStringLiteral("U:pcs:"), QStringLiteral("U:PCS:"), QStringLiteral("U:pcs:<null>"), QStringLiteral("U:pcs:  "),
                      QStringLiteral("U:pcs:P1"), QStringLiteral("U: pcs:")},
                     {QStringLiteral("U:PCS:"), QStringLiteral("U:pcs:P1"), QStringLiteral("U: pcs:")}},
        // An empty or NULL draft barcode is the empty barcode, which the factory goods row holds.
        DraftSetCase{"empty_draft_barcode", {}, QStringLiteral("OWN"), QStringLiteral("台"),
                     {QStringLiteral("B:<null>"), QStringLiteral("B:E1"), QStringLiteral("B: ")}, {QStringLiteral("B:E1")}}),
    [](const auto& info) { return std::string(info.param.name); });

// The draft parts list of an item is stored under the code -1 with its operator. Saving a kit
// moves it to the new code; saving an ordinary item discards it.
TEST_F(AddGoodsTest, DraftBillOfMaterialsIsAdoptedOnlyForAKit)
{
    storeGoods(QStringLiteral("C1"));
    // Both operators have the same draft row, so only the operator's name can decide which one is
    // taken.
    for (const char* op : {"admin", "bob"})
        c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('-1','C1',2,?)"),
                 {QString::fromLatin1(op)});
    GoodsDraft d = draft();
    d.kit = true;
    ASSERT_TRUE(save(d).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx where g_sn='20000001' and a_name='admin'")), 1);
    // Still under -1, so the other operator can go on with it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx where g_sn='-1' and a_name='bob'")), 1);

    // A new draft for an item that is not a kit: it must be neither attached to 20000002 nor left
    // behind under -1.
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('-1','C1',2,'admin')"));
    ASSERT_TRUE(save(draft(QStringLiteral("20000002"))).isDone());
    // Apart from the parts list of the first kit, no row of the operator may be left under any
    // code.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx where a_name='admin' and g_sn<>'20000001'")), 0);
}

// The second unit in the goods row is a copy derived from the extra units. After each change to
// those, syncGoodsSecondUnit has to run to bring it up to date.
TEST_F(AddGoodsTest, SecondUnitFollowsTheFirstPositiveExtraUnit)
{
    storeGoods(QStringLiteral("G1"), {}, QStringLiteral("个"));
    // Returns the id of the new row, so that the test can later delete exactly this unit.
    auto addUnit = [this](const char* unit, double factor) {
        c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G1',?,'',?)"),
                 {QString::fromUtf8(unit), factor});
        return c().lastInsertId();
    };
    auto second = [this] { return secondUnit(QStringLiteral("G1")); };
    addUnit("零", 0);  // a factor of 0 never counts
    // A is entered before B and has the larger factor. A comes out first, so the order of entry
    // decides and not the smaller factor.
    const qint64 a = addUnit("A", 12);
    const qint64 b = addUnit("B", 6);
    syncGoodsSecondUnit(QStringLiteral("G1"));
    EXPECT_EQ(second(), u"A,12");
    c().exec(QStringLiteral("delete from jxc_goodsdw where id=?"), {a});
    syncGoodsSecondUnit(QStringLiteral("G1"));
    EXPECT_EQ(second(), u"B,6");
    // Only the unit with factor 0 is left now. It does not count, so the base unit 个 returns with
    // factor 1.
    c().exec(QStringLiteral("delete from jxc_goodsdw where id=?"), {b});
    syncGoodsSecondUnit(QStringLiteral("G1"));
    EXPECT_EQ(second(), u"个,1");
}

TEST_F(AddGoodsTest, ScanTextNeedsExactlyFiveParts)
{
    // The parts are split at the full-width comma and the outer blanks are trimmed. The first part
    // is not checked here; the fourth and fifth are joined with a blank into the origin.
    const auto five = parseScanText(QStringLiteral(" x，名称，规格，厂商，电话 "));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->name, u"名称");
    EXPECT_EQ(five->spec, u"规格");
    EXPECT_EQ(five->origin, u"厂商 电话");
    // Four commas make five empty parts, which is still a valid text. The origin is then only the
    // blank that joins the last two.
    const auto empties = parseScanText(QStringLiteral("，，，，"));
    ASSERT_TRUE(empties);
    EXPECT_EQ(empties->origin, u" ");
    // Four parts, six parts and a text with ordinary commas all give no result, so a scan of
    // another form fills in nothing.
    for (const char* t : {"x，名称，规格，厂商", "x，名称，规格，厂商，电话，多", "x,名称,规格,厂商,电话"})
        EXPECT_FALSE(parseScanText(QString::fromUtf8(t))) << t;
}

TEST_F(AddGoodsTest, OpeningStockArithmetic)
{
    EXPECT_DOUBLE_EQ(costTotalOf(10, 2.5), 25);
    // The result is optional: 30 over a stock of 10 gives 3, but with a stock of 0 or a total of 0
    // there is no average, and the caller must check before using it.
    EXPECT_DOUBLE_EQ(*averageOf(30, 10), 3);
    EXPECT_FALSE(averageOf(30, 0));
    EXPECT_FALSE(averageOf(0, 10));
}

// A failure at any statement of the save leaves the database and the pictures as they were.
TEST_F(AddGoodsTest, FailureLeavesDatabaseAndPicturesUntouched)
{
    // The camera's work file is made by hand here, in a folder that may not exist yet.
    QDir().mkpath(pictureDir());
    QImage shot(8, 8, QImage::Format_RGB32);
    shot.fill(Qt::red);
    ASSERT_TRUE(shot.save(cameraWorkPath(), "JPEG"));
    storeGoods(QStringLiteral("C1"));
    // One draft of each kind, together with the parts list below and the kit flag, makes the save
    // reach every statement that the loop lets fail.
    draftUnit(QStringLiteral("箱"), QStringLiteral("U1"), 6);
    draftBarcode(QStringLiteral("B1"));
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('-1','C1',2,'admin')"));

    GoodsDraft d = draft();
    d.kit = true;
    d.cameraShot = true;
    // Counts are enough to notice a row added, moved or deleted. The last entry carries its own
    // condition, which works because the text is simply appended after "from".
    auto snapshot = [this] {
        QStringList counts;
        for (const char* table : {"jxc_goods", "jxc_goodslist", "jxc_goodsdw", "jxc_goodstm", "jxc_goodsdwtmp",
                                  "jxc_goodstmp", "jxc_plxx where g_sn='-1'"})
            counts << text(QStringLiteral("select count(*) from ") + QString::fromLatin1(table));
        return counts.join(QLatin1Char('/'));
    };
    const QString before = snapshot();
    // The blank at the end of the first prefix matters: without it the text would also fit the
    // inserts into jxc_goodslist, jxc_goodsdw and jxc_goodstm, whose names begin the same way.
    for (const char* prefix : {"insert into jxc_goods ", "update jxc_plxx", "insert into jxc_goodslist",
                               "insert into jxc_goodsdw", "update jxc_goods set", "insert into jxc_goodstm",
                               "delete from jxc_goodstmp"}) {
        failAt(QString::fromLatin1(prefix));
        EXPECT_ANY_THROW(save(d)) << prefix;
        // The hook has to go before the snapshot, whose own queries would otherwise pass through
        // it.
        db::Connection::setStatementHook({});
        EXPECT_EQ(snapshot(), before) << prefix;
        // The work file is still in place and nothing lies under the new code, so a failed save
        // can be repeated with the same photo.
        EXPECT_TRUE(QFile::exists(cameraWorkPath())) << prefix;
        EXPECT_FALSE(QFile::exists(goodsPicturePath(QStringLiteral("20000001")))) << prefix;
    }
    // The same draft goes through once no statement fails, so the errors above came from the hook
    // and the drafts were still there to adopt. The photo has left the work file and lies under
    // the goods' code.
    ASSERT_TRUE(save(d).isDone());
    EXPECT_TRUE(QFile::exists(goodsPicturePath(QStringLiteral("20000001"))));
    EXPECT_FALSE(QFile::exists(cameraWorkPath()));
}

// The picture/ folder of the program as it fails on a clerk's machine: the goods are saved all the
// same, the note after the save names the picture and says the true cause in Chinese, and an old
// picture stays whole with nothing cut beside it.
using test::FailingPictureFolder;

// The parameter is the kind of folder failure; the expectations are the same for all kinds, only
// the stated cause differs.
class PictureNotKept : public AddGoodsTest, public ::testing::WithParamInterface<FailingPictureFolder> {};

TEST_P(PictureNotKept, TheGoodsAreSavedAndTheNoteSaysWhy)
{
    test::FailingPictureFolderPlace place(GetParam());
    JXC_NEEDS_SMALL_DISK(place);
    // picture/ of the program folder lies on the failing disk (or in the other user's folder).
    ASSERT_TRUE(place.link());
    // Random pixels hardly compress, so the picture file needs real room on the disk; a plain
    // picture might still fit on a nearly full one.
    QImage noise(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, QRandomGenerator::global()->generate());
    const QString browsed = QDir(dir->path()).filePath(QStringLiteral("新图片.png"));
    ASSERT_TRUE(noise.save(browsed));
    GoodsDraft first = draft(QStringLiteral("20000001"));
    first.browsedPicture = browsed;
    QString note;
    // This save runs while the folder still works. It makes the old picture for the later
    // comparison, and its empty note shows that a note appears only on trouble. The command is
    // called directly because save() does not pass a note.
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return addGoods(first, a, &note); }, {}).isDone());
    ASSERT_TRUE(note.isEmpty()) << note.toStdString();
    const QString old = goodsPicturePath(QStringLiteral("20000001"));
    // Kept byte by byte, as a picture that was cut short would still exist under the same name.
    const QByteArray oldBytes = test::readFile(old);
    ASSERT_FALSE(oldBytes.isEmpty());

    // The folder starts to fail only here, after the first picture is in place. Where the failure
    // cannot be produced the rest is skipped instead of reported as an error.
    if (!place.fail()) GTEST_SKIP() << "this failure cannot be made here";
    // Hidden files are listed too, so a leftover temporary file would show up in the comparison at
    // the end.
    const QStringList before = QDir(pictureDir()).entryList(QDir::Files | QDir::Hidden);
    const QString said = place.said();

    // A new item with a picture chosen by 浏览.
    GoodsDraft second = draft(QStringLiteral("20000002"));
    second.browsedPicture = browsed;
    // A picture that cannot be stored is not a refusal: the outcome is done, the row exists, and
    // only the note tells of the missing picture.
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return addGoods(second, a, &note); }, {}).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='20000002'")), 1);
    EXPECT_EQ(note, QStringLiteral("商品已保存，但商品图片 %1 没有保存。\r\n\r\n")
                        .arg(QDir::toNativeSeparators(goodsPicturePath(QStringLiteral("20000002")))) + said);

    // A change of the first item with a new picture over its old one.
    GoodsChange change;
    // count() serves here to read one whole number, the row id that the change needs.
    change.id = count(QStringLiteral("select id from jxc_goods where g_sn='20000001'"));
    change.previousCode = QStringLiteral("20000001");
    // The copied draft still names the browsed picture, so the change tries to write over the
    // picture stored for this code.
    change.draft = first;
    change.draft.name = QStringLiteral("pen-02");
    // Emptied so that the text of the save before cannot satisfy the check below.
    note.clear();
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return modifyGoods(change, a, &note); }, {}).isDone());
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"pen-02");
    EXPECT_EQ(note, QStringLiteral("商品已保存，但商品图片 %1 没有保存。\r\n\r\n").arg(QDir::toNativeSeparators(old)) + said);

    EXPECT_EQ(test::readFile(old), oldBytes);
    // The same list as before the two saves: no picture for 20000002 and no half-written file
    // beside the old one.
    EXPECT_EQ(QDir(pictureDir()).entryList(QDir::Files | QDir::Hidden), before);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PictureNotKept,
    ::testing::Values(test::kPictureDiskFull, test::kPictureDiskReadOnly, test::kPictureFolderNotWritable),
    [](const auto& info) { return std::string(info.param.name); });

// A goods code may contain characters that would lead out of the picture folder or into another
// one. Such goods are saved, but their photo is not stored.
TEST_F(AddGoodsTest, CodeThatIsNoPlainFileNameSavesWithoutPicture)
{
    QDir().mkpath(pictureDir());
    QImage shot(8, 8, QImage::Format_RGB32);
    shot.fill(Qt::blue);
    ASSERT_TRUE(shot.save(cameraWorkPath(), "JPEG"));
    // The place to which the code ../x would lead from the picture folder.
    const QString outside = QDir(dir->path()).filePath(QStringLiteral("x.jpg"));
    for (const char* code : {"../x", "a/b", "..", "a\\b"}) {
        GoodsDraft d = draft(QString::fromLatin1(code));
        d.cameraShot = true;
        // No save uses up the photo, so the one work file serves all four codes.
        ASSERT_TRUE(save(d).isDone()) << code;
    }
    EXPECT_FALSE(QFile::exists(outside));
    // The work file is the only file left, so no code produced a picture under some altered name
    // either.
    EXPECT_EQ(QDir(pictureDir()).entryList(QDir::Files), QStringList{QStringLiteral("jxc.jpg")});
}

TEST_F(AddGoodsTest, ClearDraftRowsTouchesOnlyTheOperatorsRows)
{
    draftUnit(QStringLiteral("箱"), {}, 6);
    draftUnit(QStringLiteral("箱"), {}, 6, QStringLiteral("bob"));
    draftBarcode(QStringLiteral("B1"));
    draftBarcode(QStringLiteral("B2"), QStringLiteral("bob"));
    // Three rows: the operator's draft, the other operator's draft, and a row of the operator that
    // already belongs to item P. Only the first may go, which leaves the 2 counted at the end.
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('-1','C1',2,'admin'),"
                            "('-1','C1',2,'bob'),('P','C1',2,'admin')"));
    clearDraftRows();
    for (const char* table : {"jxc_goodsdwtmp", "jxc_goodstmp"}) {
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where a_name='admin'").arg(QLatin1String(table))), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where a_name='bob'").arg(QLatin1String(table))), 1);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx")), 2);
}

}  // namespace

namespace {

// One goods item through the goods add window or through the purchase picker's quick add, and
// every column of its goods row and of its opening ledger row as stored: each column that holds
// a value as "column=value" (sorted, joined by '|'), so that a column left to NULL that gets a
// value, or one that loses it, shows as well as a changed value.
struct StoredRowCase {
    const char* name;
    bool quick;          // through quickAddGoods (else addGoods)
    bool ownSupplier;    // the enabled default supplier is 100002 (else the built-in one)
    // Holds a code with blanks in one of the drafts, so the rows are looked up by the code in the
    // outcome and not by this one.
    GoodsDraft draft;    // the quick add reads only its GoodsFields
    const char* goods;
    const char* opening;
    // A friend defined in the class is found through its argument type, so a failure names the
    // case instead of showing the bytes of the struct.
    friend void PrintTo(const StoredRowCase& k, std::ostream* os) { *os << k.name; }
};

QString storedRow(db::Connection& c, const QString& table, const QString& code)
{
    db::Query q(&c, {});
    q.open(QStringLiteral("select * from %1 where g_sn=?").arg(table), {code});
    // Any other number of rows comes back as a text such as "0 rows", which cannot equal an
    // expected row and so states the cause in the failure.
    if (q.recordCount() != 1) return QStringLiteral("%1 rows").arg(q.recordCount());
    QStringList cols;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const db::Field f = q.field(i);
        // The id depends on earlier inserts and says nothing about the add. NULL columns are left
        // out, while an empty text stays as "color_name=", so the two remain distinct.
        if (f.name() == u"id" || f.isNull()) continue;
        cols << f.name() + QLatin1Char('=') + f.asString();
    }
    // Sorting makes the text independent of the column order of the table. It works on the whole
    // "column=value" text, and as digits sort before the equals sign, dw_name2 comes before
    // dw_name and g_sj1 before g_sj.
    cols.sort();
    return cols.join(QLatin1Char('|'));
}

GoodsDraft fullDraft()
{
    // The texts have blanks around them to show that they are stored trimmed. The apostrophe in
    // the name is stored as ‘, but the short code GB A'1 keeps the plain one.
    GoodsDraft d = inDefaultClass(QStringLiteral(" 20000001 "), QStringLiteral(" 钢笔 A'1 "));
    d.spec = QStringLiteral(" 0.5mm ");
    d.unit = QStringLiteral(" 支 ");
    d.color = QStringLiteral(" 红色 ");
    d.shelf = QStringLiteral(" A-01 ");
    d.origin = QStringLiteral(" Hero ");
    d.note = QStringLiteral(" n1 ");
    d.salePrice = 12.5;
    // Stored as the whole number 3 in g_zdkc.
    d.minStock = 2.6;
    d.openingStock = 3;
    // Shows where the average is rounded: the full add stores 2.345 as purchase price but 2.35 in
    // g_pjjj. In the ledger gl_zje is 2.345 x 3 = 7.035, while gl_kczje is 2.35 x 3 = 7.05.
    d.average = 2.345;  // the purchase price is 0
    d.costTotal = 7.035;
    d.gift = true;
    d.barcode = QStringLiteral(" 6901 ");
    // Go to g_sj1 to g_sj5 in this order; the values all differ, so a swapped pair would show.
    d.levels = {11, 10.5, 10, 9.5, 9};
    d.fixedCost = true;
    return d;
}

// A kit with a purchase price, a negative average, no barcode and no opening stock.
GoodsDraft sparseDraft()
{
    GoodsDraft d = inDefaultClass(QStringLiteral("20000001"), QStringLiteral("kit"));
    // A purchase price other than 0 keeps the average out of the price columns: g_jj, g_scjj and
    // g_cbj are 3, and the negative average appears only in g_pjjj and gl_pjjj.
    d.purchasePrice = 3;
    d.average = -2.345;
    // Stored as g_tssp=True. With no unit typed, the full add stores an empty second unit with
    // factor 1.
    d.kit = true;
    return d;
}

class StoredRowTest : public test::MasterdataTest, public ::testing::WithParamInterface<StoredRowCase> {};

TEST_P(StoredRowTest, GoodsRowAndOpeningRowAreStoredColumnByColumn)
{
    const StoredRowCase& k = GetParam();
    // The default mark is first taken from all suppliers, so that 100002 is the only default and
    // its code and name must appear in both rows.
    if (k.ownSupplier) {
        c().exec(QStringLiteral("update jxc_ghsxx set ghs_default=0"));
        c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_default,ghs_forbid) "
                                "values ('100002','自家供货商',1,0)"));
    }
    // The quick add takes no answers. The full add gets an empty list, as neither draft repeats a
    // stored barcode or asks for the name alert.
    const cmd::Outcome o = k.quick ? quickAddGoods(k.draft)
                                   : runWith([&k](const cmd::Answers& a) { return addGoods(k.draft, a); }, {});
    ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    // The message is the stored code without blanks, so " 20000001 " in the draft is found as
    // 20000001. Both sides are compared as UTF-8 bytes, the form in which the expected texts are
    // written.
    EXPECT_EQ(storedRow(c(), QStringLiteral("jxc_goods"), o.message).toStdString(), k.goods);
    EXPECT_EQ(storedRow(c(), QStringLiteral("jxc_goodslist"), o.message).toStdString(), k.opening);
}

// The quick add leaves the barcode, the second unit, the price levels and the fixed cost unset
// (NULL), keeps a purchase price of 0 where the full add takes the average, and rounds the average
// on its decimal value: -2.345 is -2.35 there and -2.34 in the full add.
INSTANTIATE_TEST_SUITE_P(
    BothAdds, StoredRowTest,
    ::testing::Values(
        StoredRowCase{"full", false, false, fullDraft(),
                      "color_name=红色|dw_name2=支|dw_name=支|g_bz=n1|g_cbj=2.345|g_cgpl=0|g_clxs=0|"
                      "g_dxdz=False|g_dzll=1|g_gdcbj=True|g_hyj=7.035|g_iszp=True|g_jgpl=0|g_jj=2.345|"
                      "g_jm=GB A'1|g_jy=False|g_kc=3|g_name=钢笔 A‘1|g_pjjj=2.35|g_plpl=0|g_sccs=Hero|"
                      "g_scjj=2.345|g_sj1=11|g_sj2=10.5|g_sj3=10|g_sj4=9.5|g_sj5=9|g_sj=12.5|"
                      "g_sn=20000001|g_sptm=6901|g_tj=0|g_tjqx=False|g_tjsp=False|g_tssp=False|"
                      "g_xspl=0|g_zdkc=3|g_zhxs=1|gc_cid=2|gc_sn=1000|gg_name=0.5mm|ghs_sn=100001|"
                      "hj_name=A-01",
                      "a_name=admin|ck_name=|ck_sn=|color_name=红色|dw_name=支|g_jm=GB A'1|g_name=钢笔 A‘1|"
                      "g_sn=20000001|g_xlh=|gg_name=0.5mm|ghs_name=普通供货商|ghs_sn=100001|gl_checker=|"
                      "gl_chkrq=|gl_dj=2.345|gl_djh=|gl_dqkc=0|gl_fdmc=|gl_flag=qc|gl_kc=3|"
                      "gl_kczje=7.05|gl_kdrq=2019-01-01|gl_lr=0|gl_note=期初数|gl_pjjj=2.35|gl_sl=3|"
                      "gl_sqje=0|gl_sqsl=0|gl_sysl=3|gl_zje=7.035|t_ph=|u_name="},
        StoredRowCase{"quick", true, false, fullDraft(),
                      "color_name=红色|dw_name=支|g_bz=n1|g_cbj=0|g_cgpl=0|g_clxs=0|g_dxdz=False|g_dzll=1|"
                      "g_hyj=7.035|g_iszp=True|g_jgpl=0|g_jj=0|g_jm=GB A'1|g_jy=False|g_kc=3|"
                      "g_name=钢笔 A‘1|g_pjjj=2.35|g_plpl=0|g_sccs=Hero|g_scjj=0|g_sj=12.5|g_sn=20000001|"
                      "g_tj=0|g_tjqx=False|g_tjsp=False|g_tssp=False|g_xspl=0|g_zdkc=3|gc_cid=2|"
                      "gc_sn=1000|gg_name=0.5mm|ghs_sn=100001|hj_name=A-01",
                      "a_name=admin|ck_name=|ck_sn=|color_name=红色|dw_name=支|g_jm=GB A'1|g_name=钢笔 A‘1|"
                      "g_sn=20000001|g_xlh=|gg_name=0.5mm|ghs_name=普通供货商|ghs_sn=100001|gl_checker=|"
                      "gl_chkrq=|gl_dj=0|gl_djh=|gl_dqkc=0|gl_fdmc=|gl_flag=qc|gl_kc=3|gl_kczje=7.05|"
                      "gl_kdrq=2019-01-01|gl_lr=0|gl_note=期初数|gl_pjjj=2.35|gl_sl=3|gl_sqje=0|gl_sqsl=0|"
                      "gl_sysl=3|gl_zje=0|t_ph=|u_name="},
        StoredRowCase{"full_sparse", false, true, sparseDraft(),
                      "color_name=|dw_name2=|dw_name=|g_bz=|g_cbj=3|g_cgpl=0|g_clxs=0|g_dxdz=False|"
                      "g_dzll=1|g_gdcbj=False|g_hyj=0|g_iszp=False|g_jgpl=0|g_jj=3|g_jm=KIT|g_jy=False|"
                      "g_kc=0|g_name=kit|g_pjjj=-2.34|g_plpl=0|g_sccs=|g_scjj=3|g_sj1=0|g_sj2=0|"
                      "g_sj3=0|g_sj4=0|g_sj5=0|g_sj=0|g_sn=20000001|g_sptm=|g_tj=0|g_tjqx=False|"
                      "g_tjsp=False|g_tssp=True|g_xspl=0|g_zdkc=0|g_zhxs=1|gc_cid=2|gc_sn=1000|"
                      "gg_name=|ghs_sn=100002|hj_name=",
                      "a_name=admin|ck_name=|ck_sn=|color_name=|dw_name=|g_jm=KIT|g_name=kit|"
                      "g_sn=20000001|g_xlh=|gg_name=|ghs_name=自家供货商|ghs_sn=100002|gl_checker=|"
                      "gl_chkrq=|gl_dj=3|gl_djh=|gl_dqkc=0|gl_fdmc=|gl_flag=qc|gl_kc=0|gl_kczje=0|"
                      "gl_kdrq=2019-01-01|gl_lr=0|gl_note=期初数|gl_pjjj=-2.34|gl_sl=0|gl_sqje=0|"
                      "gl_sqsl=0|gl_sysl=0|gl_zje=0|t_ph=|u_name="},
        StoredRowCase{"quick_sparse", true, true, sparseDraft(),
                      "color_name=|dw_name=|g_bz=|g_cbj=3|g_cgpl=0|g_clxs=0|g_dxdz=False|g_dzll=1|"
                      "g_hyj=0|g_iszp=False|g_jgpl=0|g_jj=3|g_jm=KIT|g_jy=False|g_kc=0|g_name=kit|"
                      "g_pjjj=-2.35|g_plpl=0|g_sccs=|g_scjj=3|g_sj=0|g_sn=20000001|g_tj=0|g_tjqx=False|"
                      "g_tjsp=False|g_tssp=True|g_xspl=0|g_zdkc=0|gc_cid=2|gc_sn=1000|gg_name=|"
                      "ghs_sn=100002|hj_name=",
                      "a_name=admin|ck_name=|ck_sn=|color_name=|dw_name=|g_jm=KIT|g_name=kit|"
                      "g_sn=20000001|g_xlh=|gg_name=|ghs_name=自家供货商|ghs_sn=100002|gl_checker=|"
                      "gl_chkrq=|gl_dj=3|gl_djh=|gl_dqkc=0|gl_fdmc=|gl_flag=qc|gl_kc=0|gl_kczje=0|"
                      "gl_kdrq=2019-01-01|gl_lr=0|gl_note=期初数|gl_pjjj=-2.35|gl_sl=0|gl_sqje=0|"
                      "gl_sqsl=0|gl_sysl=0|gl_zje=0|t_ph=|u_name="}),
    [](const ::testing::TestParamInfo<StoredRowCase>& i) { return std::string(i.param.name); });

}  // namespace
