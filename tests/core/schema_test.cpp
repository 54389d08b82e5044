/*
 * Pins down the layout and first content of an account database, and how the routines that create,
 * extend or reset its tables behave. The catalogue is checked on its own, then compared with a
 * real database, its indexes and its factory rows. Tests on the Schema and Reset fixtures work on
 * currentDb(), and Reset first adds business rows so that a reset has something to clear.
 * FailingRoutine runs the resets and the full creation with one statement made to fail. The
 * StartupDatabases tests need no fixture: they open databases of their own under a temporary
 * program folder.
 */
#include "core/createtable.h"
#include "core/dbo.h"
#include "core/product.h"
#include "core/schemacatalog.h"
#include "core/startupdb.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/win/programdir.h"
#include "support/fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>
#include <map>

using namespace jxc;

namespace {

QString value(const QString& sql, const db::Params& p = {}) { return getSqlValue(sql, p); }

// Collects the first field of every row, in the order the statement delivers them. A test that
// compares the list with a fixed one needs an "order by" as soon as there can be more than one
// row.
QStringList column(const QString& sql, const db::Params& p = {})
{
    db::Query q(&currentDb(), QStringLiteral("q"));
    q.open(sql, p);
    QStringList out;
    for (; !q.eof(); q.next()) out << q.field(0).asString();
    return out;
}

// Keeps only names that begin with jxc_, so an engine's own tables, such as SQLite's
// sqlite_sequence, do not disturb the counts. Names are lowered because the catalogue writes them
// in lower case; the order is that of tables().
QStringList accountTables(db::Connection& c)
{
    QStringList out;
    for (const QString& t : c.tables()) {
        if (t.startsWith(QLatin1String("jxc_"), Qt::CaseInsensitive)) out << t.toLower();
    }
    return out;
}

}  // namespace

using Schema = test::DataModuleTest;

// The totals are fixed numbers on purpose: a table, column or factory row that is added or lost
// shows up here even if the catalogue and the database still agree with each other. Positions
// matter too, since the catalogue order is the order of creation.
TEST(SchemaCatalog, HoldsTheFiftyEightTablesInCreationOrder)
{
    const auto& cat = schemaCatalog();
    ASSERT_EQ(cat.size(), 58u);
    EXPECT_EQ(cat.front().name, QStringLiteral("jxc_skin"));
    EXPECT_EQ(cat[2].name, QStringLiteral("jxc_goods"));
    EXPECT_EQ(cat[32].name, QStringLiteral("jxc_xtcs"));
    EXPECT_EQ(cat.back().name, QStringLiteral("jxc_xmb"));
    int columns = 0;
    int rows = 0;
    int recreated = 0;
    QSet<QString> names;
    for (const TableDef& t : cat) {
        names.insert(t.name);
        EXPECT_EQ(t.columns.front().name, QStringLiteral("id")) << t.name.toStdString();
        // The id column that leads every table is left out, so 747 counts the other columns only.
        columns += static_cast<int>(t.columns.size()) - 1;
        rows += static_cast<int>(t.factoryRows.size());
        recreated += t.recreatedByReset ? 1 : 0;
        for (const FactoryRow& r : t.factoryRows) {
            // A factory row names its columns as text, so a misspelt name would otherwise come to
            // light only when the row is inserted.
            for (const FactoryValue& v : r) EXPECT_TRUE(t.column(v.column)) << (t.name + QLatin1Char('.') + v.column).toStdString();
        }
    }
    EXPECT_EQ(names.size(), 58);
    EXPECT_EQ(columns, 747);
    EXPECT_EQ(rows, 79);
    EXPECT_EQ(recreated, 39);
    // The lookup ignores case and must return the address of the catalogue's own entry, not of a
    // copy. An unknown name gives a null pointer, which callers have to test.
    EXPECT_EQ(findTableDef(QStringLiteral("JXC_Goods")), &cat[2]);
    EXPECT_EQ(findTableDef(QStringLiteral("jxc_nothere")), nullptr);
    // jxc_xtzt is the one jxc_ table that the start-up test finds in codeinfo.dll; it must be
    // reachable through the same lookup.
    ASSERT_TRUE(findTableDef(QStringLiteral("jxc_xtzt")));
}

TEST(SchemaCatalog, TypeMappingOfEachJetType)
{
    const TableDef* goods = findTableDef(QStringLiteral("jxc_goods"));
    ASSERT_TRUE(goods);
    struct Case {
        const char* column;
        const char* jet;
        const char* sql;
    };
    // Lengths and precision are dropped in the SQL type: varchar (32) and nvarchar (128) both
    // become TEXT COLLATE NOCASE, and numeric(28,8) becomes REAL. An int and a bit both become
    // INTEGER, so the SQL type alone cannot tell a flag from a number; booleanColumns() has to
    // list the flags.
    const Case cases[] = {
        {"id", "Counter", "INTEGER CONSTRAINT StatePrimary PRIMARY KEY AUTOINCREMENT"},
        {"g_sn", "varchar (32)", "TEXT COLLATE NOCASE"},
        {"g_name", "nvarchar (128)", "TEXT COLLATE NOCASE"},
        {"g_jj", "numeric(28,8)", "REAL"},
        {"g_zdkc", "int", "INTEGER"},
        {"g_jy", "bit", "INTEGER"},
    };
    for (const Case& c : cases) {
        const ColumnDef* col = goods->column(QString::fromLatin1(c.column));
        ASSERT_TRUE(col) << c.column;
        EXPECT_EQ(col->jetType, QString::fromLatin1(c.jet)) << c.column;
        EXPECT_EQ(col->sqlType, QString::fromLatin1(c.sql)) << c.column;
    }
    EXPECT_EQ(findTableDef(QStringLiteral("jxc_bmlysp"))->column(QStringLiteral("ly_hhsl"))->jetType,
              QStringLiteral("numeric(20,6)"));
    EXPECT_EQ(findTableDef(QStringLiteral("jxc_bqjl"))->column(QStringLiteral("bq_txt"))->sqlType,
              QStringLiteral("TEXT COLLATE NOCASE"));
    // Entries are written as table.column. The int column g_zdkc must stay out of the list
    // although its SQL type is the same as that of a flag.
    const QStringList flags = booleanColumns();
    EXPECT_EQ(flags.size(), 104 + 2);
    EXPECT_TRUE(flags.contains(QStringLiteral("jxc_xtcs.cs_xgdj")));
    EXPECT_TRUE(flags.contains(QStringLiteral("jxc_xtzt.zt_default")));
    EXPECT_FALSE(flags.contains(QStringLiteral("jxc_goods.g_zdkc")));
}

