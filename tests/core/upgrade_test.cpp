/*
 * Rewinds a database to an older state, runs the schema upgrade on it and checks what the upgrade
 * leaves behind. A scenario drops tables, columns or indexes with raw SQL, or sets the key in
 * jxc_xtcs.cs_employdate, and then calls runUpgradeSteps or upgradeDatabase. The key is a date
 * compared as text, and it decides which numbered steps run. Afterwards the helpers compare the
 * stored key, content hashes taken before and after, and the columns present against the
 * catalogue. They all work on the one current connection, so the data must be set up before the
 * first snapshot is taken.
 */
#include "core/createtable.h"
#include "core/dbo.h"
#include "core/schemacatalog.h"
#include "core/sysupdate.h"
#include "platform/db/dberror.h"
#include "support/fixtures.h"

#include <QCryptographicHash>

using namespace jxc;

namespace {

QString key() { return getSqlValue(QStringLiteral("select cs_employdate from jxc_xtcs")); }
// There is no where clause: whatever rows the settings table holds get the same key.
void setKey(const QString& k) { execSql(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {k}); }

// Every account table's rows, hashed, with the schema key left out: what a user would call "the data".
std::map<QString, QByteArray> contents()
{
    std::map<QString, QByteArray> out;
    for (const TableDef& t : schemaCatalog()) {
        // A missing table gets no entry in the map, so changedTables reports it only when it was
        // present in the earlier snapshot.
        if (!currentDb().tableExists(t.name)) continue;
        db::Query q(&currentDb(), QStringLiteral("q"));
        // The order by id keeps the hash repeatable: the rows are fed to it one after another, so
        // the same rows in another order would give another hash.
        q.open(QStringLiteral("select * from %1 order by id").arg(t.name));
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (; !q.eof(); q.next()) {
            for (int c = 0; c < q.fieldCount(); ++c) {
                // An upgrade rewrites this column by design. Hashing it would make jxc_xtcs count
                // as changed after every run that stores a new key.
                if (q.fieldName(c) == QLatin1String("cs_employdate")) continue;
                // The column name and the two separators go into the hash with the value, so a
                // value that moves from one column to its neighbour changes the result.
                h.addData(q.fieldName(c).toUtf8() + '=' + q.field(c).asString().toUtf8() + '|');
            }
            h.addData("\n");
        }
        out[t.name] = h.result();
    }
    return out;
}

// The tables whose rows differ between two snapshots.
QStringList changedTables(const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b)
{
    QStringList out;
    // The comparison runs one way only. A table that is gone from the second snapshot counts as
    // changed, while one that exists only in the second is not reported. The names come out in the
    // map's sorted order.
    for (const auto& [name, hash] : a) {
        auto it = b.find(name);
        if (it == b.end() || it->second != hash) out << name;
    }
    return out;
}

// The database's columns of every catalogue table differ from the catalogue in these places.
QStringList layoutDifferences()
{
    QStringList diffs;
    for (const TableDef& t : schemaCatalog()) {
        QStringList have;
        // Only the names are compared. A column whose type differs from the catalogue, or one the
        // catalogue does not know, is not a difference here.
        for (const auto& [name, type] : currentDb().columns(t.name)) have << name;
        for (const ColumnDef& c : t.columns) {
            if (!have.contains(c.name, Qt::CaseInsensitive)) diffs << t.name + QLatin1Char('.') + c.name;
        }
    }
    return diffs;
}

// Takes a column away as if it had not been added yet. An index's columns arrive as one
// comma-separated text, so it is stripped of spaces and split before the search: dropping id must
// not hit an index that merely covers id2. The match is case-sensitive, so the column has to be
// spelled as the index lists it.
void dropColumn(const QString& table, const QString& column)
{
    // A set from before the column had no index over it either.
    for (const auto& [name, columns] : currentDb().indexes(table))
        if (QString(columns).remove(QLatin1Char(' ')).split(QLatin1Char(',')).contains(column)) execSql(QStringLiteral("drop index %1").arg(name));
    execSql(QStringLiteral("alter table %1 drop column %2").arg(table, column));
}

class Upgrade : public test::DataModuleTest {};

}  // namespace

