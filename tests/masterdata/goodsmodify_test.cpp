// Changing stored goods: the modify save with its cascade, the short code, the quick add.

#include "masterdatafixture.h"

#include "support/diskfaults.h"
#include "support/goodsopened.h"

#include "core/schemacatalog.h"
#include "core/settings.h"
#include "masterdata/extraunits.h"
#include "masterdata/goodscatalog.h"
#include "masterdata/goodsmodify.h"
#include "masterdata/goodspicture.h"

#include <QDir>
#include <QFile>

using namespace jxc;
using namespace jxc::masterdata;

namespace {

// Checks that changing a stored goods item keeps the tables that refer to it consistent, and that
// the quick add stores the same data as the full add window. A test adds goods through addGoods,
// takes a GoodsChange from openedGoods, edits its draft and passes it to modifyGoods; the result
// is then read back with plain SQL. The order matters, because a change carries the state at
// opening and the save is judged against what was stored then or since. Picture files on disk are
// part of the checked state, so code changes are tested for both the rows and the file.
class ModifyGoodsTest : public test::MasterdataTest {
protected:
    // Adds a goods item as the add window does (with its opening row).
    void add(const QString& code, double stock = 0, double average = 0)
    {
        // Purchase price 2 is the value the opening row falls back to when the average is 0, so
        // the expected prices further down depend on it.
        GoodsDraft d;
        d.className = QStringLiteral("默认类别");
        d.classSn = QStringLiteral("1000");
        d.classCid = QStringLiteral("2");
        d.code = code;
        d.name = QStringLiteral("pen-01");
        d.unit = QStringLiteral("支");
        d.purchasePrice = 2;
        d.average = average;
        d.openingStock = stock;
        // A failed assertion here leaves only this helper; the calling test runs on and then fails
        // at its own checks.
        ASSERT_TRUE(runWith([d](const cmd::Answers& a) { return addGoods(d, a); }, {}).isDone());
    }
    // Take this after the rows a test prepares are in place: the change holds what was stored at
    // this moment, and the tests edit only the draft fields they are about.
    static GoodsChange opened(const QString& code) { return test::openedGoods(code); }
    // The change is captured by value, so the same object can be saved again after a declined
    // attempt.
    cmd::Outcome save(const GoodsChange& ch, QList<bool> answers = {}, QStringList* asked = nullptr)
    {
        return runWith([ch](const cmd::Answers& a) { return modifyGoods(ch, a); }, std::move(answers), asked);
    }
    // Adds a receipt row beside the opening row that add() made. The average price is fixed at 1,
    // so the stock value equals the stock, and a row rewritten by a save is easy to tell from an
    // untouched one.
    void ledger(const QString& code, const QString& djh, const QString& date, const QString& name, double kc)
    {
        c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_kc,gl_pjjj,gl_kczje) "
                                "values ('cj',?,?,?,?,?,1,?)"),
                 {djh, date, code, name, kc, kc});
    }
};