// Compares both ways: the sorted name lists catch a table that is missing or one too many, and the
// loop then checks the columns by position, so a changed column order fails as well.
TEST_F(Schema, EveryTableInTheDatabaseEqualsTheCatalogue)
{
    db::Connection& c = currentDb();
    QStringList expected;
    for (const TableDef& t : schemaCatalog()) expected << t.name;
    // The catalogue is in creation order, while the database's list is compared as tables()
    // returns it, so the expected names have to be sorted.
    expected.sort();
    EXPECT_EQ(accountTables(c), expected);
    for (const TableDef& t : schemaCatalog()) {
        const auto columns = c.columns(t.name);
        // This stops the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(columns.size(), t.columns.size()) << t.name.toStdString();
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string where = (t.name + QLatin1Char('.') + t.columns[i].name).toStdString();
            EXPECT_EQ(columns[i].first.toLower(), t.columns[i].name) << where;
            EXPECT_EQ(columns[i].second, t.columns[i].type()) << where;
        }
        if (c.engine() != db::EngineKind::SQLite) continue;
        // The file's own declarations: no constraint but the key.
        db::Query q(&c, QStringLiteral("q"));
        q.open(QStringLiteral("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(?) order by cid"),
               {t.name});
        for (const ColumnDef& col : t.columns) {
            const std::string where = (t.name + QLatin1Char('.') + col.name).toStdString();
            EXPECT_EQ(q.field(QStringLiteral("name")).asString(), col.name) << where;
            EXPECT_EQ(q.field(QStringLiteral("type")).asString(), col.sqlType.section(QLatin1Char(' '), 0, 0)) << where;
            EXPECT_EQ(q.field(QStringLiteral("notnull")).asInteger(), 0) << where;
            EXPECT_TRUE(q.field(QStringLiteral("dflt_value")).isNull()) << where;
            EXPECT_EQ(q.field(QStringLiteral("pk")).asInteger(), col.name == QLatin1String("id") ? 1 : 0) << where;
            q.next();
        }
    }
}

// The factory goods row stores YHSP and is found by yhsp, which depends on the column's collation.
// The second half stores the integer 3 in a numeric column and halves it: a column that kept
// integers would give 1, not 1.5.
TEST_F(Schema, TextComparesWithoutCaseAndAmountsDivideExactly)
{
    EXPECT_EQ(value(QStringLiteral("select g_sn from jxc_goods where g_jm=?"), {QStringLiteral("yhsp")}),
              QStringLiteral("00000000"));
    execSql(QStringLiteral("insert into jxc_tm (g_sn, tm_sl) values (?, ?)"), {QStringLiteral("G1"), 3});
    EXPECT_EQ(value(QStringLiteral("select tm_sl/2 from jxc_tm")), QStringLiteral("1.5"));
}