TEST_F(Upgrade, NewDatabaseRunsEveryStepAndKeepsItsData)
{
    // An empty key is the starting point for the whole run: as text it sorts before any date, so
    // no step is held back.
    ASSERT_EQ(key(), QString());
    const auto before = contents();
    const std::vector<int> ran = runUpgradeSteps(currentDb());
    // This has to be an ASSERT, because the loop below indexes ran up to 61 and would read past
    // the end of a shorter list.
    ASSERT_EQ(ran.size(), 62u);
    for (int i = 0; i < 62; ++i) EXPECT_EQ(ran[i], i + 1);  // 41 (tested 2020-11-02) after 40 (2020-11-28)
    EXPECT_EQ(key(), kSchemaKey);
    // Only the kit columns that the factory goods row leaves empty are filled, as on any database.
    EXPECT_EQ(changedTables(before, contents()), QStringList{QStringLiteral("jxc_goods")});
    EXPECT_EQ(test::rowsText(currentDb(), QStringLiteral("select g_tssp, g_tsjf from jxc_goods where g_sn='00000000'"), {},
                             QStringLiteral("/")),
              QStringLiteral("False/0"));
    EXPECT_TRUE(layoutDifferences().isEmpty());
}

TEST_F(Upgrade, LoweredKeyOnCurrentDataChangesNothingButTheKey)
{
    // Data that the old-form steps would damage: a settlement record, a short right string,
    // an audited receipt whose payable equals its paid amount with a discount, a kit item.
    execSql(QStringLiteral("insert into jxc_nj (nj_year) values ('2023')"));
    // Role 100001 keeps its rights, and the others get a string of fifteen ones. Together with the
    // next insert, this puts both a long and a very short right string before the steps.
    execSql(QStringLiteral("update jxc_role set cggl='111111111111111' where r_sn<>'100001'"));
    execSql(QStringLiteral("insert into jxc_role (r_sn, r_name, cggl, xsgl) values ('100009', '收银', '10', '01')"));
    execSql(QStringLiteral("insert into jxc_jhd (gl_djh, j_status, j_yfje, j_sfje, j_yhje) values "
                           "('CJ24030510001', 1, 95, 95, 5)"));
    // Both kit columns are filled on every goods row beforehand. Otherwise the fill that a new
    // database shows in jxc_goods would appear here too, and the list of changed tables would not
    // be empty.
    execSql(QStringLiteral("update jxc_goods set g_tssp=-1, g_tsjf=3"));
    // The layout is already current and only the key is old, so early steps run again over data
    // that is in its final form.
    setKey(QStringLiteral("1900-01-01"));
    const auto before = contents();
    runUpgradeSteps(currentDb());
    EXPECT_EQ(key(), kSchemaKey);
    EXPECT_EQ(changedTables(before, contents()), QStringList());
}

TEST_F(Upgrade, KeyDecidesWhichStepsRun)
{
    // Steps listed under in must have run and those under out must not have. A step in neither
    // list is not checked.
    struct Case {
        const char* key;
        std::vector<int> in;
        std::vector<int> out;
    };
    const Case cases[] = {
        {"2020-06-20", {37, 61}, {35, 36}},      // both test 2020-06-19
        {"2020-11-03", {40, 42}, {41}},          // 40 tests 2020-11-28, 41 tests 2020-11-02
        {"2014-2-9", {15}, {1, 8, 9}},           // compared as text: sorts after 2014-12-10
        {"2023-06-05", {62}, {61}},
        {"2026-12-15", {}, {62}},
        {"2099-01-01", {}, {1}},
    };
    // The cases share one database. Only the key is set back between them, so later cases run on a
    // layout that the earlier ones have already upgraded.
    for (const Case& c : cases) {
        setKey(QString::fromUtf8(c.key));
        const std::vector<int> ran = runUpgradeSteps(currentDb());
        for (int n : c.in) EXPECT_NE(std::find(ran.begin(), ran.end(), n), ran.end()) << c.key << " step " << n;
        for (int n : c.out) EXPECT_EQ(std::find(ran.begin(), ran.end(), n), ran.end()) << c.key << " step " << n;
        // With no step due the key must stay as it was, even one like 2099-01-01 that lies beyond
        // the current schema key.
        if (ran.empty()) {
            EXPECT_EQ(key(), QString::fromUtf8(c.key));  // nothing written
        }
    }
}

// An older layout, described by what it lacks: the tables to drop, the columns to drop as pairs of
// table and column, and the key such a database carried. The name becomes the suffix of the test's
// name.
struct OldLayout {
    const char* name;
    const char* key;
    std::vector<std::pair<const char*, const char*>> droppedColumns;
    std::vector<const char*> droppedTables;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const OldLayout& o, std::ostream* os) { *os << o.name; }

