// The goods import: the mapping by caption, the preview, the run with its row tests, cost rules,
// numbering, dictionaries and opening rows, the refusals, and a failure part-way.

#include "masterdatafixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/goodsimport.h"
#include "masterdata/partnerimport.h"
#include "masterdata/sideimports.h"
#include "platform/app/progress.h"
#include "platform/db/dberror.h"
#include "platform/excel/biff.h"
#include "platform/excel/workbookreader.h"
#include "platform/excel/workbookwriter.h"
#include "support/zippart.h"

#include <QFile>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

using Row = std::vector<QVariant>;

// Each test gets its own GoodsImport, while the staged rows and the column mapping live in
// database tables under the operator's name. Tests therefore check, tick and untick rows with SQL
// between the steps, and the object picks the changes up at its next call.
class GoodsImportTest : public test::MasterdataTest {
protected:
    // Rows may be shorter than the header list. Two books with the same name share one path, so a
    // test that needs both files must pass a second name.
    QString book(const QStringList& headers, const std::vector<Row>& rows, const QString& name = QStringLiteral("g.xlsx"))
    {
        excel::TableData t;
        t.headers = headers;
        t.rows = rows;
        const QString path = dir->file(name);
        excel::writeXlsx(path, t);
        return path;
    }
    // Class code and class number must belong to the same class. The number starts the generated
    // goods codes, which is why they begin at 20000001 in these tests: "2" + "0000001".
    GoodsImportOptions inDefaultClass()
    {
        GoodsImportOptions o;
        o.classSn = QStringLiteral("1000");
        o.classCid = QStringLiteral("2");
        return o;
    }
    // Reads the workbook, stages the preview and imports, as the wizard's three steps do.
    cmd::Outcome importBook(const QString& path, const GoodsImportOptions& o, ImportCounts* counts = nullptr)
    {
        // The order matters: staging needs the columns read, and the run works on the staged rows.
        // EXPECT is used because the fatal ASSERT macros only compile in functions that return
        // void.
        EXPECT_TRUE(imp.readColumns(path).isDone());
        imp.stagePreview(o);
        return imp.runImport(o, counts);
    }
    // One string per staged row in the form "text|status|image". The image is 1 for a row that is
    // staged or cancelled, 2 for an imported one and 3 for a failed one; the status is empty until
    // the run has handled the row.
    QStringList preview()
    {
        QStringList out;
        db::Query q(&c(), {});
        // The operator is read at the time of the call, so changing adminName switches whose rows
        // come back.
        q.open(previewSql(), {adminName});
        for (q.first(); !q.eof(); q.next())
            out << q.field(QStringLiteral("id_exceldata")).asString() + QLatin1Char('|') +
                       q.field(QStringLiteral("id_status")).asString() + QLatin1Char('|') +
                       q.field(QStringLiteral("id_image")).asString();
        return out;
    }
    QString goods(const QString& sn, const QString& column)
    {
        // A column name cannot be bound as a parameter, so it is put into the SQL text; pass fixed
        // names only. The goods code is bound.
        return text(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {sn});
    }
    // The base set of captions, to which tests append optional ones. Cells in a row must follow
    // this order, then the order of the appended captions.
    const QStringList basic{QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("商品条码"),
                            QStringLiteral("所在库位")};
    // Kept between steps, so a test can change the staged rows and run again without reading the
    // workbook a second time.
    GoodsImport imp;
};

