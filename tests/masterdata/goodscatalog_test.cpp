// The goods catalogue: the list in both search modes with the footer's stock sum, header sorting,
// copy and paste, delete with its business test, disable and the fixed cost flag.

#include "masterdatafixture.h"

#include "core/settings.h"
#include "masterdata/goodscatalog.h"
#include "masterdata/goodspicture.h"
#include "posting/costprice.h"

#include <QDir>
#include <QFile>

using namespace jxc;
using namespace jxc::masterdata;

namespace {

// Four goods in three classes: A1 in 1000, A2 in its subclass 1000001, B1 in 1001, and D1, which
// is disabled. Their stocks of 25, 30, 7 and 100 give a different sum for each group the tests
// use, so a wrong footer shows which goods were counted. Most tests drive a GoodsCatalog and run
// the SQL it hands out; the rest call the delete and flag functions and read the tables.
class CatalogTest : public test::MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        storeClass(3, 2, QStringLiteral("1000001"), QStringLiteral("文具"));
        storeClass(4, 1, QStringLiteral("1001"), QStringLiteral("纸品"));
        item(QStringLiteral("A1"), QStringLiteral("pen-01"), QStringLiteral("1000"), 25, 12);
        item(QStringLiteral("A2"), QStringLiteral("铅笔"), QStringLiteral("1000001"), 30, 12);
        item(QStringLiteral("B1"), QStringLiteral("pen-02"), QStringLiteral("1001"), 7, 1);
        item(QStringLiteral("D1"), QStringLiteral("旧笔"), QStringLiteral("1000"), 100, 1, true);
    }
    // Short code, barcode, specification and colour are the goods code behind different prefixes,
    // so a key such as 69A2 can match one column only. The purchase price is 1.5 and the fixed
    // cost flag is off for every item. The class id is 2 throughout, which leaves gc_sn to tell
    // the classes apart.
    qint64 item(const QString& sn, const QString& name, const QString& cls, double kc, double zhxs, bool off = false)
    {
        c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,gg_name,color_name,gc_sn,gc_cid,g_kc,"
                                "g_zhxs,g_jy,g_jj,g_gdcbj) values (?,?,?,?,?,?,?,2,?,?,?,1.5,0)"),
                 {sn, name, QStringLiteral("JM") + sn, QStringLiteral("69") + sn, QStringLiteral("规") + sn,
                  QStringLiteral("色") + sn, cls, kc, zhxs, off ? 1 : 0});
        return id(sn);
    }
    // The column name goes into the SQL text, since it cannot be bound; the goods code is bound.
    bool flag(const QString& column, const QString& sn)
    {
        db::Query q(&c(), {});
        q.open(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {sn});
        return q.field(column).asBool();
    }
    qint64 id(const QString& sn) { return count(QStringLiteral("select id from jxc_goods where g_sn=?"), {sn}); }
    // The codes the grid shows: the list's query with the in-place filter applied.
    QString shown(const GoodsCatalog& cat)
    {
        // The query is run anew on each call, so changes made to the table since the last call are
        // seen.
        db::Query q(&c(), {});
        q.open(cat.listSql().sql, cat.listSql().params);
        // Applying the filter here lets one helper serve both modes: the rows left out may be
        // missing from the query or hidden by the filter.
        q.setFilter(cat.gridFilter());
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.field(QStringLiteral("g_sn")).asString();
        return out.join(QLatin1Char(','));
    }
    QString fzkc(const GoodsCatalog& cat, const QString& sn)
    {
        db::Query q(&c(), {});
        q.open(cat.listSql().sql, cat.listSql().params);
        // The question mark stands for goods not in the list and keeps that apart from an empty
        // result, which means goods without a factor. The grid filter is not applied here.
        return q.locate(QStringLiteral("g_sn"), sn) ? q.field(QStringLiteral("fzkc")).asString() : QStringLiteral("?");
    }
};

