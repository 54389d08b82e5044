// The four side imports as tables of sheet rows and the status each gets, what each writes, and
// what staging, leaving and a failure leave alone.

#include "masterdatafixture.h"

#include "core/bizhelpers.h"
#include "core/loginstate.h"
#include "masterdata/goodsimport.h"
#include "masterdata/sideimports.h"
#include "platform/db/dberror.h"
#include "platform/excel/workbookwriter.h"

#include <QFile>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

// Feeds tables of sheet rows to the four imports (component lines, extra units, prices, shelf
// locations) and compares the text and code staged for each row with the expected ones. A table of
// Case values gives both the input, through rowsOf, and the expectation, through expected, while
// statuses reads the staged rows back for the current operator. Components and units are staged
// first and written by a separate import call; prices and locations do both in one call. The tests
// then query the goods tables to see what was written, replaced or left alone.
struct Case {
    QStringList cells;
    QString status;  // the text
    QString code;    // "0", "1" or "2"
};

class SideImportTest : public test::MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // G1's prices run from 2 to 9 so that a column mixed up with its neighbour shows in the
        // unit and price tests. Its shelf A1 is the value the failure test expects to find again.
        c().exec(u"insert into jxc_goods (g_sn,g_name,g_sptm,dw_name,dw_name2,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                 "g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj,hj_name) values ('G1','钢笔','111','个','个',1,2,3,4,5,6,7,8,9,2,2,2.5,'A1')"_s);
        storeGoods(u"G2"_s, u"112"_s, u"个"_s);
        storeGoods(u"P1"_s);
    }
    // Drops the expectations and keeps the cells, so the import sees the same rows in the same
    // order that expected() lists.
    static SideRows rowsOf(const std::vector<Case>& cases)
    {
        SideRows rows;
        for (const Case& k : cases) rows.push_back(k.cells);
        return rows;
    }
    // The staged statuses as "text/code", in sheet order.
    QStringList statuses(const QString& sql, const QString& textColumn, const QString& codeColumn)
    {
        QStringList out;
        db::Query q(&c(), {});
        // The operator's name is bound as the one parameter, so the preview statements have to
        // select by operator. The row order comes from the statement itself and must be the sheet
        // order for the list comparison to hold.
        q.open(sql, {adminName});
        for (q.first(); !q.eof(); q.next())
            out << q.field(textColumn).asString() + QLatin1Char('/') + q.field(codeColumn).asString();
        return out;
    }
    // Builds the same "text/code" strings as statuses(), for example "商品不存在/2", so one comparison
    // covers a whole table and a failure prints both lists.
    static QStringList expected(const std::vector<Case>& cases)
    {
        QStringList out;
        for (const Case& k : cases) out << k.status + QLatin1Char('/') + k.code;
        return out;
    }
    // Cells are variants, so a test can put real numbers and text that looks like numbers in the
    // same column.
    QString book(const QStringList& headers, const std::vector<std::vector<QVariant>>& rows)
    {
        excel::TableData t;
        t.headers = headers;
        t.rows = rows;
        const QString path = dir->file(u"side.xlsx"_s);
        excel::writeXlsx(path, t);
        return path;
    }
};

TEST_F(SideImportTest, BillOfMaterialsRows)
{
    // P1 already has G1 as a component, which makes the first case a duplicate of a stored line.
    c().exec(u"insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('P1','G1',1,'admin')"_s);
    // G2 fails four times before its good row. Those refused rows do not count as earlier uses of
    // G2: 2.5 is accepted, and just the row after it is a repeat. P1 is refused because it would
    // be a component of itself.
    const std::vector<Case> cases{
        {{u"G1"_s, u"1"_s}, u"该配料已存在"_s, u"2"_s},
        {{u"X9"_s, u"1"_s}, u"商品不存在"_s, u"2"_s},
        {{u"G2"_s, u""_s}, u"数量不能为空"_s, u"2"_s},
        {{u"G2"_s, u"0"_s}, u"数量不能为零或负数"_s, u"2"_s},
        {{u"G2"_s, u"-1"_s}, u"数量不能为零或负数"_s, u"2"_s},
        {{u"G2"_s, u"x"_s}, u"数量必须为数字"_s, u"2"_s},
        {{u"P1"_s, u"1"_s}, u"该配料信息不能加入"_s, u"2"_s},
        {{u"G2"_s, u"2.5"_s}, u"可顺利导入"_s, u"0"_s},
        {{u"G2"_s, u"3"_s}, u"该配料已存在"_s, u"2"_s},  // repeated in the sheet
    };
    BomImport bom(u"P1"_s);
    bom.stage(rowsOf(cases));
    EXPECT_EQ(statuses(bom.previewSql(), u"ts_note"_s, u"ts_dzl"_s), expected(cases));
    // Nine rows with one accepted leave eight failed; the import message below must give the same
    // three numbers.
    EXPECT_EQ(bom.counts().total, 9);
    EXPECT_EQ(bom.counts().failed(), 8);

    const cmd::Outcome out = bom.import();
    ASSERT_TRUE(out.isDone());
    EXPECT_EQ(out.message, u"导入完毕\r\n\r\n共9条记录\r\n\r\n成功导入1条\r\n\r\n失败8条"_s);
    // Two lines: the stored G1 and the newly imported G2. The refused repeat with quantity 3 must
    // not overwrite the 2.5 checked next.
    EXPECT_EQ(count(u"select count(*) from jxc_plxx where g_sn='P1'"_s), 2);
    EXPECT_EQ(text(u"select pl_sl from jxc_plxx where g_sn='P1' and pl_gsn='G2'"_s), u"2.5");
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf"_s), 0);
    EXPECT_EQ(bom.import().message, kNoDataText);  // the counters and the sheet are reset
}