TEST_F(Schema, IndexesOfTheHotPaths)
{
    // Returns the column lists of a table's indexes, without blanks and sorted. Index names are
    // ignored and may change, but the order of columns inside an index counts: "kh_sn,g_sn" does
    // not equal "g_sn,kh_sn". The lists expected below must therefore be written in sorted order,
    // and an extra index fails as much as a missing one.
    auto indexed = [](const QString& table) {
        QStringList out;
        for (const auto& [name, columns] : currentDb().indexes(table)) out << QString(columns).remove(QLatin1Char(' '));
        out.sort();
        return out;
    };
    // A goods item's rows in order, carrying what the stock summary sums; a partner's goods lines
    // of one kind over a period (the account statements); any business after a day (the stock
    // take's guards and its cancel of every later document); a settlement's carried rows and their
    // latest day, the settled cut-off every audit reads (in both ledgers).
    EXPECT_EQ(indexed(QStringLiteral("jxc_goodslist")),
              (QStringList{QStringLiteral("g_sn,gl_kdrq,id,gl_flag,gl_sl,gl_zje,gl_zcb"), QStringLiteral("ghs_sn,gl_flag,gl_kdrq"),
                           QStringLiteral("gl_djh"), QStringLiteral("gl_djh,ghs_name,gl_kdrq"), QStringLiteral("gl_kdrq")}));
    // The summary's work rows are cleared and read back per operator, grouped by goods.
    EXPECT_EQ(indexed(QStringLiteral("jxc_jxchz")), QStringList{QStringLiteral("a_name,g_sn")});
    EXPECT_EQ(indexed(QStringLiteral("jxc_ysyfk")),
              (QStringList{QStringLiteral("gl_djh"), QStringLiteral("gl_djh,k_djtxt,k_rq"), QStringLiteral("k_ghskh,k_type,k_rq,id")}));
    EXPECT_EQ(indexed(QStringLiteral("jxc_rklist")),
              (QStringList{QStringLiteral("g_sn,gl_kdrq,id"), QStringLiteral("gl_djh")}));
    for (const char* t : {"jxc_jhd", "jxc_xsthd", "jxc_bmlyd"})
        EXPECT_EQ(indexed(QString::fromLatin1(t)), QStringList{QStringLiteral("gl_djh")}) << t;
    // Document lines also by goods code: a goods delete looks for them and a code change renames them.
    // The receipts' per-goods totals read the lines through their number's index alone.
    EXPECT_EQ(indexed(QStringLiteral("jxc_jhsp")), (QStringList{QStringLiteral("g_sn"), QStringLiteral("gl_djh,g_sn,jh_zsl,jh_zje")}));
    // The sales query's per-goods view likewise.
    EXPECT_EQ(indexed(QStringLiteral("jxc_lsxssp")), (QStringList{QStringLiteral("g_sn"), QStringLiteral("gl_djh,g_sn,ls_sl,ls_zje")}));
    for (const char* t : {"jxc_thsp", "jxc_xsthsp", "jxc_scrksp", "jxc_bmlysp", "jxc_kcpdsp"})
        EXPECT_EQ(indexed(QString::fromLatin1(t)), (QStringList{QStringLiteral("g_sn"), QStringLiteral("gl_djh")})) << t;
    EXPECT_EQ(indexed(QStringLiteral("jxc_plxx")), (QStringList{QStringLiteral("g_sn"), QStringLiteral("pl_gsn")}));
    EXPECT_EQ(indexed(QStringLiteral("jxc_tm")), QStringList{QStringLiteral("g_sn")});
    // A customer's quote of one goods item is read on every scan of a sale.
    EXPECT_EQ(indexed(QStringLiteral("jxc_khbj")), (QStringList{QStringLiteral("g_sn"), QStringLiteral("kh_sn,g_sn")}));
    // The operator's scratch rows are read and cleared by the operator's name.
    EXPECT_EQ(indexed(QStringLiteral("jxc_tempspxf")), QStringList{QStringLiteral("a_name")});
    // One goods item or partner by its code: every posting reads and writes these rows; the
    // catalogue lists a class by its code; the goods import tests each row's name.
    EXPECT_EQ(indexed(QStringLiteral("jxc_goods")), (QStringList{QStringLiteral("g_name"), QStringLiteral("g_sn"),
                                                                 QStringLiteral("g_sptm"), QStringLiteral("gc_sn")}));
    // A barcode is looked up in every table that holds barcodes, on each scan and each goods save.
    for (const char* t : {"jxc_goodstm", "jxc_goodsdw"})
        EXPECT_EQ(indexed(QString::fromLatin1(t)), (QStringList{QStringLiteral("g_sn"), QStringLiteral("g_sptm")})) << t;
    EXPECT_EQ(indexed(QStringLiteral("jxc_goodsdwtmp")), QStringList{QStringLiteral("g_sptm")});
    EXPECT_EQ(indexed(QStringLiteral("jxc_khxx")), QStringList{QStringLiteral("kh_sn")});
    EXPECT_EQ(indexed(QStringLiteral("jxc_ghsxx")), QStringList{QStringLiteral("ghs_sn")});
}

TEST_F(Schema, FactoryRowCountsOfEveryTable)
{
    // These counts add up to 79, the total that the catalogue test expects, so a new factory row
    // has to be entered in both places. A table that is not named here must be empty.
    const std::map<QString, int> rows = {
        {QStringLiteral("jxc_skin"), 1},   {QStringLiteral("jxc_goodsclass"), 2}, {QStringLiteral("jxc_goods"), 1},
        {QStringLiteral("jxc_color"), 2},  {QStringLiteral("jxc_dw"), 2},         {QStringLiteral("jxc_ggxh"), 2},
        {QStringLiteral("jxc_ghsxx"), 1},  {QStringLiteral("jxc_import"), 37},    {QStringLiteral("jxc_ghstype"), 3},
        {QStringLiteral("jxc_zone"), 3},   {QStringLiteral("jxc_khxx"), 1},       {QStringLiteral("jxc_khtype"), 6},
        {QStringLiteral("jxc_admin"), 1},  {QStringLiteral("jxc_company"), 1},    {QStringLiteral("jxc_role"), 1},
        {QStringLiteral("jxc_mryt"), 6},   {QStringLiteral("jxc_xtcs"), 1},       {QStringLiteral("jxc_dept"), 5},
        {QStringLiteral("jxc_hjxx"), 1},   {QStringLiteral("jxc_email"), 1},      {QStringLiteral("jxc_xmb"), 1},
    };
    for (const TableDef& t : schemaCatalog()) {
        const auto it = rows.find(t.name);
        const QString n = value(QStringLiteral("select count(*) from ") + t.name);
        EXPECT_EQ(n, QString::number(it == rows.end() ? 0 : it->second)) << t.name.toStdString();
        // With n rows the highest id must be n, which shows that the numbering started at 1 and
        // left no gaps. An empty table has no highest id to compare.
        if (n != QLatin1String("0")) {
            EXPECT_EQ(value(QStringLiteral("select max(id) from ") + t.name), n) << t.name.toStdString();
        }
    }
}

// One factory value read back as the rest of the system reads it (field text).
struct FactoryCase {
    const char* name;
    const char* sql;
    // Columns of a row are joined with "|" and rows with ",", as in "1000零售客户,1001一级". Where the
    // statement joins its columns itself with ||, the engine has built the text and flags appear
    // as stored numbers.
    QString expected;
};