// The fixture already derives from a test class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class UpgradeOldLayout : public Upgrade, public ::testing::WithParamInterface<OldLayout> {};

TEST_P(UpgradeOldLayout, ReachesTheCurrentLayoutAndKey)
{
    for (const char* t : GetParam().droppedTables) execSql(QStringLiteral("drop table %1").arg(QString::fromUtf8(t)));
    for (const auto& [t, c] : GetParam().droppedColumns) dropColumn(QString::fromUtf8(t), QString::fromUtf8(c));
    setKey(QString::fromUtf8(GetParam().key));
    // Guards the case itself: a layout that drops no table must at least show a missing column, or
    // the checks after the upgrade would pass without proving anything.
    ASSERT_FALSE(layoutDifferences().isEmpty() && GetParam().droppedTables.empty());
    // An upgrade says nothing on the console: every warning Qt prints there is a fault of ours.
    static QStringList warnings;
    // The list is static because a Qt message handler is a plain function pointer and its lambda
    // cannot capture. It therefore outlives one parameter and must be emptied for the next.
    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type != QtDebugMsg && type != QtInfoMsg) warnings << m;
        });
    runUpgradeSteps(currentDb());
    // The earlier handler goes back before the checks, so that messages printed from here on are
    // no longer collected.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(key(), kSchemaKey);
    EXPECT_EQ(layoutDifferences(), QStringList());
}

// A key must be old enough for the steps that restore the dropped parts to be due. With a later
// key they would be skipped, and layoutDifferences would still name the missing columns at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UpgradeOldLayout,
    ::testing::Values(
        OldLayout{"Projects", "2023-04-27", {{"jxc_bmlyd", "xm_name"}, {"jxc_goodslist", "xm_name"}}, {"jxc_xmb"}},
        OldLayout{"Profits", "2023-01-01", {{"jxc_lsxsd", "ls_lr"}, {"jxc_xsthd", "th_lr"}}, {}},
        OldLayout{"Fifo", "2022-12-01", {{"jxc_thsp", "gl_djh2"}, {"jxc_xsthsp", "gl_djh2"}}, {"jxc_rklist", "jxc_cklist"}},
        OldLayout{"Operators", "2021-05-01", {{"jxc_admin", "a_jy"}, {"jxc_admin", "a_jyt"}, {"jxc_admin", "a_dbsn"},
                                              {"jxc_admin", "a_ip"}, {"jxc_admin", "a_time"}}, {}},
        OldLayout{"SecondUnit", "2019-05-26", {{"jxc_goods", "g_zhxs"}, {"jxc_goods", "dw_name2"}, {"jxc_goods", "g_tssp"},
                                               {"jxc_goods", "g_tsjf"}}, {}},
        OldLayout{"LineUnits", "2015-02-01", {{"jxc_jhsp", "jh_zsl"}, {"jxc_thsp", "th_zsl"}, {"jxc_scrksp", "sc_zsl"},
                                              {"jxc_xtcs", "cs_fzdw"}}, {}},
        OldLayout{"Zones", "2013-12-31", {{"jxc_zone", "z_jm"}}, {"jxc_ysyfk_dj"}}),
    [](const ::testing::TestParamInfo<OldLayout>& i) { return std::string(i.param.name); });