TEST_F(ModifyGoodsTest, CodeChangeCarriesIntoEveryTableAndThePicture)
{
    add(QStringLiteral("20000001"), 5);
    // A second goods item is needed because the kit table names codes in two columns: 20000001 is
    // once the component of 20000009 and once the kit that contains it.
    add(QStringLiteral("20000009"));
    // One row naming the old code in every place a code lives (the ledger has its opening row).
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn) values ('CJ24030510001','20000001')"));
    // These document tables get the same minimal row, since only the code column matters here.
    for (const char* t : {"jxc_thsp", "jxc_lsxssp", "jxc_xsthsp", "jxc_scrksp", "jxc_bmlysp", "jxc_kcpdsp"})
        c().exec(QStringLiteral("insert into %1 (gl_djh,g_sn) values ('X1','20000001')").arg(QLatin1String(t)));
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('20000009','20000001',1)"));
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('20000001','20000009',1)"));
    c().exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj) values ('20000001','200001',3)"));
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('20000001','箱',12)"));
    c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('20000001','X9')"));
    c().exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,g_sn,gl_sl) values ('cj','CJ1','20000001',5)"));
    c().exec(QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,g_sn,gl_sl) values ('xs','XS1','20000001',1)"));
    c().exec(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values ('20000001',2)"));
    // Another operator's picked row, staged extra unit and barcode and report work row.
    c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values "
                            "('20000001',10,7,70,1,'李四')"));
    c().exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_zhxs,a_name) values ('20000001','盒',6,'李四')"));
    c().exec(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,a_name) values ('20000001','X8','李四')"));
    c().exec(QStringLiteral("insert into jxc_jxchz (g_sn,hz_kc,a_name) values ('20000001',5,'李四')"));
    // The folder may not exist yet, and opening the file for writing would not create it.
    QDir().mkpath(pictureDir());
    QFile pic(goodsPicturePath(QStringLiteral("20000001")));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write("old");
    pic.close();

    GoodsChange ch = opened(QStringLiteral("20000001"));
    // The goods has a component row of its own above, so it is saved as a kit, and that row is
    // expected to survive under the new code.
    ch.draft.kit = true;
    // The blanks must be trimmed before the code is compared or written; the message of the
    // finished save returns the trimmed code.
    ch.draft.code = QStringLiteral(" 20000099 ");
    const cmd::Outcome o = save(ch);
    ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    EXPECT_EQ(o.message, u"20000099");

    const struct {
        const char* table;
        const char* column;
        int rows;
    } places[] = {{"jxc_goods", "g_sn", 1},    {"jxc_goodslist", "g_sn", 1}, {"jxc_jhsp", "g_sn", 1},
                  {"jxc_thsp", "g_sn", 1},     {"jxc_lsxssp", "g_sn", 1},    {"jxc_xsthsp", "g_sn", 1},
                  {"jxc_plxx", "g_sn", 1},     {"jxc_plxx", "pl_gsn", 1},    {"jxc_scrksp", "g_sn", 1},
                  {"jxc_bmlysp", "g_sn", 1},   {"jxc_kcpdsp", "g_sn", 1},    {"jxc_khbj", "g_sn", 1},
                  {"jxc_goodsdw", "g_sn", 1},  {"jxc_goodstm", "g_sn", 1},   {"jxc_rklist", "g_sn", 1},
                  {"jxc_cklist", "g_sn", 1},   {"jxc_tm", "g_sn", 1},        {"jxc_tempspxf", "g_sn", 1},
                  {"jxc_goodsdwtmp", "g_sn", 1}, {"jxc_goodstmp", "g_sn", 1}, {"jxc_jxchz", "g_sn", 1}};
    // Both directions are needed: no row with the old code alone would also hold if the save had
    // deleted the rows, so the count under the new code is checked too.
    for (const auto& p : places) {
        const QString t = QLatin1String(p.table), col = QLatin1String(p.column);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2='20000001'").arg(t, col)), 0) << p.table << p.column;
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2='20000099'").arg(t, col)), p.rows) << p.table << p.column;
    }
    // No column of the set that holds a goods code keeps the old one.
    for (const ColumnRef& col : goodsCodeColumns())
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2='20000001'").arg(col.table, col.column)), 0)
            << col.table.toStdString() << '.' << col.column.toStdString();
    // The picked row shows in its operator's picker, joined to the goods by the new code.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn and a.a_name='李四'")), 1);
    // The kit 20000009 now names its component by the new code.
    EXPECT_EQ(text(QStringLiteral("select pl_gsn from jxc_plxx where g_sn='20000009'")), u"20000099");
    // The newest log entry names the goods before and after the change. The specification was left
    // empty, which is why its label is followed directly by the full stop.
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              u"修改商品，原商品信息，编号：20000001，名称：pen-01，规格型号：。新商品信息，编号：20000099，名称：pen-01，"
              u"规格型号：。");
    EXPECT_FALSE(QFile::exists(goodsPicturePath(QStringLiteral("20000001"))));
    EXPECT_TRUE(QFile::exists(goodsPicturePath(QStringLiteral("20000099"))));
}