void PrintTo(const FactoryCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface rather than TestWithParam, because DataModuleTest already brings the
// test base class and a second one would make the fixture ambiguous.
class FactoryRows : public test::DataModuleTest, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(FactoryRows, ReadBack)
{
    EXPECT_EQ(test::rowsText(currentDb(), QString::fromUtf8(GetParam().sql), {}, QStringLiteral("|")), GetParam().expected);
}

// Both the cggl and the qtcz column of the factory role must hold exactly this text, so a changed
// length fails as well as a changed digit.
const QString kSixtyOnes = QString(60, QLatin1Char('1'));

// A flag is stored as -1 for true and 0 for false, but a plain column read turns it into True or
// False. Cases that need the stored number therefore use an expression: a_pos reads True, while
// a_pos*1 reads -1. Cases that count rows with ='' prove an empty text rather than null, since
// null never equals anything; the "is null" case covers columns that the factory row does not
// name.
INSTANTIATE_TEST_SUITE_P(
    Schema, FactoryRows,
    ::testing::Values(
        FactoryCase{"AdminName", "select a_name from jxc_admin where a_sn='100001'", QStringLiteral("admin")},
        FactoryCase{"AdminPasswordEmptyNotNull", "select count(*) from jxc_admin where a_pwd=''", QStringLiteral("1")},
        FactoryCase{"AdminRole", "select r_sn from jxc_admin", QStringLiteral("100001")},
        FactoryCase{"AdminPosFlagReadsTrue", "select a_pos from jxc_admin", QStringLiteral("True")},
        FactoryCase{"AdminPosFlagStoredAsMinusOne", "select a_pos*1 from jxc_admin", QStringLiteral("-1")},
        FactoryCase{"AdminActive", "select a_jy||'/'||a_jyt from jxc_admin", QStringLiteral("0/0")},
        FactoryCase{"RoleName", "select r_name from jxc_role where r_sn='100001'", QStringLiteral("系统管理员")},
        FactoryCase{"RoleRights", "select cggl from jxc_role", kSixtyOnes},
        FactoryCase{"RoleOtherRights", "select qtcz from jxc_role", kSixtyOnes},
        FactoryCase{"DiscountGoods", "select g_name||'|'||g_jm||'|'||gc_cid||'|'||ghs_sn from jxc_goods",
                    QStringLiteral("优惠商品|YHSP|2|100001")},
        FactoryCase{"DiscountGoodsCode", "select g_sn from jxc_goods", QStringLiteral("00000000")},
        FactoryCase{"DiscountGoodsDisabled", "select g_jy*1 from jxc_goods", QStringLiteral("-1")},
        FactoryCase{"DiscountGoodsNote", "select g_bz from jxc_goods", QStringLiteral("在销售或进货有优惠时,平衡商品总额!")},
        FactoryCase{"DiscountGoodsEmptyTexts", "select count(*) from jxc_goods where dw_name='' and gc_sn='' and g_sptm=''",
                    QStringLiteral("1")},
        FactoryCase{"DiscountGoodsUnnamedColumnsNull", "select count(*) from jxc_goods where g_lsj is null and dw_name2 is null",
                    QStringLiteral("1")},
        FactoryCase{"GoodsClassRoot", "select gc_name||'|'||gc_pid||'|'||gc_key from jxc_goodsclass where id=1",
                    QStringLiteral("所有类别|0|1")},
        FactoryCase{"GoodsClassDefault", "select gc_sn||'|'||gc_jm from jxc_goodsclass where id=2", QStringLiteral("1000|MRLB")},
        FactoryCase{"GeneralSupplier", "select ghs_name||'|'||ghs_default||'|'||ghs_forbid from jxc_ghsxx where ghs_sn='100001'",
                    QStringLiteral("普通供货商|-1|0")},
        FactoryCase{"GeneralCustomer", "select kh_name||'|'||kt_sn||'|'||kh_default from jxc_khxx where kh_sn='100001'",
                    QStringLiteral("普通客户|1000|-1")},
        FactoryCase{"CustomerTypes", "select kt_sn||kt_name from jxc_khtype order by id",
                    QStringLiteral("1000零售客户,1001一级,1002二级,1003三级,1004四级,1005五级")},
        FactoryCase{"RegionShortCodes", "select z_jm from jxc_zone order by id",
                    QStringLiteral("SHDQ,DSDQ,QTDQ")},
        FactoryCase{"ColourWithSpace", "select color_jm from jxc_color where color_sn='100002'", QStringLiteral("MKE B")},
        FactoryCase{"Shelf", "select hj_name||hj_wz||hj_flag from jxc_hjxx", QStringLiteral("默认货架默认位置1")},
        FactoryCase{"Departments", "select de_name from jxc_dept order by id",
                    QStringLiteral("默认部门,生产部,设备部,工程部,其他部门")},
        FactoryCase{"Project", "select xm_sn||xm_name from jxc_xmb", QStringLiteral("100001默认项目")},
        FactoryCase{"Skin", "select skin_name||'/'||a_name from jxc_skin", QStringLiteral("iMaginary/admin")},
        FactoryCase{"SettingsPurchasePrice", "select cs_cgdj from jxc_xtcs", QStringLiteral("2")},
        FactoryCase{"SettingsCurrency", "select cs_hbfh from jxc_xtcs", QStringLiteral("￥")},
        FactoryCase{"SettingsKeyEmpty", "select count(*) from jxc_xtcs where cs_employdate=''", QStringLiteral("1")},
        FactoryCase{"SettingsFlags", "select cs_xgdj, cs_ysdh, cs_cs013, cs_posrq from jxc_xtcs",
                    QStringLiteral("True|False|True|True")},
        FactoryCase{"SettingsNumbers", "select cs_cbjs, cs_xsws, cs_xsjgts, cs_activatets, cs_zdzk from jxc_xtcs",
                    QStringLiteral("2|2|1|1|0")},
        FactoryCase{"Company", "select c_name||'|'||c_jc||'|'||c_tele||'|'||c_lxr from jxc_company",
                    QStringLiteral("奥兰塔软件有限公司|Orlenta软件|400-820-2023|")},
        FactoryCase{"MailRow", "select e_lx, e_send, e_fj9, e_date from jxc_email",
                    QStringLiteral("0|False|False|")},
        FactoryCase{"TipsInOrder", "select mr_ts from jxc_mryt where id=6", QStringLiteral("系统对商品成本价，采用加权平均算法! ")},
        FactoryCase{"TipState", "select count(*) from jxc_mryt where mr_state='0' and mr_rq='2011-1-1'", QStringLiteral("6")},
        FactoryCase{"ImportFirst", "select i_fieldid||i_fieldname||i_tablename from jxc_import where id=1",
                    QStringLiteral("g_sn商品编号jxc_goods")},
        FactoryCase{"ImportGoodsClass", "select i_fieldid from jxc_import where id=20", QStringLiteral("gc_name")},
        FactoryCase{"ImportLast", "select i_fieldid||i_fieldname||i_tablename from jxc_import where id=37",
                    QStringLiteral("kh_note备注jxc_khxx")},
        FactoryCase{"BackupEmpty", "select count(*) from jxc_backup", QStringLiteral("0")}),
    [](const auto& info) { return std::string(info.param.name); });

// The factory goods row is disabled, stored as -1 in g_jy, and g_tjsp is off. openSelect returns a
// reference to a query that this test does not own, so it is closed by hand instead of by leaving
// the scope.
TEST_F(Schema, YesNoColumnsReadAsTrueFalse)
{
    db::Query& q = openSelect(QStringLiteral("select g_jy, g_tjsp, g_sn from jxc_goods"));
    EXPECT_EQ(q.field(QStringLiteral("g_jy")).asString(), QStringLiteral("True"));
    EXPECT_EQ(q.field(QStringLiteral("g_tjsp")).asString(), QStringLiteral("False"));
    q.close();
}

// The factory rows use ids 1 to 5. After the row with id 5 is deleted, the next insert must get 6
// and not 5 again, so an id that was noted elsewhere cannot come to mean another row. Making the
// table anew starts again at 1.
TEST_F(Schema, IdsAreNeverReusedAndRestartWhenATableIsMadeAgain)
{
    execSql(QStringLiteral("delete from jxc_dept where id=5"));
    execSql(QStringLiteral("insert into jxc_dept (de_sn, de_name) values (?, ?)"), {QStringLiteral("100005"), QStringLiteral("新部门")});
    EXPECT_EQ(value(QStringLiteral("select id from jxc_dept where de_name=?"), {QStringLiteral("新部门")}), QStringLiteral("6"));
    createDeptTable();
    // Id and code are joined without a separator: "1100001" is id 1 followed by code 100001.
    EXPECT_EQ(column(QStringLiteral("select id||de_sn from jxc_dept order by id")),
              (QStringList{QStringLiteral("1100001"), QStringLiteral("2100002"), QStringLiteral("3100003"),
                           QStringLiteral("4100004"), QStringLiteral("5100005")}));
}

// Runs the full creation over a database that already has tables and data. Business rows and
// changed settings must be gone afterwards, while the customer types must come back with the same
// ids, not be appended a second time.
TEST_F(Schema, CreateAllTablesTwiceGivesTheSameContent)
{
    execSql(QStringLiteral("insert into jxc_jhd (gl_djh) values (?)"), {QStringLiteral("CJ240305-00001")});
    execSql(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {QStringLiteral("2023-06-05")});
    const QStringList before = column(QStringLiteral("select id||kt_sn||kt_name from jxc_khtype order by id"));
    createAllTables();
    EXPECT_EQ(column(QStringLiteral("select id||kt_sn||kt_name from jxc_khtype order by id")), before);
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_jhd")), QStringLiteral("0"));
    // QString compares null and empty as equal, so this accepts either; the next test tells them
    // apart.
    EXPECT_EQ(value(QStringLiteral("select cs_employdate from jxc_xtcs")), QString());
    EXPECT_EQ(accountTables(currentDb()).size(), 58);
}

TEST_F(Schema, CreateXtcsTableRestoresTheFactorySettings)
{
    execSql(QStringLiteral("update jxc_xtcs set cs_cgdj=?, cs_employdate=?"), {0, QStringLiteral("2023-06-05")});
    createXtcsTable();
    // "2//1" reads as price setting 2, an empty date and id 1. Joining with || would make the
    // whole text null if the date were null, so this also shows that the factory value is an empty
    // text.
    EXPECT_EQ(value(QStringLiteral("select cs_cgdj||'/'||cs_employdate||'/'||id from jxc_xtcs")), QStringLiteral("2//1"));
    // The suffix becomes part of the table name and so of the SQL text, where it cannot be bound
    // as a parameter. A plain suffix gives a second, filled table; one that carries a statement
    // must throw before it can touch jxc_goods.
    createXtcsTable(QStringLiteral("_old"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_xtcs_old")), QStringLiteral("1"));
    EXPECT_THROW(createXtcsTable(QStringLiteral(";drop table jxc_goods")), db::DbError);
    EXPECT_TRUE(currentDb().tableExists(QStringLiteral("jxc_goods")));
}

// Starts from a cut-down jxc_nj with two columns, as a database made before the others were added
// would have. The declarations come from columnDecl so that the table can be made on any engine.
TEST_F(Schema, AddColumnIfMissingTakesTheDeclarationFromTheCatalogue)
{
    db::Connection& c = currentDb();
    c.exec(QStringLiteral("drop table jxc_nj"));
    c.exec(QStringLiteral("create table jxc_nj (id %1, nj_jsrq %2)")
               .arg(c.columnDecl(db::ColumnType::Id), c.columnDecl(db::ColumnType::Text)));
    // The result tells whether a column was added: true the first time, false once it is there.
    // NJ_JSRQ also gives false, because an existing column is recognised whatever its case.
    EXPECT_TRUE(addColumnIfMissing(c, QStringLiteral("jxc_nj"), QStringLiteral("nj_je")));
    EXPECT_FALSE(addColumnIfMissing(c, QStringLiteral("jxc_nj"), QStringLiteral("nj_je")));
    EXPECT_FALSE(addColumnIfMissing(c, QStringLiteral("jxc_nj"), QStringLiteral("NJ_JSRQ")));
    // The new column stands last, and its type is taken from the catalogue, as the call passes
    // only names.
    EXPECT_EQ(c.columns(QStringLiteral("jxc_nj")).back(), std::make_pair(QStringLiteral("nj_je"), db::ColumnType::Real));
    // A column or table unknown to the catalogue has no declaration to use, so both calls must
    // throw instead of guessing one.
    EXPECT_THROW(addColumnIfMissing(c, QStringLiteral("jxc_nj"), QStringLiteral("nothere")), db::DbError);
    EXPECT_THROW(createTableFromCatalog(c, QStringLiteral("jxc_nothere")), db::DbError);
    // The table still exists here with three columns. Creating it from the catalogue has to
    // replace it, which shows in the seven columns afterwards.
    createTableFromCatalog(c, QStringLiteral("jxc_nj"));
    EXPECT_EQ(c.columns(QStringLiteral("jxc_nj")).size(), 7u);
}

// A database with business in it: what the resets must keep, empty or bring back.
class Reset : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first, as it provides the database that the inserts below go
        // to.
        DataModuleTest::SetUp();
        // The values follow the column list of the insert below. They agree with each other: a
        // stock of 5 at an average cost of 10 gives the stock value 50, and one 箱 holds 12 个.
        const db::Params goods = {QStringLiteral("G1"), QStringLiteral("螺丝"), 5.0, 10.0, 50.0, QStringLiteral("100002"),
                                  QStringLiteral("个"), QStringLiteral("箱"), 12.0};
        execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_kc, g_pjjj, g_hyj, ghs_sn, dw_name, dw_name2, g_zhxs) "
                               "values (?,?,?,?,?,?,?,?,?)"),
                goods);
        execSql(QStringLiteral("insert into jxc_goodsdw (g_sn, dw_name, g_zhxs) values (?,?,?)"),
                {QStringLiteral("G1"), QStringLiteral("箱"), 12.0});
        // A supplier beside the factory one, with an open balance. G1 refers to it by code 100002,
        // so a reset that removes or clears suppliers also has to deal with the goods.
        execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_lwje) values (?,?,?)"),
                {QStringLiteral("100002"), QStringLiteral("甲供货商"), 300.0});
        execSql(QStringLiteral("update jxc_khxx set kh_lwje=?"), {120.0});
        execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn) values (?,?,?)"),
                {QStringLiteral("100002"), QStringLiteral("张三"), QStringLiteral("100001")});
        // This becomes the sixth department after the five factory rows, which lets a test see
        // whether the table was made again or merely kept.
        execSql(QStringLiteral("insert into jxc_dept (de_sn, de_name) values (?,?)"), {QStringLiteral("100006"), QStringLiteral("仓库")});
        execSql(QStringLiteral("insert into jxc_jhd (gl_djh) values (?)"), {QStringLiteral("CJ240305-00001")});
        execSql(QStringLiteral("insert into jxc_jhsp (gl_djh, g_sn) values (?,?)"), {QStringLiteral("CJ240305-00001"), QStringLiteral("G1")});
        execSql(QStringLiteral("insert into jxc_goodslist (gl_djh, g_sn, gl_sl) values (?,?,?)"),
                {QStringLiteral("CJ240305-00001"), QStringLiteral("G1"), 5.0});
        execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_ghskh, k_type) values (?,?,?)"),
                {QStringLiteral("CJ240305-00001"), QStringLiteral("100002"), QStringLiteral("ghs")});
        execSql(QStringLiteral("insert into jxc_log (log_note) values (?)"), {QStringLiteral("登录")});
        execSql(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {QStringLiteral("2023-06-05")});
        // Stands for the data that a reset must not lose: the row has to survive, as do the second
        // operator and the changed setting above.
        execSql(QStringLiteral("insert into jxc_backup (back_sj) values (?)"), {12});
    }

    // Everything a failed routine must leave as it was.
    QStringList snapshot()
    {
        QStringList s;
        for (const TableDef& t : schemaCatalog()) {
            // Gives one "count/highest id" entry per catalogue table, such as "6/6" for the
            // departments. coalesce is needed because max(id) of an empty table is null, and
            // joining null would blank out the count too.
            s << t.name + QLatin1Char(':') + column(QStringLiteral("select count(*) || '/' || coalesce(max(id), 0) from ") + t.name).join(QString());
        }
        // A reset updates goods and suppliers in place, which leaves count and highest id as they
        // were, so their values are recorded as well.
        s << column(QStringLiteral("select g_sn||g_kc||g_hyj||ghs_sn||dw_name2||g_zhxs from jxc_goods order by id"));
        s << column(QStringLiteral("select ghs_lwje from jxc_ghsxx order by id"));
        return s;
    }
};