TEST_F(Upgrade, ProfitsComeFromTheLedgerNotFromWorkRows)
{
    dropColumn(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_lr"));
    // Two sales without a profit column. The first gets two xs ledger rows below, while the second
    // is named only by a cj row and by a work row, and neither may count.
    execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh) values ('XS24030510001'), ('XS24030510002')"));
    execSql(QStringLiteral("update jxc_xsthd set th_lr=7"));
    // The first return starts with a wrong 9 and has a ledger row of -2 that must replace it. The
    // second has no ledger row and must keep its 4.
    execSql(QStringLiteral("insert into jxc_xsthd (gl_djh, th_lr) values ('XT24030510001', 9), ('XT24030510002', 4)"));
    execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_lr) values "
                           "('xs', 'XS24030510001', 3.5), ('xs', 'XS24030510001', 1.25), ('xt', 'XT24030510001', -2), "
                           "('cj', 'XS24030510002', 100)"));
    // Another operator's report rows that look like the scratch rows of the old recompute.
    execSql(QStringLiteral("insert into jxc_tempspxf (a_name, t_zp, ts_dj) values ('张三', 'XS24030510002', 999)"));
    setKey(QStringLiteral("2023-01-01"));
    runUpgradeSteps(currentDb());
    EXPECT_EQ(getSqlValue(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh='XS24030510001'")),
              QStringLiteral("4.75"));  // 3.5 + 1.25
    // Still empty: neither the 100 booked under cj nor the 999 in jxc_tempspxf has become this
    // sale's profit.
    EXPECT_EQ(getSqlValue(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh='XS24030510002'")), QString());
    EXPECT_EQ(getSqlValue(QStringLiteral("select th_lr from jxc_xsthd where gl_djh='XT24030510001'")), QStringLiteral("-2"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select th_lr from jxc_xsthd where gl_djh='XT24030510002'")), QStringLiteral("4"));
}

TEST_F(Upgrade, LineUnitsStepFillsQuantitiesCostsAndLinks)
{
    // Without these five columns the receipt line holds only its own quantity. Unit, barcode,
    // factor, total quantity and link have to be worked out by the step.
    for (const char* c : {"jh_zsl", "id2", "dw_name", "g_sptm", "g_zhxs"}) dropColumn(QStringLiteral("jxc_jhsp"), QString::fromUtf8(c));
    execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, dw_name, g_sptm, g_pjjj) values "
                           "('10000001', '螺丝', '盒', '6901234567892', 2.5)"));
    execSql(QStringLiteral("insert into jxc_jhsp (gl_djh, g_sn, jh_sl) values ('CJ24030510001', '10000001', 4)"));
    execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl) values ('XS24030510001', '10000001', 3)"));
    // The ledger books the sale as -3 although the sale line says 3. The costs checked below are
    // positive all the same.
    execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, g_sn, gl_sl) values "
                           "('cj', 'CJ24030510001', '10000001', 4), ('xs', 'XS24030510001', '10000001', -3)"));
    setKey(QStringLiteral("2015-02-01"));
    runUpgradeSteps(currentDb());
    // The database assigns the id, so it is read back first and then expected as the link in both
    // the line and the ledger. No where clause is needed, as one receipt line was inserted.
    const QString lineId = getSqlValue(QStringLiteral("select id from jxc_jhsp"));
    // The total quantity is 4 x factor 1 = 4, id2 points to the line's own id, and unit and
    // barcode come from the goods row.
    EXPECT_EQ(test::rowsText(currentDb(), QStringLiteral("select jh_zsl, id2, g_zhxs, dw_name, g_sptm from jxc_jhsp"), {},
                             QStringLiteral("/")),
              QStringLiteral("4/%1/1/盒/6901234567892").arg(lineId));
    EXPECT_EQ(getSqlValue(QStringLiteral("select id2 from jxc_goodslist where gl_flag='cj'")), lineId);
    // Sale costs from the goods' average cost: 3 × 2.5.
    EXPECT_EQ(getSqlValue(QStringLiteral("select ls_zcb from jxc_lsxssp")), QStringLiteral("7.5"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select gl_cbj from jxc_goodslist where gl_flag='xs'")), QStringLiteral("2.5"));
}

TEST_F(Upgrade, OldRegistrationsBecomeAuditedDocumentsAndZonesGetShortCodes)
{
    dropColumn(QStringLiteral("jxc_zone"), QStringLiteral("z_jm"));
    execSql(QStringLiteral("insert into jxc_zone (z_name) values (' 华东 ')"));
    // Two registrations with different prefixes: only the SK one may become a document, which is
    // why the count below is 1 and not 2.
    execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_djlx, a_name, k_rq, k_sfje) values "
                           "('SK24030510001', 'SK', 'admin', '2024-03-05', 50), ('CJ24030510001', 'CJ', 'admin', '2024-03-05', 1)"));
    setKey(QStringLiteral("2013-12-31"));
    runUpgradeSteps(currentDb());
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_ysyfk_dj")), QStringLiteral("1"));
    // The new document counts as audited (-1), with the operator of the registration as its
    // checker and the registration's date as its audit date.
    EXPECT_EQ(getSqlValue(QStringLiteral("select gl_djh||'/'||k_check||'/'||k_checker||'/'||k_chkrq from jxc_ysyfk_dj")),
              QStringLiteral("SK24030510001/-1/admin/2024-03-05"));
    // The lookup uses the name with its blanks, so this also proves that the name was left alone.
    // The code HD is built from the two characters without them.
    EXPECT_EQ(getSqlValue(QStringLiteral("select z_jm from jxc_zone where z_name=' 华东 '")), QStringLiteral("HD"));
}