TEST_F(ModifyGoodsTest, PictureOfTheNewCodeIsKept)
{
    add(QStringLiteral("20000001"));
    QDir().mkpath(pictureDir());
    // Each file contains its own code as text, so reading the file of the new code afterwards
    // shows which picture survived. An existing picture there must not be overwritten by the one
    // being moved.
    for (const char* code : {"20000001", "20000099"}) {
        QFile f(goodsPicturePath(QString::fromLatin1(code)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(code);
    }
    GoodsChange ch = opened(QStringLiteral("20000001"));
    ch.draft.code = QStringLiteral("20000099");
    ASSERT_TRUE(save(ch).isDone());
    QFile f(goodsPicturePath(QStringLiteral("20000099")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("20000099"));
}

// A code change while picture/ cannot be written: the change is saved, the picture stays whole under
// the old code, and the note names both files, the true cause and how the move is finished. Once
// the folder takes files again, saving the goods again (its code as it stands) moves the picture.
class PictureNotRenamed : public ModifyGoodsTest, public ::testing::WithParamInterface<test::FailingPictureFolder> {};

TEST_P(PictureNotRenamed, TheChangeIsSavedTheNoteSaysWhyAndALaterSaveMovesThePicture)
{
    test::FailingPictureFolderPlace place(GetParam());
    JXC_NEEDS_SMALL_DISK(place);
    // The order is fixed: the picture folder is linked to the failing place first, the old picture
    // is written while it still takes files, and only then is the failure switched on.
    ASSERT_TRUE(place.link());
    add(QStringLiteral("20000001"));
    const QString old = goodsPicturePath(QStringLiteral("20000001"));
    test::writeFile(old, QByteArray("old picture"));
    // Where the failure cannot be produced, the test is skipped, because the move would succeed
    // and the note checked below would not appear.
    if (!place.fail()) GTEST_SKIP() << "this failure cannot be made here";

    GoodsChange ch = opened(QStringLiteral("20000001"));
    ch.draft.code = QStringLiteral("20000099");
    QString note;
    // The note is separate from the outcome: the database change is complete and the result is
    // Done even though the picture could not be moved.
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return modifyGoods(ch, a, &note); }, {}).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='20000099'")), 1);
    const QString said = place.said();
    const QString fresh = goodsPicturePath(QStringLiteral("20000099"));
    // The note is built from three parts in this order: which file kept its old name and which
    // name it should have had, the cause reported by the failing place, and how to finish the
    // move. Both paths use native separators as the user sees them.
    EXPECT_EQ(note, QStringLiteral("商品已保存，但商品图片 %1 没有改为新编号的 %2，该商品暂时没有图片。\r\n\r\n")
                            .arg(QDir::toNativeSeparators(old), QDir::toNativeSeparators(fresh)) +
                        said +
                        QStringLiteral("\r\n\r\n图片文件夹可以写入以后，在“修改商品”中再保存一次这个商品，图片就会改为新编号的；"
                                       "如果本程序在那之前退出过，请在“修改商品”中用商品图片的“操作 → 浏览”选择图片文件 %1 后保存。")
                            .arg(QDir::toNativeSeparators(old)));
    // The old picture is complete and nothing exists under the new name, so a failed move leaves
    // no partial file that could pass for the picture.
    EXPECT_EQ(test::readFile(old), QByteArray("old picture"));
    EXPECT_FALSE(QFile::exists(fresh));

    // Saved again while the folder still takes nothing: the same note, nothing lost.
    QString again;
    // The goods are opened under the new code and saved without edits, so nothing in this change
    // names 20000001. The move still outstanding has to be remembered from the first save, which
    // is also why the note gives another way for the case that the program has been closed.
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return modifyGoods(opened(QStringLiteral("20000099")), a, &again); }, {})
                    .isDone());
    EXPECT_EQ(again, note);
    EXPECT_EQ(test::readFile(old), QByteArray("old picture"));

    ASSERT_TRUE(place.heal());
    // The text is a marker: only a call that really clears the note can leave it empty, so an
    // untouched argument would fail the check.
    QString healed = QStringLiteral("not run");
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return modifyGoods(opened(QStringLiteral("20000099")), a, &healed); }, {})
                    .isDone());
    EXPECT_EQ(healed, QString());
    EXPECT_EQ(test::readFile(fresh), QByteArray("old picture"));
    EXPECT_FALSE(QFile::exists(old));
}