// The lighter reset: goods, partners, operators and settings stay, documents and ledgers go.
// Figures that were built up from the ledgers have to be cleared with them, or stock and balances
// would remain with nothing to explain them.
TEST_F(Reset, BusinessTablesKeepTheCatalogueAndClearWhatDerivesFromTheLedgers)
{
    resetBusinessTables();
    // The goods stay, without stock, stock value, supplier or extra unit; the average cost stays.
    EXPECT_EQ(test::rowsText(currentDb(),
                             QStringLiteral("select g_kc, g_hyj, ghs_sn, dw_name2, g_zhxs, g_pjjj from jxc_goods where g_sn='G1'"),
                             {}, QStringLiteral("|")),
              QStringLiteral("0|0|100001|个|1|10"));
    // The factory discount item and G1.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_goods")), QStringLiteral("2"));
    // The supplier added in SetUp is still there, but its balance went from 300 to 0; each entry
    // reads as code:balance.
    EXPECT_EQ(test::rowTexts(currentDb(), QStringLiteral("select ghs_sn, ghs_lwje from jxc_ghsxx order by id")),
              (QStringList{QStringLiteral("100001:0"), QStringLiteral("100002:0")}));
    EXPECT_EQ(value(QStringLiteral("select kh_lwje from jxc_khxx")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_admin")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select cs_employdate from jxc_xtcs")), QStringLiteral("2023-06-05"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_backup")), QStringLiteral("1"));
    for (const char* t : {"jxc_goodsdw", "jxc_jhd", "jxc_jhsp", "jxc_goodslist", "jxc_ysyfk", "jxc_log"}) {
        EXPECT_EQ(value(QStringLiteral("select count(*) from ") + QString::fromLatin1(t)), QStringLiteral("0")) << t;
    }
    // "5/5" means that the sixth department is gone and the ids run from 1 to 5 again. Deleting
    // the old rows and inserting new ones without restarting the numbering would give a higher
    // second number.
    EXPECT_EQ(value(QStringLiteral("select count(*)||'/'||max(id) from jxc_dept")), QStringLiteral("5/5"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_email")), QStringLiteral("1"));
    EXPECT_EQ(accountTables(currentDb()).size(), 58);
}

// The deeper reset also replaces suppliers and customers. Supplier 100002 no longer exists
// afterwards, so G1 must point to the general supplier 100001. Operators and settings are kept
// here too.
TEST_F(Reset, BusinessDataAlsoBringsThePartnersBackToTheFactoryRows)
{
    resetBusinessData();
    EXPECT_EQ(column(QStringLiteral("select ghs_sn||ghs_name from jxc_ghsxx")), QStringList{QStringLiteral("100001普通供货商")});
    EXPECT_EQ(test::rowsText(currentDb(), QStringLiteral("select kh_sn, kh_lwje from jxc_khxx")), QStringLiteral("100001:0"));
    EXPECT_EQ(test::rowsText(currentDb(), QStringLiteral("select g_kc, ghs_sn from jxc_goods where g_sn='G1'")),
              QStringLiteral("0:100001"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_admin")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_jhd")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select cs_employdate from jxc_xtcs")), QStringLiteral("2023-06-05"));
}

// A routine that fails at any statement leaves the database as it was.
struct FailCase {
    const char* name;
    // Called inside the test body, so it runs after SetUp has filled the database and after the
    // hook is in place.
    std::function<void()> routine;
    const char* failingSql;  // the statement made to fail
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// Deriving from Reset gives the cases its business rows and snapshot(). On a database with factory
// content only, a partly finished reset could look like an untouched one.
class FailingRoutine : public Reset, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailingRoutine, ChangesNothing)
{
    const QStringList before = snapshot();
    const QString target = QString::fromLatin1(GetParam().failingSql);
    // Makes the hook throw once only, so statements that run after the failure, such as those that
    // undo the work, are not hit as well. It also records that the chosen statement was reached at
    // all.
    bool failed = false;
    // The hook is set on the class, not on one connection, and captures local variables by
    // reference. It must be removed before this function returns.
    db::Connection::setStatementHook([&](int, const QString& sql) {
        // Matches the beginning of the SQL text, with case. A routine whose statement is worded
        // differently no longer triggers its case.
        if (!failed && sql.startsWith(target)) {
            failed = true;
            throw db::DbError(QStringLiteral("injected"));
        }
    });
    // EXPECT rather than ASSERT, so that a failure here still reaches the line that removes the
    // hook.
    EXPECT_THROW(GetParam().routine(), db::DbError);
    db::Connection::setStatementHook({});
    // Without this, a DbError with some other cause would pass for the injected one.
    EXPECT_TRUE(failed);
    // Equal content is not enough: a transaction left open would draw the next work on this
    // connection into it.
    EXPECT_EQ(currentDb().transactionDepth(), 0);
    EXPECT_EQ(snapshot(), before);
}

// The failing points are spread over the routines: at the updates of kept tables, in the middle,
// and at jxc_xmb, which is last in the catalogue. The late points matter most, because nearly
// everything has been changed by then and has to be undone.
INSTANTIATE_TEST_SUITE_P(
    Schema, FailingRoutine,
    ::testing::Values(FailCase{"ResetAtTheGoodsUpdate", [] { resetBusinessTables(); }, "update jxc_goods"},
                      FailCase{"ResetAtThePartnerBalances", [] { resetBusinessTables(); }, "update jxc_khxx"},
                      FailCase{"ResetInTheMiddle", [] { resetBusinessTables(); }, "insert into jxc_dept"},
                      FailCase{"ResetAtTheLastTable", [] { resetBusinessTables(); }, "create table jxc_xmb"},
                      FailCase{"ResetDataAtTheCustomers", [] { resetBusinessData(); }, "insert into jxc_khxx"},
                      FailCase{"CreateAllAtTheLastTable", [] { createAllTables(); }, "insert into jxc_xmb"},
                      FailCase{"CreateAllAtTheSettingsRow", [] { createAllTables(); }, "insert into jxc_xtcs"}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing in the folder, one call must create the account set and the list that names it. The
// contents are then read back through new connections, not through currentDb().
TEST(StartupDatabases, AFreshProgramFolderGetsBothDatabases)
{
    // Declared first so that it is destroyed last, after the connections that have files open in
    // the folder.
    test::TempProgramDir dir;
    ASSERT_TRUE(ensureStartupDatabases());
    for (const char* f : {"data/jxc.mdb", "data/codeinfo.dll"}) {
        if (test::onServer()) break;  // no files: databases on the server
        const QFileDevice::Permissions p = QFileInfo(dir.file(QString::fromLatin1(f))).permissions();
        // The group must be able to write, since other users of the program share the files; users
        // outside the group get no access.
        EXPECT_TRUE(p & QFileDevice::WriteGroup) << f;
        EXPECT_FALSE(p & (QFileDevice::ReadOther | QFileDevice::WriteOther)) << f;
    }
    db::Connection set;
    set.open(win::dataPath(QStringLiteral("jxc.mdb")));
    EXPECT_EQ(accountTables(set).size(), 58);
    // The text is the name followed by the password. The result "admin" shows an empty password
    // that is not null, because null would make the joined text null.
    EXPECT_EQ(db::scalarText(set, QStringLiteral("select a_name||a_pwd from jxc_admin")), QStringLiteral("admin"));
    if (!test::onServer()) {
        // SQLite removes this file when the last connection closes, so it has to be examined while
        // "set" is still open. It holds the same data as the database and needs the same limits on
        // access.
        const QFileInfo wal(dir.file(QStringLiteral("data/jxc.mdb-wal")));  // the journal beside an open set
        ASSERT_TRUE(wal.exists());
        EXPECT_FALSE(wal.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther));
    }
    db::Connection list;
    list.open(win::dataPath(QStringLiteral("codeinfo.dll")));
    EXPECT_EQ(accountTables(list), QStringList{QStringLiteral("jxc_xtzt")});
    // Between jxc.mdb and the id stand zt_note and zt_dbpwd, both empty and not null, which leaves
    // "||". The entry names jxc.mdb, the file opened above as the account set.
    EXPECT_EQ(db::scalarText(list, QStringLiteral("select zt_sn||'|'||zt_name||'|'||zt_default||'|'||zt_forbid||'|'||"
                                                  "zt_dbname||'|'||zt_note||zt_dbpwd||'|'||id from jxc_xtzt")),
              QStringLiteral("100001|默认帐套|-1|0|jxc.mdb||1"));
}

// Covers the two states of an existing file. A database without tables is filled like a new one; a
// database that has tables must come through a second call with its changes intact.
TEST(StartupDatabases, EmptyFilesGetTablesAndFilledOnesAreLeftAlone)
{
    test::TempProgramDir dir;
    db::Connection::createDatabase(win::dataPath(QStringLiteral("jxc.mdb")));
    db::Connection::createDatabase(win::dataPath(QStringLiteral("codeinfo.dll")));
    ASSERT_TRUE(ensureStartupDatabases());
    {
        // The inner scope closes both connections before the second call, which so meets the files
        // as a restarted program would.
        db::Connection set;
        set.open(win::dataPath(QStringLiteral("jxc.mdb")));
        EXPECT_EQ(accountTables(set).size(), 58);
        set.exec(QStringLiteral("update jxc_admin set a_name=?"), {QStringLiteral("boss")});
        db::Connection list;
        list.open(win::dataPath(QStringLiteral("codeinfo.dll")));
        list.exec(QStringLiteral("insert into jxc_xtzt (zt_sn) values (?)"), {QStringLiteral("100002")});
    }
    ASSERT_TRUE(ensureStartupDatabases());
    db::Connection set;
    set.open(win::dataPath(QStringLiteral("jxc.mdb")));
    // Creating the tables again would have brought back "admin" and a single row in the list;
    // "boss" and two rows show that neither file was refilled.
    EXPECT_EQ(db::scalarText(set, QStringLiteral("select a_name from jxc_admin")), QStringLiteral("boss"));
    db::Connection list;
    list.open(win::dataPath(QStringLiteral("codeinfo.dll")));
    EXPECT_EQ(db::scalarText(list, QStringLiteral("select count(*) from jxc_xtzt")), QStringLiteral("2"));
}

// A file that is no database must make the call return false and must keep its bytes, since it may
// be the user's only copy of something.
TEST(StartupDatabases, AnUnusableFileIsReportedNotReplaced)
{
    JXC_SKIP_ON_SERVER("a start-up file of somebody else's bytes");
    test::TempProgramDir dir;
    QFile f(win::dataPath(QStringLiteral("jxc.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all, but somebody's file");
    // Closing writes the buffered bytes to disk, so the call below finds the whole content.
    f.close();
    EXPECT_FALSE(ensureStartupDatabases());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database at all, but somebody's file"));
}