TEST_F(GoodsImportTest, ImportsTheExampleSheetWithOpeningStock)
{
    // Covers three kinds of row: stock with a cost total but no purchase price, no stock with a
    // purchase price, and a row without a name. Numbers and texts are mixed because cells arrive
    // as either.
    const QString path = book({u"商品名称"_s, u"单位"_s, u"商品条码"_s, u"所在库位"_s, u"期初库存"_s, u"成本总额"_s,
                               u"预设进价"_s},
                              {{u"notebook"_s, u"本"_s, u""_s, u"默认货架"_s, 8, 100, u""_s},
                               {u"pencil HB"_s, u"支"_s, 690123, u"A1"_s, 0, 0, 3},
                               {u""_s, u"个"_s}});
    ASSERT_TRUE(imp.readColumns(path).isDone());
    db::Query m(&c(), {});
    m.open(mappingSql(), {adminName});
    // One mapping row per header cell, in sheet order, which lets the loop below compare by
    // position.
    ASSERT_EQ(m.recordCount(), 7);
    const QStringList ids{u"g_name"_s, u"dw_name"_s, u"g_sptm"_s, u"hj_name"_s, u"g_kc"_s, u"g_hyj"_s, u"g_jj"_s};
    for (int i = 0; i < 7; ++i) {
        m.setRecNo(i);
        EXPECT_EQ(m.field(QStringLiteral("i_fieldid")).asString(), ids[i]);
        // A caption that is recognised is ticked from the start; any nonzero value counts as
        // ticked.
        EXPECT_NE(m.field(QStringLiteral("i_sele")).asInteger(), 0) << i;
    }

    const GoodsImportOptions o = inDefaultClass();
    EXPECT_EQ(imp.stagePreview(o), 2);  // the row without a name is neither shown nor counted
    EXPECT_EQ(preview(), (QStringList{u"[20000001]notebook||1"_s, u"[20000002]pencil HB||1"_s}));

    // The run gives the goods the same codes the preview showed. The total in its message counts
    // staged rows, so the nameless third row is missing from it.
    const cmd::Outcome out = imp.runImport(o);
    ASSERT_TRUE(out.isDone());
    EXPECT_EQ(out.message, u"导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入2条\r\n\r\n失败0条\r\n\r\n取消导入0条"_s);
    EXPECT_EQ(preview(), (QStringList{u"[20000001]notebook|导入成功|2"_s, u"[20000002]pencil HB|导入成功|2"_s}));

    // notebook: average 100 / 8 = 12.5; the empty purchase price takes it.
    for (const char* col : {"g_pjjj", "g_jj", "g_scjj", "g_cbj"})
        EXPECT_EQ(goods(u"20000001"_s, QString::fromLatin1(col)), u"12.5") << col;
    // The cost total is stored as the sheet gives it, beside the average derived from it.
    EXPECT_EQ(goods(u"20000001"_s, u"g_hyj"_s), u"100");
    EXPECT_EQ(goods(u"20000001"_s, u"g_jm"_s), u"NOTEBOOK");
    // The second unit column takes the goods' unit as well, although the sheet has a single unit
    // column.
    EXPECT_EQ(goods(u"20000001"_s, u"dw_name2"_s), u"本");
    // Without a class column the class comes from the options.
    EXPECT_EQ(goods(u"20000001"_s, u"gc_sn"_s), u"1000");
    EXPECT_EQ(goods(u"20000001"_s, u"ghs_sn"_s), u"100001");
    EXPECT_TRUE(text(u"select coalesce(g_zdkc,-99) from jxc_goods where g_sn='20000001'"_s) == u"-99");  // not mapped
    // pencil: no stock; the average takes the purchase price 3.
    EXPECT_EQ(goods(u"20000002"_s, u"g_jj"_s), u"3");
    // With zero stock there is no quantity to divide by, so the average cannot come from the cost
    // total.
    EXPECT_EQ(goods(u"20000002"_s, u"g_pjjj"_s), u"3");
    // The barcode was a number cell and must come back as plain digits, without a decimal part or
    // exponent.
    EXPECT_EQ(goods(u"20000002"_s, u"g_sptm"_s), u"690123");
    EXPECT_EQ(goods(u"20000002"_s, u"hj_name"_s), u"A1");

    db::Query l(&c(), {});
    l.open(u"select * from jxc_goodslist where g_sn='20000001'"_s);
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.field(u"gl_flag"_s).asString(), u"qc");
    EXPECT_EQ(l.field(u"gl_kdrq"_s).asString(), u"2019-01-01");  // 2024 - 5
    EXPECT_EQ(l.field(u"gl_note"_s).asString(), u"期初数");
    EXPECT_EQ(l.field(u"gl_sl"_s).asString(), u"8");
    EXPECT_EQ(l.field(u"gl_zje"_s).asString(), u"100");    // round(12.5 x 8, 2)
    EXPECT_EQ(l.field(u"gl_kczje"_s).asString(), u"100");  // 12.5 x 8
    // Goods without stock get an opening row too, with quantity 0.
    EXPECT_EQ(count(u"select count(*) from jxc_goodslist where g_sn='20000002' and gl_sl=0"_s), 1);

    // Unknown units are added to the dictionary during the run and numbered in the order the rows
    // bring them.
    EXPECT_EQ(text(u"select dw_sn from jxc_dw where dw_name='本'"_s), u"100003");
    EXPECT_EQ(text(u"select dw_sn from jxc_dw where dw_name='支'"_s), u"100004");
}