// A rename takes no room of the disk: a full one moves the picture.
INSTANTIATE_TEST_SUITE_P(Folders, PictureNotRenamed,
                         ::testing::Values(test::kPictureDiskReadOnly, test::kPictureFolderNotWritable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModifyGoodsTest, RefusalsAndQuestions)
{
    add(QStringLiteral("20000001"));
    add(QStringLiteral("20000002"));
    // Gives the second goods a name and barcode of its own, which serve first as its own values
    // and then as the ones 20000001 collides with.
    c().exec(QStringLiteral("update jxc_goods set g_name='铅笔',g_sptm='690001' where g_sn='20000002'"));

    // Its own barcode and name are no repeat.
    GoodsChange own = opened(QStringLiteral("20000002"));
    // With the same-name alert on, the search for repeats must leave out the goods being saved, or
    // each unchanged save would ask about itself.
    own.draft.alertSameName = true;
    QStringList none;
    EXPECT_TRUE(save(own, {}, &none).isDone());
    EXPECT_TRUE(none.isEmpty());

    GoodsChange ch = opened(QStringLiteral("20000001"));
    ch.draft.code = QStringLiteral("20000002");
    // A code in use is refused outright, unlike a repeated barcode or name, which the user may
    // accept.
    EXPECT_EQ(save(ch).message, kModifyCodeTaken);

    GoodsChange builtin = opened(kBuiltinGoodsSn);
    builtin.draft.code = QStringLiteral("20000077");
    EXPECT_EQ(save(builtin).message, kBuiltinKeepsCode);

    ch = opened(QStringLiteral("20000001"));
    ch.draft.name = QStringLiteral("铅笔");
    ch.draft.barcode = QStringLiteral("690001");
    ch.draft.alertSameName = true;
    QStringList asked;
    // The barcode question comes before the name question. Answering yes and then no declines the
    // whole save, so nothing of it may be written, not even the barcode already agreed to.
    EXPECT_EQ(save(ch, {true, false}, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, (QStringList{kBarcodeTakenQuestion, kModifyNameTakenQuestion}));
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"pen-01");
    EXPECT_TRUE(save(ch, {true, true}).isDone());
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"铅笔");
}

TEST_F(ModifyGoodsTest, OpeningRowUpdatedWithTheAverageElseThePresetPrice)
{
    add(QStringLiteral("20000001"), 4, 3);
    struct Case {
        double average;
        double price;  // gl_pjjj expected
    };
    // The first case has an average of its own, giving a stock value of 10 × 2.5 = 25. The second
    // has none, so the purchase price 2 steps in and the value is 10 × 2 = 20. The second case
    // runs on the goods as the first one left them.
    for (const Case& k : {Case{2.5, 2.5}, Case{0, 2}}) {
        GoodsChange ch = opened(QStringLiteral("20000001"));
        ch.draft.openingStock = 10;
        ch.draft.average = k.average;
        ASSERT_TRUE(save(ch).isDone());
        db::Query q(&c(), {});
        q.open(QStringLiteral("select * from jxc_goodslist where gl_flag='qc' and g_sn='20000001'"));
        // Exactly one opening row: the save updates the existing row, where a second insert would
        // count the opening stock twice.
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.field(QStringLiteral("gl_kdrq")).asString(), u"2019-01-01");  // the add window's date stays
        for (const char* col : {"gl_sl", "gl_sysl", "gl_kc"})
            EXPECT_DOUBLE_EQ(q.field(QString::fromLatin1(col)).asFloat(), 10) << col;
        // Price and amount of the opening row follow the purchase price in both cases, 10 × 2 =
        // 20; only the average and the stock value follow the average entered.
        EXPECT_DOUBLE_EQ(q.field(QStringLiteral("gl_dj")).asFloat(), 2);
        EXPECT_DOUBLE_EQ(q.field(QStringLiteral("gl_zje")).asFloat(), 20);
        EXPECT_DOUBLE_EQ(q.field(QStringLiteral("gl_pjjj")).asFloat(), k.price) << k.average;
        EXPECT_DOUBLE_EQ(q.field(QStringLiteral("gl_kczje")).asFloat(), 10 * k.price) << k.average;
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_kc from jxc_goods where g_sn='20000001'")), 10);
    }
}

