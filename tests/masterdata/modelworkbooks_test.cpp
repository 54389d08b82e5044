// The model workbooks: each one, as written, goes through its own import without a failed row.

#include "masterdatafixture.h"

#include "core/loginstate.h"
#include "masterdata/goodsimport.h"
#include "masterdata/modelworkbooks.h"
#include "masterdata/partnerimport.h"
#include "masterdata/sideimports.h"

#include <QFile>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

class ModelWorkbookTest : public test::MasterdataTest {};

// The lists are compared in order, so a caption in the wrong place fails as a missing one does.
// The size is checked on its own because two empty lists would also be equal.
TEST_F(ModelWorkbookTest, GoodsWorkbookHoldsTheCatalogueCaptions)
{
    QStringList catalogue;
    db::Query q(&c(), {});
    q.open(catalogueSql());
    for (q.first(); !q.eof(); q.next()) catalogue << q.field(u"i_fieldname"_s).asString();
    EXPECT_EQ(catalogue.size(), 21);
    EXPECT_EQ(goodsModelCaptions(), catalogue);
}

// The steps build on each other: the price and location sheets are checked on goods 20000001,
// which exists only once the goods workbook has been imported.
TEST_F(ModelWorkbookTest, EachWorkbookReadsBackThroughItsImport)
{
    const QString folder = dir->file(u"模板文件"_s);
    writeModelWorkbooks(folder);
    for (const QString& name : modelWorkbookNames()) EXPECT_TRUE(QFile::exists(folder + u'/' + name)) << name.toStdString();
    auto path = [&](const char16_t* name) { return folder + u'/' + QString::fromUtf16(name); };

    // The goods: every column mapped by its caption, the example row imported with its class.
    GoodsImport goods;
    ASSERT_TRUE(goods.readColumns(path(u"商品信息模板.xlsx")).isDone());
    // Counts columns that are both ticked and mapped to a field; 21 is the size of the catalogue,
    // so no caption went unrecognised.
    EXPECT_EQ(count(u"select count(*) from jxc_importchk where i_sele<>0 and i_fieldid<>''"_s), 21);
    GoodsImportOptions o;
    o.classCid = u"1"_s;  // the root: the row's own class
    o.autoNumber = false;
    // Staging lists the single example row, and runImport() then works with the same options.
    EXPECT_EQ(goods.stagePreview(o), 1);
    ImportCounts n;
    ASSERT_TRUE(goods.runImport(o, &n).isDone());
    EXPECT_EQ(n.imported, 1);
    EXPECT_EQ(text(u"select g_name from jxc_goods where g_sn='20000001'"_s), u"示例商品");
    EXPECT_EQ(text(u"select gc_sn from jxc_goods where g_sn='20000001'"_s), u"1000");
    EXPECT_EQ(text(u"select gl_sl from jxc_goodslist where g_sn='20000001'"_s), u"10");

    // The recipe import is opened for P1, so that item is stored first.
    storeGoods(u"P1"_s);
    BomImport bom(u"P1"_s);
    ASSERT_TRUE(bom.stageFile(path(u"配料模板.xlsx")).isDone());
    // Total and ok are both checked: ok alone would not show a second row that failed.
    EXPECT_EQ(bom.counts().total, 1);
    EXPECT_EQ(bom.counts().ok, 1);

    UnitImport units;
    ASSERT_TRUE(units.stageFile(path(u"商品辅助单位模板.xlsx")).isDone());
    EXPECT_EQ(units.counts().ok, 1);

    const std::optional<SideRows> prices = readSideRows(path(u"商品单价模板.xlsx"));
    // Stops the test on an unreadable workbook, since the optional is dereferenced next.
    ASSERT_TRUE(prices);
    SideCounts pc;
    // The price is chosen by its caption; the sheet's value is read back from g_sj as 12.5.
    ASSERT_TRUE(importPrices(*prices, u"预设售价"_s, &pc).isDone());
    EXPECT_EQ(pc.ok, 1);
    EXPECT_EQ(text(u"select g_sj from jxc_goods where g_sn='20000001'"_s), u"12.5");

    const std::optional<SideRows> places = readSideRows(path(u"商品库位信息模板.xlsx"));
    ASSERT_TRUE(places);
    SideCounts lc;
    ASSERT_TRUE(importLocations(*places, &lc).isDone());
    EXPECT_EQ(lc.ok, 1);
    EXPECT_EQ(text(u"select hj_name from jxc_goods where g_sn='20000001'"_s), u"A-01");
}

// Both sides run in one database under the same operator, suppliers first. The second pass
// therefore also shows that reading a workbook replaces the earlier mapping: if the supplier rows
// stayed, the count of 8 would be 16.
TEST_F(ModelWorkbookTest, PartnerWorkbooksMapEveryColumnAndImportTheirExample)
{
    const QString folder = dir->file(u"模板文件"_s);
    writeModelWorkbooks(folder);
    for (const bool suppliers : {true, false}) {
        SCOPED_TRACE(suppliers);
        PartnerImport imp(suppliers ? PartnerSide::Supplier : PartnerSide::Customer);
        ASSERT_TRUE(imp.readColumns(folder + (suppliers ? u"/供货商模板.xlsx"_s : u"/客户模板.xlsx"_s)).isDone());
        // Every title is a caption of the catalogue, in the catalogue's order.
        QStringList catalogue;
        db::Query q(&c(), {});
        // The import supplies the query for its own side, so the expected captions change with
        // `suppliers`.
        q.open(imp.catalogueSql());
        for (q.first(); !q.eof(); q.next()) catalogue << q.field(u"i_fieldname"_s).asString();
        EXPECT_EQ(partnerModelCaptions(suppliers), catalogue);
        EXPECT_EQ(count(u"select count(*) from jxc_importchk where i_sele<>0 and i_fieldid<>'' and a_name='admin'"_s), 8);
        ASSERT_EQ(imp.stageRows(true), 1);
        ImportCounts n;
        ASSERT_TRUE(imp.runImport(&n).isDone());
        EXPECT_EQ(n.imported, 1);
    }
    // The examples are checked after both passes, so the customer run must have left the supplier
    // in place.
    EXPECT_EQ(text(u"select ghs_lxr from jxc_ghsxx where ghs_name='示例供货商'"_s), u"张三");
    EXPECT_EQ(text(u"select kt_sn from jxc_khxx where kh_name='示例客户'"_s), u"1000");
}

}  // namespace