TEST_F(SideImportTest, TheDraftProductSeesOnlyTheOperatorsOwnDraftLines)
{
    // The line belongs to another operator but sits under the same product code -1. If the
    // duplicate check ignored the operator, G1 would be refused here as already present.
    c().exec(u"insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('-1','G1',1,'other')"_s);
    BomImport bom(u"-1"_s);
    bom.stage({{u"G1"_s, u"2"_s}});
    ASSERT_TRUE(bom.import().isDone());
    EXPECT_EQ(count(u"select count(*) from jxc_plxx where g_sn='-1' and a_name='admin' and pl_gsn='G1'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from jxc_plxx where g_sn='-1' and a_name='other'"_s), 1);
}

TEST_F(SideImportTest, ExtraUnitRows)
{
    // The stored unit 箱 has factor 10, so a replacement by 12 can be told from the old row.
    c().exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj) values ('G1','箱','old',10,20)"_s);
    // G2 now has a barcode in each of two tables, 222 here and 112 from SetUp, and the cases try
    // both to show that the duplicate check covers extra barcodes as well as the goods' own.
    c().exec(u"insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G2','222','')"_s);
    // An empty factor and a factor of 1 share one message, while 0 and -2 share another. G1's base
    // unit 个 is refused, but 箱, already an extra unit, is accepted because it will be replaced.
    // The two 包 rows refused for their barcodes do not block the later one with factor 6; the row
    // with factor 7 after it is the repeat. The differing name has code 1, not 2, yet counts as
    // failed: 13 rows, 2 imported, 11 failed.
    const std::vector<Case> cases{
        {{u"G1"_s, u"钢笔"_s, u"盒"_s, u""_s, u""_s}, u"转换系数不能为0或1"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"盒"_s, u"0"_s, u""_s}, u"转换系数不能为零或负数"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"盒"_s, u"1"_s, u""_s}, u"转换系数不能为0或1"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"盒"_s, u"-2"_s, u""_s}, u"转换系数不能为零或负数"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"盒"_s, u"x"_s, u""_s}, u"转换系数必须为数字"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"个"_s, u"5"_s, u""_s}, u"单位不能重复"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"包"_s, u"5"_s, u"222"_s}, u"商品条码已存在"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"包"_s, u"5"_s, u"112"_s}, u"商品条码已存在"_s, u"2"_s},
        {{u"X9"_s, u"某物"_s, u"包"_s, u"5"_s, u""_s}, u"商品不存在"_s, u"2"_s},
        {{u"G1"_s, u"铅笔"_s, u"包"_s, u"5"_s, u""_s}, u"商品名称和编号不一致"_s, u"1"_s},
        {{u"G1"_s, u"钢笔"_s, u"箱"_s, u"12"_s, u"333"_s}, u"可顺利导入"_s, u"0"_s},
        {{u"G1"_s, u"钢笔"_s, u"包"_s, u"6"_s, u""_s}, u"可顺利导入"_s, u"0"_s},
        {{u"G1"_s, u"钢笔"_s, u"包"_s, u"7"_s, u""_s}, u"单位不能重复"_s, u"2"_s},  // repeated in the sheet
    };
    UnitImport units;
    units.stage(rowsOf(cases));
    EXPECT_EQ(statuses(units.previewSql(), u"ts_note"_s, u"ghs_sn"_s), expected(cases));
    // Staging adds the new unit names but replaces nothing.
    EXPECT_EQ(count(u"select count(*) from jxc_dw where dw_name in ('盒','包','箱')"_s), 3);
    EXPECT_EQ(text(u"select g_zhxs from jxc_goodsdw where g_sn='G1' and dw_name='箱'"_s), u"10");

    const cmd::Outcome out = units.import();
    ASSERT_TRUE(out.isDone());
    EXPECT_EQ(out.message, u"导入完毕\r\n\r\n共13条记录\r\n\r\n成功导入2条\r\n\r\n失败11条"_s);
    db::Query q(&c(), {});
    // Ordering by id gives the order of insertion, so 箱 comes before 包 as in the sheet.
    q.open(u"select * from jxc_goodsdw where g_sn='G1' order by id"_s);
    ASSERT_EQ(q.recordCount(), 2);  // the old 箱 replaced
    EXPECT_EQ(q.field(u"dw_name"_s).asString(), u"箱");
    EXPECT_EQ(q.field(u"g_sptm"_s).asString(), u"333");
    // The goods' prices times the factor 12, retail 0.
    const std::vector<std::pair<const char*, const char*>> prices{
        {"g_zhxs", "12"}, {"g_jj", "24"},  {"g_sj", "36"},  {"g_sj1", "48"},  {"g_sj2", "60"}, {"g_sj3", "72"},
        {"g_sj4", "84"},  {"g_sj5", "96"}, {"g_lsj", "0"},  {"g_scjj", "24"}, {"g_cbj", "24"}, {"g_pjjj", "30"}};
    for (const auto& [col, want] : prices) EXPECT_EQ(q.field(QString::fromLatin1(col)).asString(), QString::fromLatin1(want)) << col;
    q.next();
    EXPECT_EQ(q.field(u"dw_name"_s).asString(), u"包");
    EXPECT_EQ(q.field(u"g_zhxs"_s).asString(), u"6");
    // The second unit follows the first extra unit.
    EXPECT_EQ(text(u"select dw_name2 from jxc_goods where g_sn='G1'"_s), u"箱");
    EXPECT_EQ(text(u"select g_zhxs from jxc_goods where g_sn='G1'"_s), u"12");
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf"_s), 0);
}