TEST_F(ModifyGoodsTest, MissingOpeningRowIsInsertedUnderTheNewCode)
{
    add(QStringLiteral("20000001"));
    // Removes the opening row that add() wrote, so the save finds nothing to update and has to
    // insert one.
    c().exec(QStringLiteral("delete from jxc_goodslist"));
    GoodsChange ch = opened(QStringLiteral("20000001"));
    ch.draft.code = QStringLiteral("20000099");
    ch.draft.openingStock = 6;
    ASSERT_TRUE(save(ch).isDone());
    // The inserted row must carry the new code, as the old one no longer exists after this save.
    // Its date is 2010-01-01, not the 2019-01-01 that the add window writes, so the date also
    // proves that this row came from the save.
    EXPECT_EQ(text(QStringLiteral("select gl_kdrq from jxc_goodslist where gl_flag='qc' and g_sn='20000099'")),
              u"2010-01-01");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kc from jxc_goodslist where g_sn='20000099'")), 6);
}

TEST_F(ModifyGoodsTest, FrozenStockIsNeitherWrittenNorStale)
{
    add(QStringLiteral("20000001"), 5);
    GoodsChange ch = opened(QStringLiteral("20000001"));
    // The stock could still be edited when the change was opened, so the flag inside it is out of
    // date by the time of the save. The save has to look at the ledger again.
    ASSERT_TRUE(ch.stockBoxEnabled);
    // Another workstation audits a receipt of 7 after the window opened.
    ledger(QStringLiteral("20000001"), QStringLiteral("CJ24030510001"), QStringLiteral("2024-03-05"),
           QStringLiteral("pen-01"), 12);
    // The receipt of 7 on top of the opening 5 makes the current stock 12.
    c().exec(QStringLiteral("update jxc_goods set g_kc=12 where g_sn='20000001'"));
    EXPECT_FALSE(openingStockEditable(QStringLiteral("20000001")));
    // Neither this 99 nor the stock 5 read at opening may reach the goods row; either would
    // destroy the 12 from the receipt. The new name in the same draft must still be saved.
    ch.draft.openingStock = 99;
    ch.draft.name = QStringLiteral("pen-02");
    ASSERT_TRUE(save(ch).isDone());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_kc from jxc_goods where g_sn='20000001'")), 12);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kc from jxc_goodslist where gl_flag='qc'")), 5);
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"pen-02");
}

TEST_F(ModifyGoodsTest, LedgerCascadesTouchOnlyWhatChanged)
{
    add(QStringLiteral("20000001"), 5, 2);
    ledger(QStringLiteral("20000001"), QStringLiteral("CJ1"), QStringLiteral("2024-03-01"), QStringLiteral("pen-01"), 8);
    ledger(QStringLiteral("20000001"), QStringLiteral("CJ2"), QStringLiteral("2024-03-04"), QStringLiteral("旧名"), 10);
    // This row is inserted last and so has the highest id, but its date is the earliest of the
    // three receipts. Choosing the latest row by id alone would hit it instead of CJ2.
    ledger(QStringLiteral("20000001"), QStringLiteral("CJ0"), QStringLiteral("2024-02-01"), QStringLiteral("pen-01"), 6);

    GoodsChange ch = opened(QStringLiteral("20000001"));
    ch.draft.name = QStringLiteral("pen-09");
    ch.draft.average = 3;
    ch.draft.spec = QStringLiteral(" A,4 ");
    ASSERT_TRUE(save(ch).isDone());
    // Name: rows holding the old name only.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_name='pen-09'")), 3);
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goodslist where gl_djh='CJ2'")), u"旧名");
    // Average: the latest row by date, then id, only.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh='CJ2'")), 3);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_kczje from jxc_goodslist where gl_djh='CJ2'")), 30);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh='CJ1'")), 1);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_flag='qc'")), 2);
    // Specification: every row of the goods, sanitised as names are (the goods row as units are).
    EXPECT_EQ(text(QStringLiteral("select gg_name from jxc_goods where g_sn='20000001'")), u"A,4");
    // The four rows are the opening row and the three receipts, including the one with a different
    // goods name. The ledger stores a full-width comma where the goods row keeps the plain one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gg_name=?"), {QStringLiteral("A，4")}), 4);

    // A save that changes nothing rewrites no ledger row.
    c().exec(QStringLiteral("update jxc_goodslist set gl_pjjj=7 where gl_djh='CJ2'"));
    ASSERT_TRUE(save(opened(QStringLiteral("20000001"))).isDone());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh='CJ2'")), 7);
}