TEST_F(GoodsImportTest, ASecondRunImportsOnlyTheRowsNotImportedYet)
{
    const QString path = book(basic, {{u"a"_s, u"个"_s, u""_s, u""_s}, {u"b"_s, u"个"_s, u""_s, u""_s}});
    GoodsImportOptions o = inDefaultClass();
    ASSERT_TRUE(imp.readColumns(path).isDone());
    imp.stagePreview(o);
    // The staged text is the code in brackets followed by the name, here "[20000002]b", so the
    // pattern picks a row by how its name ends.
    execSql(u"update jxc_importdata set id_sele=0 where id_exceldata like '%b'"_s);
    ASSERT_TRUE(imp.runImport(o).isDone());
    // Ticks both rows again, including "a", which is already imported. What keeps "a" out of the
    // second run is therefore its import status and not its tick.
    execSql(u"update jxc_importdata set id_sele=-1"_s);
    const cmd::Outcome again = imp.runImport(o);
    // The total is 1 and not 2: a row imported earlier is left out of the counts altogether and
    // isn't reported as failed or cancelled.
    EXPECT_EQ(again.message, u"导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入0条"_s);
    EXPECT_EQ(count(u"select count(*) from jxc_goods where g_name in ('a','b')"_s), 2);
}

TEST_F(GoodsImportTest, CostTotalRoundsToTheTotalDecimals)
{
    // Must be set before the import, which rounds the ledger total with it.
    totalDecimals = u"1"_s;
    // There is no cost total column, so the total is worked out from stock and purchase price: 3 x
    // 1.26 = 3.78. The minimum stock of 2.6 is there to be rounded to 3.
    const QString path = book(basic + QStringList{u"期初库存"_s, u"预设进价"_s, u"最低库存"_s},
                              {{u"a"_s, u"个"_s, u""_s, u""_s, 3, 1.26, u"2.6"_s}});
    ASSERT_TRUE(importBook(path, inDefaultClass()).isDone());
    EXPECT_EQ(text(u"select gl_zje from jxc_goodslist where g_sn='20000001'"_s), u"3.8");  // 3.78 -> 3.8
    EXPECT_EQ(goods(u"20000001"_s, u"g_hyj"_s), u"3.78");                              // 3 x 1.26, unrounded
    EXPECT_EQ(goods(u"20000001"_s, u"g_zdkc"_s), u"3");                                // a whole number
}

TEST_F(GoodsImportTest, TheOpeningRowIsValuedAtTheAverageWithoutAPurchasePriceColumn)
{
    // A cost total of 10 for 4 pieces gives the average 10 / 4 = 2.5.
    const QString path = book(basic + QStringList{u"期初库存"_s, u"成本总额"_s}, {{u"a"_s, u"个"_s, u""_s, u""_s, 4, 10}});
    ASSERT_TRUE(importBook(path, inDefaultClass()).isDone());
    // Differs from a purchase price column with an empty cell, which takes the average. Here the
    // column itself is missing and the price stays 0.
    EXPECT_EQ(goods(u"20000001"_s, u"g_jj"_s), u"0");  // no purchase price column: none stored
    EXPECT_EQ(goods(u"20000001"_s, u"g_pjjj"_s), u"2.5");
    // 4 at 2.5 = 10: the row a stock recompute starts from holds the stock value.
    EXPECT_EQ(text(u"select gl_dj from jxc_goodslist where g_sn='20000001'"_s), u"2.5");
    EXPECT_EQ(text(u"select gl_zje from jxc_goodslist where g_sn='20000001'"_s), u"10");
    EXPECT_EQ(text(u"select gl_kczje from jxc_goodslist where g_sn='20000001'"_s), u"10");
}

TEST_F(GoodsImportTest, PerRowClassModeFailsRowsWithoutAKnownClassAndGoesOn)
{
    // Three rows: no class, an unknown class, and a known class with spaces around its name. The
    // spaces are trimmed before the lookup.
    const QString path = book(basic + QStringList{u"商品类别"_s},
                              {{u"a"_s, u"个"_s, u""_s, u""_s, u""_s},
                               {u"b"_s, u"个"_s, u""_s, u""_s, u"无此类别"_s},
                               {u"c"_s, u"个"_s, u""_s, u""_s, u" 默认类别 "_s}});
    // An empty class code in the options is what switches to taking the class from each row.
    GoodsImportOptions root;  // the root: empty class code
    root.classCid = u"1"_s;
    ImportCounts n;
    const cmd::Outcome out = importBook(path, root, &n);
    ASSERT_TRUE(out.isDone());
    // A failed row doesn't end the run: the third row is still imported after two failures, and
    // the outcome as a whole is Done.
    EXPECT_EQ(n.read, 3);
    EXPECT_EQ(n.imported, 1);
    EXPECT_EQ(n.failed(), 2);
    const QStringList p = preview();
    EXPECT_TRUE(p[0].endsWith(u"|导入失败,商品类别不能为空!|3"_s)) << p[0].toStdString();
    EXPECT_TRUE(p[1].endsWith(u"|导入失败,商品类别不存在!|3"_s)) << p[1].toStdString();
    EXPECT_TRUE(p[2].endsWith(u"|导入成功|2"_s)) << p[2].toStdString();
    // The class of the row numbers the code.
    EXPECT_EQ(text(u"select g_sn from jxc_goods where g_name='c'"_s), u"20000001");
    EXPECT_EQ(text(u"select gc_sn from jxc_goods where g_name='c'"_s), u"1000");
}