TEST_F(CatalogTest, SelectGoodsSearchesSixColumnsOverAllClasses)
{
    // With true the catalogue searches by running a new query; with false it filters the rows
    // already loaded.
    GoodsCatalog cat(true);
    cat.activate();
    EXPECT_EQ(shown(cat), u"A1,A2,B1");  // no disabled goods, no built-in item
    cat.setSelectedClass(QStringLiteral("1001"));
    // Each column alone finds A2 (in a subclass of another class than the selected one); the key
    // is upper-cased, so "jma2" finds "JMA2".
    for (const char* key : {"A2", "铅笔", "jma2", "69A2", "规A2", "色A2"}) {
        cat.setSearchText(QString::fromUtf8(key));
        cat.search();
        EXPECT_EQ(shown(cat), u"A2") << key;
    }
    cat.setSearchText(QStringLiteral("PEN"));
    cat.search();
    // The names are stored in lower case, so the comparison has to ignore case for PEN to find
    // them.
    EXPECT_EQ(shown(cat), u"A1,B1");
    // Wildcards typed are text: "_" matches no single character.
    cat.setSearchText(QStringLiteral("A_"));
    cat.search();
    // Taken as a wildcard, the underscore would have matched both A1 and A2.
    EXPECT_EQ(shown(cat), u"");

    cat.setSearchText({});
    cat.setShowDisabled(true);
    // The built-in item appears together with D1 because it is itself marked as disabled.
    cat.selectGoods();
    EXPECT_EQ(shown(cat), u"00000000,A1,A2,B1,D1");
    // The second unit's stock, rounded; a goods item without a factor shows none.
    EXPECT_EQ(fzkc(cat, QStringLiteral("A1")), u"2.08");
    // Stock divided by factor: 25 / 12 = 2.083 is shown as 2.08, and 30 / 12 as 2.5 without a
    // trailing zero.
    EXPECT_EQ(fzkc(cat, QStringLiteral("A2")), u"2.5");
    // B1 had a factor of 1. With NULL there is nothing to divide by, and the column stays empty
    // instead of showing 0.
    c().exec(QStringLiteral("update jxc_goods set g_zhxs=NULL where g_sn='B1'"));
    EXPECT_EQ(fzkc(cat, QStringLiteral("B1")), u"");
}

TEST_F(CatalogTest, SearchCharactersDroppedAsTyped)
{
    EXPECT_EQ(catalogSearchText(QStringLiteral("a!b%c&d'e,f=g?h@i[j\\k]l^m\"n")), u"abcdefghijklmn");
    // The underscore is kept, unlike the percent sign, which is why the search itself has to treat
    // it as plain text.
    EXPECT_EQ(catalogSearchText(QStringLiteral("铅笔 x_1")), u"铅笔 x_1");
}

TEST_F(CatalogTest, ClassClickAndFooterInBothModes)
{
    // Search on Enter: a class re-queries its goods and its subclasses'; the search ignores the
    // class; the footer keeps the class and not the search.
    GoodsCatalog enter(true);
    enter.activate();
    EXPECT_DOUBLE_EQ(enter.footerStockSum(), 62);  // enabled goods only: 25+30+7, D1 not counted
    enter.filterGoods(QStringLiteral("1000"));
    EXPECT_EQ(shown(enter), u"A1,A2");
    // 25 of A1 plus 30 of A2, as the class 1000 takes in its subclass 1000001.
    EXPECT_DOUBLE_EQ(enter.footerStockSum(), 55);
    enter.setSearchText(QStringLiteral("pen"));
    enter.search();
    EXPECT_EQ(shown(enter), u"A1,B1");
    // The list now shows A1 and B1, with 32 in stock between them, but the footer stays at the 55
    // of the class.
    EXPECT_DOUBLE_EQ(enter.footerStockSum(), 55);
    enter.filterGoods({});  // the root
    EXPECT_EQ(shown(enter), u"A1,A2,B1");
    // Choosing a class drops the search text, otherwise the list would still be limited to pen.
    EXPECT_TRUE(enter.searchText().isEmpty());

    // As typed: the loaded list is filtered in place; both follow the search.
    GoodsCatalog typed(false);
    typed.activate();
    // The SQL is kept to show below that choosing a class in this mode leaves the query as it was.
    const QString loaded = typed.listSql().sql;
    typed.filterGoods(QStringLiteral("1000"));
    EXPECT_EQ(typed.listSql().sql, loaded);  // no re-query
    EXPECT_EQ(shown(typed), u"A1,A2");
    EXPECT_DOUBLE_EQ(typed.footerStockSum(), 55);
    typed.setSearchText(QStringLiteral("pen"));
    typed.search();
    // B1 is listed although it belongs to 1001: in this mode too the search reaches beyond the
    // selected class.
    EXPECT_EQ(shown(typed), u"A1,B1");
    EXPECT_DOUBLE_EQ(typed.footerStockSum(), 25);  // the search within the selected class
    typed.setSearchText({});
    typed.search();
    // Clearing the text leaves no filter on the list, not even the one for the class. The footer
    // still remembers class 1000 and returns to 55.
    EXPECT_FALSE(typed.hasGridFilter());
    EXPECT_DOUBLE_EQ(typed.footerStockSum(), 55);
}