TEST_F(ModifyGoodsTest, FailurePartWayLeavesEverythingAsItWas)
{
    add(QStringLiteral("20000001"), 5);
    c().exec(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values ('20000001',2)"));
    // Another operator's picked row, staged extra unit and barcode and report work row.
    c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values "
                            "('20000001',10,7,70,1,'李四')"));
    c().exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_zhxs,a_name) values ('20000001','盒',6,'李四')"));
    c().exec(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,a_name) values ('20000001','X8','李四')"));
    c().exec(QStringLiteral("insert into jxc_jxchz (g_sn,hz_kc,a_name) values ('20000001',5,'李四')"));
    QDir().mkpath(pictureDir());
    QFile pic(goodsPicturePath(QStringLiteral("20000001")));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.close();
    GoodsChange ch = opened(QStringLiteral("20000001"));
    ch.draft.code = QStringLiteral("20000099");
    ch.draft.openingStock = 9;
    // The failure is armed after the preparation, so only the save meets it. The label queue is
    // one of the tables the code change cascades into, so the save stops inside its work on the
    // database.
    failAt(QStringLiteral("update jxc_tm"));
    EXPECT_ANY_THROW(save(ch));
    // The hook is set on the connection class and would stay active for later statements, so it is
    // removed before anything else runs.
    db::Connection::setStatementHook({});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='20000001'")), 1);
    // The draft changed both the code and the opening stock; finding the old code together with
    // stock 5 shows that neither change to the ledger row remained.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_sn='20000001' and gl_kc=5")), 1);
    // Files are not covered by a database rollback, so the picture must still be under the code
    // that the goods row has kept.
    EXPECT_TRUE(QFile::exists(goodsPicturePath(QStringLiteral("20000001"))));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), 0);
}

TEST_F(ModifyGoodsTest, SecondUnitStockFollowsTheExtraUnits)
{
    // The settings are changed before any goods or units are stored, so the commands and the
    // catalog below run under the same values.
    csFzdw = QStringLiteral("1");
    csCs003 = QStringLiteral("1");
    add(QStringLiteral("20000001"), 30);
    const GoodsContext goods{QStringLiteral("支"), {}, QStringLiteral("20000001")};
    // Both units count in the base unit 支: one 箱 holds 12 and one 盒 holds 6.
    for (const auto& [unit, factor] : {std::pair{QStringLiteral("箱"), 12.0}, std::pair{QStringLiteral("盒"), 6.0}}) {
        ExtraUnit u;
        u.unit = unit;
        u.factor = factor;
        ASSERT_TRUE(saveExtraUnit(ExtraMode::Add2, u, goods).isDone());
    }
    ASSERT_TRUE(save(opened(QStringLiteral("20000001"))).isDone());
    GoodsCatalog cat(true);
    cat.activate();
    // Runs the list query afresh on each call, so it shows what is stored after the latest change.
    // A goods item not in the list gives -1, which cannot be mistaken for a stock of 0.
    const auto shownStock = [&] {
        db::Query q(&c(), {});
        q.open(cat.listSql().sql, cat.listSql().params);
        return q.locate(QStringLiteral("g_sn"), QStringLiteral("20000001")) ? q.field(QStringLiteral("fzkc")).asFloat() : -1;
    };
    // With both units present the stock is shown in 箱: 30 / 12 = 2.5.
    EXPECT_DOUBLE_EQ(shownStock(), 2.5);
    // Deleting 箱 leaves 盒, so the stock becomes 30 / 6 = 5. Deleting 盒 as well leaves no extra
    // unit and the plain 30 is shown. The goods are not saved in between, so deleting a unit must
    // itself update what the list shows.
    for (const auto& [unit, stock] : {std::pair{QStringLiteral("箱"), 5.0}, std::pair{QStringLiteral("盒"), 30.0}}) {
        const qint64 id = count(QStringLiteral("select id from jxc_goodsdw where dw_name=?"), {unit});
        ASSERT_TRUE(runWith([id](const cmd::Answers& a) { return deleteExtraUnit(false, id, a); }, {true}).isDone());
        EXPECT_DOUBLE_EQ(shownStock(), stock) << unit.toStdString();
    }
}