TEST_F(GoodsImportTest, CodesOfTheFileWithoutAutomaticNumbering)
{
    // Takes the first code of the class in advance, so it can serve both as the duplicate in the
    // file and as the number the automatic fallback has to step over.
    storeGoods(u"20000001"_s);
    const QString path = book(basic + QStringList{u"商品编号"_s},
                              {{u"taken"_s, u"个"_s, u""_s, u""_s, u"20000001"_s},
                               {u"empty code"_s, u"个"_s, u""_s, u""_s, u""_s},
                               {u"quote"_s, u"个"_s, u""_s, u""_s, u" A'1 "_s},
                               {u"O'Neil"_s, u"个"_s, u""_s, u""_s, u"B2"_s}});
    GoodsImportOptions o = inDefaultClass();
    o.autoNumber = false;
    ASSERT_TRUE(imp.readColumns(path).isDone());
    imp.stagePreview(o);
    // The preview already shows the code as it will be stored: trimmed, with the apostrophe
    // replaced by a full-width quote. A row without a code shows dashes, since its number is given
    // during the run.
    EXPECT_EQ(preview(), (QStringList{u"[20000001]taken||1"_s, u"[------]empty code||1"_s, u"[A‘1]quote||1"_s,
                                      u"[B2]O‘Neil||1"_s}));
    ASSERT_TRUE(imp.runImport(o).isDone());
    // The duplicate code fails its own row only; the three rows after it are imported.
    EXPECT_TRUE(preview()[0].endsWith(u"|导入失败,商品编号已经存在!|3"_s));
    EXPECT_EQ(text(u"select g_sn from jxc_goods where g_name='empty code'"_s), u"20000002");  // next of the class
    EXPECT_EQ(text(u"select g_sn from jxc_goods where g_name='quote'"_s), u"A‘1");
    EXPECT_EQ(text(u"select g_name from jxc_goods where g_sn='B2'"_s), u"O‘Neil");
}

// An imported name, maker, note and specification are stored as the goods window stores them typed: the signs
// full-width, the direction controls gone; so a typed search or a typed repeat of the name meets it.
TEST_F(GoodsImportTest, ImportedTextsAreSanitisedAsTypedOnesAre)
{
    // The cells mix ASCII signs with the Unicode direction controls U+202E, U+2066 and U+202D,
    // which are invisible in a grid but would make two names that look alike compare as different.
    const QString path = book(basic + QStringList{u"生产厂商"_s, u"备注"_s, u"规格型号"_s},
                              {{u" 50% A&B, $1! \u202E(x) "_s, u"个"_s, u""_s, u""_s, u"O'Neil & Co"_s, u"\u2066a,b"_s,
                                u"10%\u202Dx`"_s}});
    GoodsImportOptions o = inDefaultClass();
    o.uniqueName = true;
    ASSERT_TRUE(importBook(path, o).isDone());
    // Traced from the cell: the outer spaces go, the percent sign, ampersand, comma, dollar and
    // exclamation mark become their full-width forms, and U+202E is dropped. The inner spaces and
    // the parentheses stay.
    const QString stored = u"50\uFF05 A\uFF06B\uFF0C \uFFE51\uFF01 (x)"_s;
    EXPECT_EQ(goods(u"20000001"_s, u"g_name"_s), stored);
    EXPECT_EQ(goods(u"20000001"_s, u"g_sccs"_s), u"O\u2018Neil \uFF06 Co"_s);
    EXPECT_EQ(goods(u"20000001"_s, u"g_bz"_s), u"a\uFF0Cb"_s);
    // The backtick is dropped along with the direction control.
    EXPECT_EQ(goods(u"20000001"_s, u"gg_name"_s), u"10\uFF05x"_s);
    // The opening row carries its own copy of the name, which has to agree with the goods row.
    EXPECT_EQ(text(u"select g_name from jxc_goodslist where g_sn='20000001'"_s), stored);
    // The same name a second time is the same name.
    importBook(path, o);
    EXPECT_EQ(count(u"select count(*) from jxc_goods where g_name=?"_s, {stored}), 1);
}