TEST_F(SideImportTest, AnExistingUnitSurvivesStagingAndALeftWindow)
{
    c().exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G1','箱','',10)"_s);
    {
        // The inner block ends this import's life before the temporary rows are cleared, as when a
        // window is closed before anything else happens.
        UnitImport units;
        units.stage({{u"G1"_s, u"钢笔"_s, u"箱"_s, u"12"_s, u""_s}});
        units.reset();  // the window left without importing
    }
    clearTempSpxf();
    EXPECT_EQ(text(u"select g_zhxs from jxc_goodsdw where g_sn='G1' and dw_name='箱'"_s), u"10");
    // A new import object has nothing staged, so importing at once answers with the no-data text
    // and leaves the stored unit as it is.
    UnitImport again;
    EXPECT_EQ(again.import().message, kNoDataText);
}

TEST_F(SideImportTest, PriceRows)
{
    // A price may be 0 but not negative, unlike a component's quantity, where 0 is refused. The
    // last row shows that an empty name is accepted, too: the code alone identifies the goods.
    const std::vector<Case> cases{
        {{u"G1"_s, u"钢笔"_s, u"7.5"_s}, u"可顺利导入"_s, u"0"_s},
        {{u"X9"_s, u"某物"_s, u"3"_s}, u"商品不存在"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u""_s}, u"单价不能为空"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"abc"_s}, u"单价必须为数字"_s, u"2"_s},
        {{u"G1"_s, u"钢笔"_s, u"-1"_s}, u"单价不能为负数"_s, u"2"_s},
        {{u"G2"_s, u""_s, u"0"_s}, u"可顺利导入"_s, u"0"_s},
    };
    SideCounts n;
    const cmd::Outcome out = importPrices(rowsOf(cases), u"预设进价"_s, &n);
    ASSERT_TRUE(out.isDone());
    EXPECT_EQ(out.message, u"导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败4条"_s);
    // The staged rows can still be read after the import, whereas the component and unit imports
    // leave jxc_tempspxf empty.
    EXPECT_EQ(statuses(pricePreviewSql(), u"t_zp"_s, u"ghs_sn"_s), expected(cases));
    EXPECT_EQ(text(u"select g_jj from jxc_goods where g_sn='G1'"_s), u"7.5");
    EXPECT_EQ(text(u"select g_sj from jxc_goods where g_sn='G1'"_s), u"3");  // another column untouched
    EXPECT_EQ(text(u"select g_jj from jxc_goods where g_sn='G2'"_s), u"0");

    // The chosen label decides which column is written: 三级批发价 goes to g_sj3.
    ASSERT_TRUE(importPrices({{u"G1"_s, u""_s, u"9"_s}}, u"三级批发价"_s).isDone());
    EXPECT_EQ(text(u"select g_sj3 from jxc_goods where g_sn='G1'"_s), u"9");
    // A text that is not one of the price labels is refused rather than used as a column name.
    EXPECT_EQ(importPrices({{u"G1"_s, u""_s, u"9"_s}}, u"g_sj; drop table x"_s).status, cmd::Status::Refused);
}