TEST_F(ModifyGoodsTest, ShortCodeUpperCasesLatinLettersAndSanitises)
{
    const struct {
        const char* box;
        const char* stored;
    } cases[] = {{"abc1", "ABC1"}, {" a'b,c ", "A‘B，C"}, {"", ""}, {"ａｂ铅笔x", "ａｂ铅笔X"}};
    // Only plain Latin letters change case: the full-width ones and the Chinese text stay as they
    // are. Blanks at the ends go, and the quote and comma turn into their full-width forms.
    for (const auto& k : cases) EXPECT_EQ(shortCodeStored(QString::fromUtf8(k.box)), QString::fromUtf8(k.stored)) << k.box;
    // The rule for typing differs from the one for storing: it drops the signs instead of
    // replacing them and leaves the letters in lower case.
    EXPECT_EQ(shortCodeTyped(QStringLiteral("a!b\"c%d&e'f,g=h?i@j[k\\l]m^n")), u"abcdefghijklmn");

    add(QStringLiteral("20000001"));
    const qint64 id = count(QStringLiteral("select id from jxc_goods where g_sn='20000001'"));
    ASSERT_TRUE(saveGoodsShortCode(id, QStringLiteral("qb1")).isDone());
    EXPECT_EQ(text(QStringLiteral("select g_jm from jxc_goods where id=?"), {id}), u"QB1");
    // An empty short code is accepted and clears the stored one, so it is not treated as a missing
    // entry.
    ASSERT_TRUE(saveGoodsShortCode(id, {}).isDone());
    EXPECT_EQ(text(QStringLiteral("select g_jm from jxc_goods where id=?"), {id}), u"");
}

class QuickAddTest : public ModifyGoodsTest {
protected:
    // A draft that passes the checks as it is. The name has outer blanks, a quote and a comma on
    // purpose, so storing it shows the text rules at work.
    QuickGoodsDraft draft(const QString& code = QStringLiteral("20000001"))
    {
        QuickGoodsDraft d;
        d.className = QStringLiteral("默认类别");
        d.classSn = QStringLiteral("1000");
        d.classCid = QStringLiteral("2");
        d.code = code;
        d.name = QStringLiteral(" a'b,笔 ");
        d.spec = QStringLiteral("A,4");
        return d;
    }
};

TEST_F(QuickAddTest, FourChecks)
{
    add(QStringLiteral("20000009"));
    // Each draft breaks one rule only, so the message returned identifies the check that stopped
    // it. Class and code are filled with blanks, which must count as empty.
    QuickGoodsDraft noClass = draft(), noCode = draft(), noName = draft(), taken = draft(QStringLiteral("20000009"));
    noClass.className = QStringLiteral("  ");
    noCode.code = QStringLiteral(" ");
    noName.name.clear();
    EXPECT_EQ(quickAddGoods(noClass).message, kNeedClass);
    EXPECT_EQ(quickAddGoods(noCode).message, kNeedCode);
    EXPECT_EQ(quickAddGoods(noName).message, kNeedName);
    EXPECT_EQ(quickAddGoods(taken).message, kCodeTaken);
    // The two rows are the built-in goods and 20000009, so none of the refused drafts was stored.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods")), 2);
}