TEST_F(GoodsImportTest, AutomaticNumberingIgnoresTheCodesOfTheFile)
{
    // The options leave autoNumber at its default, so the mapped code column is present but has no
    // effect.
    const QString path = book(basic + QStringList{u"商品编号"_s}, {{u"x"_s, u"个"_s, u""_s, u""_s, u"X1"_s},
                                                                   {u"y"_s, u"个"_s, u""_s, u""_s, u"X2"_s}});
    ASSERT_TRUE(importBook(path, inDefaultClass()).isDone());
    EXPECT_EQ(text(u"select g_sn from jxc_goods where g_name='x'"_s), u"20000001");
    EXPECT_EQ(text(u"select g_sn from jxc_goods where g_name='y'"_s), u"20000002");
    EXPECT_EQ(count(u"select count(*) from jxc_goods where g_sn like 'X%'"_s), 0);
}

TEST_F(GoodsImportTest, NumberCellsAreComparedAsNumbersAndUntickedRowsAreCancelled)
{
    // The stock cells are texts. "0.00" must count as zero by value, since a comparison with the
    // text "0" would miss it and lead to 50 / 0.
    const QString path = book(basic + QStringList{u"期初库存"_s, u"成本总额"_s},
                              {{u"zero stock"_s, u"个"_s, u""_s, u""_s, u"0.00"_s, u"50"_s},
                               {u"bad stock"_s, u"个"_s, u""_s, u""_s, u"abc"_s, u"50"_s},
                               {u"unticked"_s, u"个"_s, u""_s, u""_s, 1, 1}});
    const GoodsImportOptions o = inDefaultClass();
    ASSERT_TRUE(imp.readColumns(path).isDone());
    imp.stagePreview(o);
    execSql(u"update jxc_importdata set id_sele=0 where id_exceldata like '%unticked'"_s);
    ImportCounts n;
    const cmd::Outcome out = imp.runImport(o, &n);
    ASSERT_TRUE(out.isDone());
    // Each staged row ends in exactly one group: 3 = 1 imported + 1 failed + 1 cancelled.
    EXPECT_EQ(out.message, u"导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n取消导入1条"_s);
    // "0.00" is no stock: no average from the cost total, no division by zero.
    EXPECT_EQ(goods(u"20000001"_s, u"g_pjjj"_s), u"0");
    // The cost total from the sheet is kept even though no average could be worked out from it.
    EXPECT_EQ(goods(u"20000001"_s, u"g_hyj"_s), u"50");
    const QStringList p = preview();
    EXPECT_TRUE(p[1].endsWith(u"|导入失败,期初库存必须为数字!|3"_s)) << p[1].toStdString();
    EXPECT_TRUE(p[2].endsWith(u"||1"_s));  // cancelled rows keep their staged status
    EXPECT_EQ(count(u"select count(*) from jxc_goods where g_name in ('bad stock','unticked')"_s), 0);
}

TEST_F(GoodsImportTest, RefusesAMissingRequiredColumnBeforeWritingAnything)
{
    // The caption "条码" isn't recognised as the barcode column, and there is no shelf column at
    // all, so two required fields are missing.
    const QString path = book({u"商品名称"_s, u"单位"_s, u"条码"_s}, {{u"a"_s, u"个"_s, u"1"_s}});
    ASSERT_TRUE(imp.readColumns(path).isDone());
    imp.stagePreview(inDefaultClass());
    const qint64 goodsBefore = count(u"select count(*) from jxc_goods"_s);
    cmd::Outcome out = imp.runImport(inDefaultClass());
    EXPECT_EQ(out.status, cmd::Status::Refused);
    EXPECT_EQ(out.message, u"导入字段中缺少：商品条码、所在库位，不能进行导入操作！"_s);

    // Unticking a mapped column clears its field: the unit is missing too.
    const qint64 unitRow = text(u"select id from jxc_importchk where i_fieldid='dw_name'"_s).toLongLong();
    // Works on the stored mapping and needs no import object, hence the static call.
    GoodsImport::setMappingSelected(unitRow, false);
    EXPECT_EQ(text(u"select i_fieldid from jxc_importchk where id=?"_s, {unitRow}), u"");
    GoodsImport::setMappingField(unitRow, u"dw_name"_s);  // not on an unticked row
    EXPECT_EQ(text(u"select i_fieldid from jxc_importchk where id=?"_s, {unitRow}), u"");
    // No new read in between: the run checks the mapping as it stands in the table at that moment.
    // The unit is named first, so the list follows a fixed field order.
    out = imp.runImport(inDefaultClass());
    EXPECT_EQ(out.message, u"导入字段中缺少：单位、商品条码、所在库位，不能进行导入操作！"_s);
    EXPECT_EQ(count(u"select count(*) from jxc_goods"_s), goodsBefore);
}