TEST_F(Upgrade, AFailedStepIsUndoneKeepsItsKeyAndIsNotRetried)
{
    dropColumn(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_lr"));
    dropColumn(QStringLiteral("jxc_jxchz"), QStringLiteral("ck_sn"));
    setKey(QStringLiteral("2023-01-01"));
    // The hook sees the statements as they run and fails the one that recomputes the returns'
    // profit, in the middle of a step.
    db::Connection::setStatementHook([](int, const QString& sql) {
        if (sql.contains(QStringLiteral("th_lr=(select"))) throw db::DbError(QStringLiteral("disk full"));
    });
    EXPECT_THROW(upgradeDatabase(), db::DbError);
    // Removed before the next run, which would otherwise meet the same injected error.
    db::Connection::setStatementHook({});
    // The key has moved on from 2023-01-01 although the failing step's changes are undone. That is
    // why the second run starts at 59 and does not take that step up again.
    EXPECT_EQ(key(), QStringLiteral("2023-01-22"));
    EXPECT_FALSE(currentDb().columnExists(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_lr")));  // undone whole
    EXPECT_FALSE(currentDb().columnExists(QStringLiteral("jxc_jxchz"), QStringLiteral("ck_sn")));  // never reached

    const std::vector<int> ran = runUpgradeSteps(currentDb());
    EXPECT_EQ(ran, (std::vector<int>{59, 60, 61, 62}));
    EXPECT_TRUE(currentDb().columnExists(QStringLiteral("jxc_jxchz"), QStringLiteral("ck_sn")));
    EXPECT_EQ(key(), kSchemaKey);
}

// A set made when the ledger's goods index was narrower loses that index at the next login and
// gets the wider one in its place.
TEST_F(Upgrade, ANarrowerLedgerIndexGivesWayToTheWiderOne)
{
    // Names are lowered and sorted, so neither their case nor the order in which the indexes were
    // created affects the comparison.
    const auto ledgerIndexes = [] {
        QStringList out;
        for (const auto& [name, columns] : currentDb().indexes(QStringLiteral("jxc_goodslist"))) out << name.toLower();
        out.sort();
        return out;
    };
    const QStringList current = ledgerIndexes();
    const QString wide = QStringLiteral("ix_jxc_goodslist_g_sn_gl_kdrq_id_gl_flag_gl_sl_gl_zje_gl_zcb");
    ASSERT_TRUE(current.contains(wide));
    execSql(QStringLiteral("drop index ") + wide);
    // The narrow index covers just the first three columns of the wide one. The final comparison
    // with the list taken at the start proves both that it is gone and that the wide one is back.
    execSql(QStringLiteral("create index ix_jxc_goodslist_g_sn_gl_kdrq_id on jxc_goodslist (g_sn, gl_kdrq, id)"));
    upgradeDatabase();
    EXPECT_EQ(ledgerIndexes(), current);
}

TEST_F(Upgrade, MissingSettingsTableRunsNoStep)
{
    execSql(QStringLiteral("drop table jxc_xtcs"));
    // Without the settings table there is no key to read, and the upgrade must stop instead of
    // treating the database as a new one.
    EXPECT_THROW(upgradeDatabase(), db::DbError);
    EXPECT_TRUE(currentDb().tableExists(QStringLiteral("jxc_nj")));
}

// A set made before the barcode indexes existed gets them at the next login, also when its key is
// already current; a set missing one of the tables is no obstacle.
TEST_F(Upgrade, MissingIndexesAreCreatedAtLogin)
{
    const auto indexes = [] {
        QStringList names;
        for (const TableDef& t : schemaCatalog()) {
            for (const auto& [name, columns] : currentDb().indexes(t.name)) names << name.toLower();
        }
        names.sort();
        return names;
    };
    // The full list is taken before anything is dropped, so neither the four missing indexes nor
    // the missing table jxc_goodstmp may cost a name in the end.
    const QStringList all = indexes();
    ASSERT_TRUE(all.contains(QStringLiteral("ix_jxc_goods_g_sptm")));
    for (const char* ix : {"ix_jxc_goods_g_sptm", "ix_jxc_goodstm_g_sptm", "ix_jxc_goodsdw_g_sptm", "ix_jxc_goodsdwtmp_g_sptm"})
        execSql(QStringLiteral("drop index %1").arg(QLatin1String(ix)));
    execSql(QStringLiteral("drop table jxc_goodstmp"));
    // With the current key stored, the indexes cannot depend on an upgrade step being due.
    execSql(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {kSchemaKey});
    upgradeDatabase();
    EXPECT_EQ(indexes(), all);
}