// The quick add stores its texts and its opening row as the add window does: one item through
// each window, the same typed texts, the same stored ones.
TEST_F(QuickAddTest, StoresTextsAndOpeningRowAsTheAddWindow)
{
    QuickGoodsDraft d = draft();
    d.spec = QStringLiteral(" a'b^c`d!,(1) ");
    d.origin = QStringLiteral(" O'Neil (A-1)^! ");
    d.note = QStringLiteral("50% off, $1 & \"x\" ");
    d.average = 2.5;
    d.openingStock = 4;
    ASSERT_TRUE(quickAddGoods(d).isDone());
    GoodsDraft full;
    // Copies the fields shared by both windows in one step, so the two goods differ only in their
    // code and any difference in the stored texts comes from the windows.
    static_cast<GoodsFields&>(full) = d;
    full.code = QStringLiteral("20000002");
    ASSERT_TRUE(runWith([full](const cmd::Answers& a) { return addGoods(full, a); }, {}).isDone());

    db::Query g(&c(), {});
    g.open(QStringLiteral("select * from jxc_goods where g_sn='20000001'"));
    ASSERT_EQ(g.recordCount(), 1);
    // The text rules differ by field. Name and note replace the comma by its full-width form,
    // while the specification keeps it. The specification keeps ^ and drops the backquote; the
    // origin drops ^ and makes the exclamation mark full-width.
    EXPECT_EQ(g.field(QStringLiteral("g_name")).asString(), u"a‘b，笔");
    EXPECT_EQ(g.field(QStringLiteral("gg_name")).asString(), u"a‘b^cd!,(1)");
    EXPECT_EQ(g.field(QStringLiteral("g_sccs")).asString(), u"O‘Neil (A-1)！");
    EXPECT_EQ(g.field(QStringLiteral("g_bz")).asString(), u"50％ off， ￥1 ＆ “x“");
    EXPECT_DOUBLE_EQ(g.field(QStringLiteral("g_jj")).asFloat(), 0);
    EXPECT_DOUBLE_EQ(g.field(QStringLiteral("g_pjjj")).asFloat(), 2.5);
    // Fields the quick add does not offer are stored as null, which a later reader can tell from
    // an entered empty text or zero.
    EXPECT_TRUE(g.field(QStringLiteral("dw_name2")).isNull());
    EXPECT_TRUE(g.field(QStringLiteral("g_zhxs")).isNull());
    EXPECT_TRUE(g.field(QStringLiteral("g_sptm")).isNull());
    for (const char* col : {"g_name", "g_jm", "gg_name", "g_sccs", "g_bz"}) {
        const QString sql = QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(QLatin1String(col));
        EXPECT_EQ(text(sql, {QStringLiteral("20000001")}), text(sql, {QStringLiteral("20000002")})) << col;
    }

    db::Query l(&c(), {});
    l.open(QStringLiteral("select * from jxc_goodslist where g_sn='20000001'"));
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.field(QStringLiteral("gl_kdrq")).asString(), u"2019-01-01");  // 2024 - 5
    EXPECT_EQ(l.field(QStringLiteral("g_name")).asString(), u"a‘b，笔");
    EXPECT_EQ(l.field(QStringLiteral("gg_name")).asString(), u"a‘b^cd!,(1)");
    // Stock value of the opening row: 4 × 2.5 = 10.
    EXPECT_DOUBLE_EQ(l.field(QStringLiteral("gl_kczje")).asFloat(), 10);
    for (const char* col : {"gl_kdrq", "g_name", "gg_name", "gl_note"}) {
        const QString sql = QStringLiteral("select %1 from jxc_goodslist where g_sn=?").arg(QLatin1String(col));
        EXPECT_EQ(text(sql, {QStringLiteral("20000001")}), text(sql, {QStringLiteral("20000002")})) << col;
    }
}

TEST_F(QuickAddTest, AverageRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    // A half goes away from zero in both directions: 2.345 gives 2.35, where rounding to the even
    // digit would give 2.34, and -2.345 gives -2.35, where rounding halves upwards would give
    // -2.34.
    EXPECT_DOUBLE_EQ(roundDecimalValue(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(roundDecimalValue(2.346, 2), 2.35);
    EXPECT_DOUBLE_EQ(roundDecimalValue(2.344, 2), 2.34);
    EXPECT_DOUBLE_EQ(roundDecimalValue(-2.345, 2), -2.35);
    QuickGoodsDraft d = draft();
    d.average = 2.345;
    ASSERT_TRUE(quickAddGoods(d).isDone());
    // The quick add applies this rounding to two places itself, so the draft may carry more digits
    // than are stored.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_pjjj from jxc_goods where g_sn='20000001'")), 2.35);
}

}  // namespace