TEST_F(SideImportTest, PriceChoicesFollowTheWholesaleLevels)
{
    EXPECT_EQ(priceChoices(false), (QStringList{u"预设售价"_s, u"预设进价"_s}));
    EXPECT_EQ(priceChoices(true), (QStringList{u"预设售价"_s, u"预设进价"_s, u"一级批发价"_s, u"二级批发价"_s,
                                                u"三级批发价"_s, u"四级批发价"_s, u"五级批发价"_s}));
    // The mapping knows more labels than the choices offer: 零售价 has a column but appears in
    // neither list above.
    EXPECT_EQ(priceColumn(u"五级批发价"_s), u"g_sj5");
    EXPECT_EQ(priceColumn(u"零售价"_s), u"g_lsj");
}

TEST_F(SideImportTest, LocationRows)
{
    const std::vector<Case> cases{
        {{u"G1"_s, u"钢笔"_s, u"B7"_s}, u"可顺利导入"_s, u"0"_s},
        {{u"G2"_s, u""_s, u""_s}, u"库位不能为空"_s, u"2"_s},
        {{u"X9"_s, u""_s, u"C1"_s}, u"商品不存在"_s, u"2"_s},
    };
    SideCounts n;
    ASSERT_TRUE(importLocations(rowsOf(cases), &n).isDone());
    EXPECT_EQ(n.ok, 1);
    EXPECT_EQ(statuses(locationPreviewSql(), u"t_zp"_s, u"ghs_sn"_s), expected(cases));
    // For locations the shelf from the sheet is staged in ts_note and the status text in t_zp, so
    // the two must not be swapped when reading the preview.
    EXPECT_EQ(text(u"select ts_note from jxc_tempspxf where g_sn='G1'"_s), u"B7");
    EXPECT_EQ(text(u"select hj_name from jxc_goods where g_sn='G1'"_s), u"B7");  // no shelf check
}

TEST_F(SideImportTest, AFailurePartWayLeavesTheGoodsAsTheyWere)
{
    // Failing the second update means G1's shelf has already been changed when the error comes. A1
    // and an empty temporary table afterwards show that the goods and the staged rows are undone
    // together.
    failAt(u"update jxc_goods set"_s, 2);
    EXPECT_THROW(importLocations({{u"G1"_s, u""_s, u"Z1"_s}, {u"G2"_s, u""_s, u"Z2"_s}}), db::DbError);
    // The hook acts on the connection's statements, so it is removed before the checks and before
    // the next part sets up its own failure.
    db::Connection::setStatementHook({});
    EXPECT_EQ(text(u"select hj_name from jxc_goods where g_sn='G1'"_s), u"A1");
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf"_s), 0);

    c().exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G1','箱','',10)"_s);
    UnitImport units;
    units.stage({{u"G1"_s, u"钢笔"_s, u"箱"_s, u"12"_s, u""_s}});
    // Set after staging, so just the import can fail. The insert is the critical point: the new
    // row for 箱 is not there yet, and the old one must still be found.
    failAt(u"insert into jxc_goodsdw"_s);
    EXPECT_THROW(units.import(), db::DbError);
    db::Connection::setStatementHook({});
    EXPECT_EQ(text(u"select g_zhxs from jxc_goodsdw where g_sn='G1' and dw_name='箱'"_s), u"10");  // not deleted
}

TEST_F(SideImportTest, ReadsTheFirstSheetOfAWorkbookTrimmed)
{
    // The quantities are a number and a text with spaces; both are accepted, and the header row is
    // not counted as data.
    const QString path = book({u"商品编号"_s, u"数量"_s}, {{u" G2 "_s, 4}, {u"G1"_s, u" 1.5 "_s}});
    BomImport bom(u"P1"_s);
    ASSERT_TRUE(bom.stageFile(path).isDone());
    EXPECT_EQ(bom.counts().ok, 2);
    ASSERT_TRUE(bom.import().isDone());
    EXPECT_EQ(text(u"select pl_sl from jxc_plxx where g_sn='P1' and pl_gsn='G2'"_s), u"4");
    EXPECT_EQ(text(u"select pl_sl from jxc_plxx where g_sn='P1' and pl_gsn='G1'"_s), u"1.5");

    QFile f(dir->file(u"bad.xls"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    // The import object is used again after a success, so a file that cannot be read must give its
    // message and leave no sheet that could be imported.
    EXPECT_EQ(bom.stageFile(f.fileName()).message, notExcelText(u"文件不是Excel工作簿，或者文件已经损坏！"_s));
    EXPECT_FALSE(bom.hasSheet());
}

}  // namespace