TEST_F(GoodsImportTest, AnEmptyPreviewIsRefused)
{
    const QString path = book(basic, {{u"  "_s, u"个"_s}});
    ASSERT_TRUE(imp.readColumns(path).isDone());
    EXPECT_EQ(imp.stagePreview(inDefaultClass()), 0);  // a name of spaces counts as empty
    // All required columns are present here, so the refusal can only come from the empty preview.
    const cmd::Outcome out = imp.runImport(inDefaultClass());
    EXPECT_EQ(out.status, cmd::Status::Refused);
    EXPECT_EQ(out.message, kNoDataText);
}

TEST_F(GoodsImportTest, UniqueBarcodeTestsOnlyBarcodesThatAreThere)
{
    // The second argument is the barcode that the third row of the sheet repeats.
    storeGoods(u"11111111"_s, u"690"_s);
    const QString path = book(basic, {{u"no barcode 1"_s, u"个"_s, u""_s, u""_s},
                                      {u"no barcode 2"_s, u"个"_s, u""_s, u""_s},
                                      {u"stored barcode"_s, u"个"_s, u"690"_s, u""_s},
                                      {u"new barcode"_s, u"个"_s, u"691"_s, u""_s},
                                      {u"repeated barcode"_s, u"个"_s, u"691"_s, u""_s},
                                      {u"new barcode"_s, u"个"_s, u"692"_s, u""_s}});
    // Both uniqueness tests are on at once. The last row has a new barcode but a repeated name, so
    // it passes the first test and fails the second.
    GoodsImportOptions o = inDefaultClass();
    o.uniqueBarcode = true;
    o.uniqueName = true;
    ImportCounts n;
    ASSERT_TRUE(importBook(path, o, &n).isDone());
    const QStringList p = preview();
    // Two rows without a barcode are no duplicates of each other; both are imported.
    EXPECT_TRUE(p[0].endsWith(u"|导入成功|2"_s));
    EXPECT_TRUE(p[1].endsWith(u"|导入成功|2"_s));
    EXPECT_TRUE(p[2].endsWith(u"|导入失败,商品条码已经存在!|3"_s));
    EXPECT_TRUE(p[3].endsWith(u"|导入成功|2"_s));
    // Barcode 691 was not stored before the run. The test therefore has to see the goods written
    // earlier in the same run, not only those from before it.
    EXPECT_TRUE(p[4].endsWith(u"|导入失败,商品条码已经存在!|3"_s));
    EXPECT_TRUE(p[5].endsWith(u"|导入失败,商品名称已经存在!|3"_s));
    EXPECT_EQ(n.imported, 3);
}

TEST_F(GoodsImportTest, ADatabaseErrorRollsTheWholeRunBack)
{
    // The new unit and the new specification each add a dictionary entry during the run, so the
    // rollback has more than goods to undo.
    const QString path = book(basic + QStringList{u"规格型号"_s}, {{u"a"_s, u"新单位"_s, u""_s, u""_s, u"新规格"_s},
                                                                   {u"b"_s, u"个"_s, u""_s, u""_s, u""_s}});
    const GoodsImportOptions o = inDefaultClass();
    ASSERT_TRUE(imp.readColumns(path).isDone());
    imp.stagePreview(o);
    const qint64 goodsBefore = count(u"select count(*) from jxc_goods"_s);
    const qint64 ledgerBefore = count(u"select count(*) from jxc_goodslist"_s);
    // The opening rows go out together at the end of the run, after the goods, units and statuses.
    failAt(u"insert into jxc_goodslist"_s, 1);
    EXPECT_THROW(imp.runImport(o), db::DbError);
    // The hook is static on the connection class, so it must be cleared before further statements
    // are run here or in later tests.
    db::Connection::setStatementHook({});
    EXPECT_EQ(count(u"select count(*) from jxc_goods"_s), goodsBefore);
    EXPECT_EQ(count(u"select count(*) from jxc_goodslist"_s), ledgerBefore);
    // Dictionary entries belong to the same transaction as the goods. Left behind, they would be
    // units and specifications that no goods use.
    EXPECT_EQ(count(u"select count(*) from jxc_dw where dw_name='新单位'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from jxc_ggxh where gg_name='新规格'"_s), 0);
    // The staged rows themselves were written before the run began and survive the rollback; only
    // their status and image go back.
    EXPECT_EQ(preview(), (QStringList{u"[20000001]a||1"_s, u"[20000002]b||1"_s}));  // statuses too
}