TEST_F(CatalogTest, HeaderSortReordersAndUnknownFieldsChangeNothing)
{
    GoodsCatalog cat(true);
    cat.activate();
    // The second argument asks for descending order: 30, 25, 7.
    ASSERT_TRUE(cat.sortBy(QStringLiteral("g_kc"), true));
    EXPECT_EQ(shown(cat), u"A2,A1,B1");
    ASSERT_TRUE(cat.sortBy(QStringLiteral("fzkc"), false));  // 2.08, 2.5, 7
    // The sort works on the calculated column as well, which exists only in the list's query and
    // not in the goods table.
    EXPECT_EQ(shown(cat), u"A1,A2,B1");
    cat.setSearchText(QStringLiteral("pen"));
    cat.search();  // a new query starts in code order
    EXPECT_EQ(shown(cat), u"A1,B1");
    ASSERT_TRUE(cat.sortBy(QStringLiteral("g_name"), true));
    // Descending by name puts pen-02 before pen-01, the reverse of the code order that the search
    // had restored.
    EXPECT_EQ(shown(cat), u"B1,A1");
    const QString before = cat.listSql().sql;
    // A sort field becomes part of the SQL text, so a name that is not accepted must return false
    // and leave the query exactly as it was.
    EXPECT_FALSE(cat.sortBy(QStringLiteral("g_kc;drop table jxc_goods"), false));
    EXPECT_FALSE(cat.sortBy(QStringLiteral("g_qgd"), false));
    EXPECT_EQ(cat.listSql().sql, before);
}

TEST_F(CatalogTest, OneCopyServesOnePaste)
{
    GoodsCatalog cat(true);
    cat.activate();
    EXPECT_FALSE(cat.canPaste());
    cat.copy(id(QStringLiteral("A1")));
    ASSERT_TRUE(cat.canPaste());
    // Taking the paste returns the copied id and clears it in the same step; a second take returns
    // 0, which is no goods id.
    EXPECT_EQ(cat.takePaste(), id(QStringLiteral("A1")));
    EXPECT_FALSE(cat.canPaste());
    EXPECT_EQ(cat.takePaste(), 0);
}

// What holds a goods item from a delete, one row each, on an item with no stock otherwise: the
// refusal names the document, the operator who holds a draft or a pick, the carried row or the
// stock, asks nothing and deletes nothing.
struct HoldCase {
    const char* name;
    // The text is cut at every semicolon, so a value inside a statement must not contain one.
    const char* setup;  // statements separated by ';'
    const char* said;
};
// GoogleTest finds this function by the parameter's type and prints the case name in its output.
// It must stay in the same namespace as HoldCase.
void PrintTo(const HoldCase& k, std::ostream* os) { *os << k.name; }

// The fixture is set up anew for each case, so the rows one case inserts cannot hold the goods in
// another.
class DeleteHeld : public CatalogTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(DeleteHeld, IsRefusedNamingWhatHoldsIt)
{
    // A1 starts with 25 in stock. It is set to 0 so that the rows of the case are the only thing
    // that can refuse the delete.
    c().exec(QStringLiteral("update jxc_goods set g_kc=0 where g_sn='A1'"));
    for (const QString& sql : QString::fromUtf8(GetParam().setup).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        c().exec(sql);
    QStringList asked;
    // A yes is ready, but the question list must stay empty: the holds are checked before the user
    // is asked.
    const cmd::Outcome o = runWith([](const cmd::Answers& a) { return deleteGoods(QStringLiteral("A1"), a); }, {true}, &asked);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, QString::fromUtf8(GetParam().said));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='A1'")), 1);
}

// A document line with a header row is reported by number alone, even when the line names an
// operator, as in PendingPurchase. Without a header it is an unsaved draft, and the message adds
// who is entering it. An opening row holds the goods when it carries the settlement note and its
// figures. In the last case 李四 has two picks but is named once. The function at the end turns each
// name into part of the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Holds, DeleteHeld,
    ::testing::Values(
        HoldCase{"PendingPurchase",
                 "insert into jxc_jhd (gl_djh,j_status) values ('CJ24030510001',0);"
                 "insert into jxc_jhsp (gl_djh,g_sn,a_name) values ('CJ24030510001','A1','李四')",
                 "该商品已发生过业务，单据号：CJ24030510001 不能删除！"},
        HoldCase{"PendingRequisition",
                 "insert into jxc_bmlyd (gl_djh,ly_status) values ('LY24030510002',0);"
                 "insert into jxc_bmlysp (gl_djh,g_sn) values ('LY24030510002','A1')",
                 "该商品已发生过业务，单据号：LY24030510002 不能删除！"},
        HoldCase{"DraftOfAnotherOperator", "insert into jxc_thsp (gl_djh,g_sn,a_name) values ('TH24030510003','A1','李四')",
                 "该商品在操作员 李四 正在录入、还没有保存的单据 TH24030510003 中，不能删除！"},
        HoldCase{"DraftStockTake", "insert into jxc_kcpdsp (gl_djh,g_sn,a_name) values ('PD24030510004','A1','王五')",
                 "该商品在操作员 王五 正在录入、还没有保存的单据 PD24030510004 中，不能删除！"},
        HoldCase{"PostedSale", "insert into jxc_goodslist (gl_flag,gl_djh,g_sn) values ('xs','XS24030510005','A1')",
                 "该商品已发生过业务，单据号：XS24030510005 不能删除！"},
        HoldCase{"CarriedBySettlement",
                 "insert into jxc_goodslist (gl_flag,gl_djh,g_sn,gl_sl,gl_zje,gl_kc,gl_kczje,gl_note) "
                 "values ('qc','','A1',2.5,5,2.5,5,'数据结算结转')",
                 "该商品有数据结算结转的库存记录，不能删除！"},
        HoldCase{"PickedByTwoOperators",
                 "insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,a_name) values ('A1',7,1,'李四'),('A1',1,1,'王五'),"
                 "('A1',2,1,'李四')",
                 "该商品已被操作员 李四、王五 选中，还没有确定到单据中，不能删除！请先在选择商品的窗口中确定或删除该商品。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogTest, DeleteRefusesTheBuiltinItem)
{
    EXPECT_EQ(runWith([](const cmd::Answers& a) { return deleteGoods(kBuiltinGoodsSn, a); }, {true}).message,
              kBuiltinNoDelete);
    // The same wording serves every refusal that names a document; only the number is filled in.
    EXPECT_EQ(goodsInUseText(QStringLiteral("CJ24030510001")), u"该商品已发生过业务，单据号：CJ24030510001 不能删除！");
}

TEST_F(CatalogTest, DeleteTakesEverySideRowAndThePicture)
{
    // Stock would refuse the delete, so it is cleared first.
    c().exec(QStringLiteral("update jxc_goods set g_kc=0 where g_sn='A1'"));
    // Another operator's report work rows and a draft extra unit of the modify window name it too.
    c().exec(QStringLiteral("insert into jxc_jxchz (g_sn,hz_kc,a_name) values ('A1',3,'李四')"));
    c().exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,a_name) values ('A1','盒','李四')"));
    // An opening row without the settlement note does not hold the goods; it is deleted along with
    // them.
    c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,g_sn) values ('qc','','A1')"));
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('A1','B1',1)"));  // as the kit
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('A2','A1',1)"));  // as a component
    // This kit line and the extra unit of B1 further down name other goods only. They must
    // survive, which a delete without a proper condition would fail.
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('A2','B1',1)"));  // not its own
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('A1','箱',12)"));
    c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('A1','X1')"));
    c().exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj) values ('A1','200001',3)"));
    c().exec(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values ('A1',2)"));
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('B1','箱',12)"));
    QDir().mkpath(pictureDir());
    QFile f(goodsPicturePath(QStringLiteral("A1")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is closed before the delete, since Windows does not remove a file that is still
    // open.
    f.close();

    QStringList asked;
    EXPECT_EQ(runWith([](const cmd::Answers& a) { return deleteGoods(QStringLiteral("A1"), a); }, {false}, &asked).status,
              cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kGoodsDeleteQuestion});
    // After a no the goods row is still there, and the same call with a yes then removes it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='A1'")), 1);

    ASSERT_TRUE(runWith([](const cmd::Answers& a) { return deleteGoods(QStringLiteral("A1"), a); }, {true}).isDone());
    for (const char* t : {"jxc_goods", "jxc_goodslist", "jxc_goodsdw", "jxc_goodstm", "jxc_khbj", "jxc_tm", "jxc_jxchz",
                          "jxc_goodsdwtmp"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where g_sn='A1'").arg(QLatin1String(t))), 0) << t;
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx where g_sn='A1' or pl_gsn='A1'")), 0);
    // Of three kit lines, the two naming A1 on either side are gone, and A2 with B1 is left.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsdw")), 1);
    EXPECT_FALSE(QFile::exists(goodsPicturePath(QStringLiteral("A1"))));
}

TEST_F(CatalogTest, DeleteFailureKeepsRowsAndPicture)
{
    c().exec(QStringLiteral("update jxc_goods set g_kc=0 where g_sn='A1'"));
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('A1','箱',12)"));
    QDir().mkpath(pictureDir());
    QFile f(goodsPicturePath(QStringLiteral("A1")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The statement for the goods row itself is made to fail. The trailing blank keeps the deletes
    // on jxc_goodsdw and similar tables out of the match.
    failAt(QStringLiteral("delete from jxc_goods "));
    EXPECT_ANY_THROW(runWith([](const cmd::Answers& a) { return deleteGoods(QStringLiteral("A1"), a); }, {true}));
    db::Connection::setStatementHook({});
    // The extra unit must be present whether or not its own delete had already run, so the whole
    // delete has to be undone as one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsdw where g_sn='A1'")), 1);
    EXPECT_TRUE(QFile::exists(goodsPicturePath(QStringLiteral("A1"))));
}

TEST_F(CatalogTest, DisableKeepsTheBuiltinItemAndToggleFlipsEachRow)
{
    const qint64 builtin = id(kBuiltinGoodsSn);
    ASSERT_TRUE(setGoodsDisabled(builtin, false).isDone());
    // The call reports success, yet the built-in item stays disabled.
    EXPECT_TRUE(flag(QStringLiteral("g_jy"), kBuiltinGoodsSn));
    ASSERT_TRUE(setGoodsDisabled(id(QStringLiteral("A1")), true).isDone());
    EXPECT_TRUE(flag(QStringLiteral("g_jy"), QStringLiteral("A1")));

    // A1 and D1 disabled, B1 enabled: a toggle enables the first two and disables the third.
    const QList<qint64> sel{id(QStringLiteral("A1")), id(QStringLiteral("D1")), id(QStringLiteral("B1")), builtin};
    QStringList asked;
    // The declined call must flip nothing. If it did, the second call would flip the rows back and
    // the states checked at the end would be wrong.
    EXPECT_EQ(runWith([&](const cmd::Answers& a) { return toggleGoodsDisabled(sel, a); }, {false}, &asked).status,
              cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kBatchDisableQuestion});
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return toggleGoodsDisabled(sel, a); }, {true}).isDone());
    QStringList states;
    for (const char* sn : {"00000000", "A1", "B1", "D1"})
        states << QString::fromLatin1(sn) + (flag(QStringLiteral("g_jy"), QString::fromLatin1(sn)) ? "=1" : "=0");
    // The built-in item was part of the selection and is skipped, while each other row is turned
    // to the opposite of its own state.
    EXPECT_EQ(states.join(QLatin1Char(',')), u"00000000=1,A1=0,B1=1,D1=0");
}

TEST_F(CatalogTest, FixedCostFlagCountsRowsAndDrivesTheCostPrice)
{
    const QList<qint64> sel{id(QStringLiteral("A1")), id(QStringLiteral("B1"))};
    const cmd::Outcome on = runWith([&](const cmd::Answers& a) { return setGoodsFixedCost(sel, true, a); }, {true});
    ASSERT_TRUE(on.isDone());
    EXPECT_EQ(on.message, u"成功设置：2  个商品预设进价作为销售成本价。");
    // With the flag on, the cost price is the preset purchase price of 1.5 that every item here is
    // stored with.
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("A1"), QStringLiteral("2024-03-05")), 1.5);
    // Only A1 is passed this time, so the message counts one row and B1 keeps its flag.
    const cmd::Outcome off = runWith([&](const cmd::Answers& a) { return setGoodsFixedCost({sel[0]}, false, a); }, {true});
    EXPECT_EQ(off.message, u"成功取消：1  个商品预设进价作为销售成本价。");
    EXPECT_FALSE(flag(QStringLiteral("g_gdcbj"), QStringLiteral("A1")));
    EXPECT_TRUE(flag(QStringLiteral("g_gdcbj"), QStringLiteral("B1")));
}

}  // namespace