// A workbook that cannot be read keeps the import's sentence and says the reader's reason on the
// next line, the same in every import (goods, suppliers and customers, the side imports; the
// document lines read through the same reader). The mapping of an earlier read stays.
struct UnreadableCase {
    // Becomes part of the generated test name, where only letters, digits and underscores are
    // valid.
    const char* name;
    // Puts the unreadable file at the path, or leaves the path empty for the missing case. It is a
    // plain function pointer, so the lambdas passed in must not capture anything.
    void (*make)(const QString& path);
    // UTF-8 text, expected as the second line of the message.
    const char* reason;
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT leaves only this helper and not the calling test. The file is flushed and
    // closed when f goes out of scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class UnreadableWorkbook : public GoodsImportTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableWorkbook, SaysTheReadersReasonOnTheNextLine)
{
    // A good read first, so that there is a mapping which the failed read could destroy.
    ASSERT_TRUE(imp.readColumns(book(basic, {{u"a"_s, u"个"_s}})).isDone());
    // A different name from the book written above; otherwise the missing-file case would find
    // that one and read it.
    const QString path = dir->file(u"book.xlsx"_s);
    GetParam().make(path);
    const QString expected = u"您没有安装Excel或导入文件不是Excel，不能进行导入操作！\r\n"_s + QString::fromUtf8(GetParam().reason);

    const cmd::Outcome out = imp.readColumns(path);
    EXPECT_EQ(out.status, cmd::Status::Refused);
    EXPECT_EQ(out.message, expected);
    // One row for each of the four basic columns. The old mapping must not be cleared before the
    // new workbook has been opened successfully.
    EXPECT_EQ(count(u"select count(*) from jxc_importchk where a_name='admin'"_s), 4);
    EXPECT_EQ(PartnerImport(PartnerSide::Customer).readColumns(path).message, expected);
    QString refusal;
    // The side imports report through a text parameter instead of an Outcome, but the sentence and
    // the reason must be identical.
    EXPECT_FALSE(readSideRows(path, &refusal));
    EXPECT_EQ(refusal, expected);
}

// Lists one sheet by name. What kind of sheet it is shows only in the relationship that rId1
// points to.
const QByteArray kChartOnlyWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="图表" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// Resolves rId1 to a chart sheet. The workbook is well-formed and its sheet list isn't empty, yet
// it holds no worksheet to read rows from.
const QByteArray kChartOnlyRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" )"
    R"(Target="chartsheets/sheet1.xml"/></Relationships>)";
// The entry point of the package: it leads from the zip root to the workbook part.
const QByteArray kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
    R"(Target="xl/workbook.xml"/></Relationships>)";

// The cases run from no file at all to a valid package without a worksheet. "PK\x03\x04" is the
// signature of a zip entry, so that file looks like a package until it is unpacked. An
// "EncryptedPackage" stream in a compound file is the form of a workbook with an opening password.
// The two cases without a header row show that the message names the actual sheet, "Sheet1" or
// "盘点".
INSTANTIATE_TEST_SUITE_P(
    Reasons, UnreadableWorkbook,
    testing::Values(
        UnreadableCase{"Missing", [](const QString&) {}, "文件不存在或者不能打开！"},
        UnreadableCase{"CommaSeparatedText", [](const QString& p) { writeBytes(p, "商品名称,单位\nnotebook,本\n"); },
                       "文件不是Excel工作簿，或者文件已经损坏！"},
        UnreadableCase{"DamagedPackage", [](const QString& p) { writeBytes(p, "PK\x03\x04 not really a workbook"); },
                       "文件不是Excel工作簿，或者文件已经损坏！"},
        UnreadableCase{"Password",
                       [](const QString& p) { writeBytes(p, excel::detail::compoundFile(u"EncryptedPackage"_s, QByteArray(5000, 'Z'))); },
                       "工作簿设置了打开密码，请在Excel中取消密码后再导入！"},
        UnreadableCase{"NoHeaderRow", [](const QString& p) { excel::writeXlsx(p, excel::TableData{}); },
                       "工作表“Sheet1”没有标题行，第一行应当是各列的名称！"},
        UnreadableCase{"NoHeaderRowXls", [](const QString& p) { excel::writeXls(p, excel::TableData{}, u"盘点"_s); },
                       "工作表“盘点”没有标题行，第一行应当是各列的名称！"},
        UnreadableCase{"OnlyAChart",
                       [](const QString& p) {
                           ASSERT_TRUE(test::writeZip(p, {{"_rels/.rels", kRootRels},
                                                          {"xl/workbook.xml", kChartOnlyWorkbook},
                                                          {"xl/_rels/workbook.xml.rels", kChartOnlyRels}}));
                       },
                       "工作簿中没有工作表！"}),
    [](const testing::TestParamInfo<UnreadableCase>& i) { return std::string(i.param.name); });

TEST_F(GoodsImportTest, TwoOperatorsWorkOnTheirOwnRows)
{
    const QString path = book(basic, {{u"mine"_s, u"个"_s, u""_s, u""_s}});
    ASSERT_TRUE(imp.readColumns(path).isDone());
    imp.stagePreview(inDefaultClass());
    // Switches the operator for every call that follows, so the staging and unticking below act as
    // the second user.
    adminName = u"other"_s;
    GoodsImport theirs;
    // Gets its own file name, so the first operator's workbook stays in place.
    const QString theirPath = book(basic, {{u"theirs"_s, u"个"_s, u""_s, u""_s}, {u"more"_s, u"个"_s}},
                                   u"t.xlsx"_s);
    ASSERT_TRUE(theirs.readColumns(theirPath).isDone());
    EXPECT_EQ(theirs.stagePreview(inDefaultClass()), 2);
    // Unticks the rows of the current operator only. Reaching further, it would cancel the first
    // operator's row, which the run below has to import.
    GoodsImport::selectAll(false);
    adminName = u"admin"_s;
    // The first operator's row keeps its code although the other operator staged goods in the same
    // class: staging reserves no numbers.
    EXPECT_EQ(preview(), QStringList{u"[20000001]mine||1"_s});
    ASSERT_TRUE(imp.runImport(inDefaultClass()).isDone());
    // A run leaves the other operator's staged rows and mapping alone, so their wizard can go on
    // from where it was.
    EXPECT_EQ(count(u"select count(*) from jxc_importdata where a_name='other'"_s), 2);
    EXPECT_EQ(count(u"select count(*) from jxc_importchk where a_name='other'"_s), 4);
}

// The wizard's three long steps each tell the window how far they are: the rows read, staged and
// imported, ending at the sheet's last row.
TEST_F(GoodsImportTest, EachStepReportsItsRowsToTheProgressWindow)
{
    std::vector<Row> rows;
    // The names differ by number, which makes forty distinct goods.
    for (int i = 0; i < 40; ++i) rows.push_back({u"商品%1"_s.arg(i), u"个"_s, u""_s, u"默认货架"_s});
    const QString path = book(basic, rows);
    // Drops whatever was recorded earlier, so the positions below count from this import.
    dialogs->steps.clear();
    // With an interval of 0 no report is held back for coming too soon after the last one, so the
    // result doesn't depend on how fast the machine is.
    progress::setReportInterval(0);
    ImportCounts counts;
    const cmd::Outcome out = importBook(path, inDefaultClass(), &counts);
    // The interval is a global setting and is put back before the first ASSERT, so a failed import
    // cannot leave it at 0 for later tests.
    progress::setReportInterval(100);
    ASSERT_TRUE(out.isDone()) << out.message.toStdString();
    EXPECT_EQ(counts.imported, 40);

    std::vector<QString> texts;
    for (const auto& s : dialogs->steps) {
        texts.push_back(s.text);
        EXPECT_FALSE(s.reports.empty()) << s.text.toStdString();
        // Progress may stand still but must not go backwards; equal neighbours count as sorted.
        EXPECT_TRUE(std::is_sorted(s.reports.begin(), s.reports.end())) << s.text.toStdString();
    }
    EXPECT_EQ(texts, (std::vector<QString>{excel::kReadingText, u"正在整理要导入的商品资料…"_s, u"正在导入商品资料…"_s}));
    // A fatal check, because the lines below index the three steps directly.
    ASSERT_EQ(dialogs->steps.size(), 3u);
    EXPECT_EQ(dialogs->steps[0].ended, 41) << "the header row and 40 rows read";
    // The later steps count data rows only, so their total is 40 and not the 41 of the reading
    // step.
    EXPECT_EQ(dialogs->steps[1].total, 40);
    EXPECT_EQ(dialogs->steps[1].ended, 40);
    EXPECT_EQ(dialogs->steps[2].ended, 40);
    // The text is recorded with its placeholder, before a row number is filled in.
    EXPECT_EQ(dialogs->steps[2].countText, u"已处理 %1 行"_s);
}

}  // namespace
