/*
 * Sets up the small database the posting tests run on and gives them helpers to seed it, read it
 * and make it fail. SetUp creates the tables and resets the engine settings. The add helpers then
 * insert goods, ledger and partner rows whose running figures are still 0, so a test has to post,
 * recompute or update before those figures mean anything. The read helpers all go through one text
 * query and differ in how they convert its result. Failure injection uses a statement hook that
 * belongs to the connection class and not to one test, so TearDown removes it before the base
 * class cleans up.
 */
#include "postingfixture.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <memory>

namespace jxc::test {

namespace {

// The columns of the engine's tables that these tests touch, with the ledger indexes.
const char* kTables =
    "create table if not exists jxc_goods (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn TEXT COLLATE NOCASE, "
    "g_name TEXT COLLATE NOCASE, g_kc REAL, g_pjjj REAL, g_hyj REAL, g_jj REAL, g_gdcbj INTEGER);"
    "create table if not exists jxc_goodslist (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_flag TEXT COLLATE NOCASE, "
    "gl_djh TEXT COLLATE NOCASE, gl_kdrq TEXT COLLATE NOCASE, g_sn TEXT COLLATE NOCASE, gl_dj REAL, gl_sl REAL, "
    "gl_zje REAL, gl_kc REAL, gl_pjjj REAL, gl_kczje REAL, gl_sqsl REAL, gl_sqje REAL, a_name TEXT COLLATE NOCASE);"
    "create index if not exists jxc_goodslist_goods on jxc_goodslist (g_sn, gl_kdrq, id);"
    "create table if not exists jxc_ysyfk (id INTEGER PRIMARY KEY AUTOINCREMENT, k_type TEXT COLLATE NOCASE, "
    "k_ghskh TEXT COLLATE NOCASE, k_rq TEXT COLLATE NOCASE, k_qcje REAL, k_yfje REAL, k_sfje REAL, k_yhje REAL, "
    "k_ljje REAL, gl_djh TEXT COLLATE NOCASE);"
    "create index if not exists jxc_ysyfk_partner on jxc_ysyfk (k_ghskh, k_type, k_rq, id);"
    "create table if not exists jxc_khxx (id INTEGER PRIMARY KEY AUTOINCREMENT, kh_sn TEXT COLLATE NOCASE, kh_lwje REAL);"
    "create table if not exists jxc_ghsxx (id INTEGER PRIMARY KEY AUTOINCREMENT, ghs_sn TEXT COLLATE NOCASE, ghs_lwje REAL);"
    "create table if not exists jxc_jhd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, j_status INTEGER, j_jhrq TEXT COLLATE NOCASE);"
    "create table if not exists jxc_thd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, th_status INTEGER, th_thrq TEXT COLLATE NOCASE);"
    "create table if not exists jxc_lsxsd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, ls_status INTEGER, ls_xsrq TEXT COLLATE NOCASE);"
    "create table if not exists jxc_xsthd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, th_status INTEGER, th_xsrq TEXT COLLATE NOCASE);"
    "create table if not exists jxc_jhsp (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, g_sn TEXT COLLATE NOCASE, jh_zsl REAL);"
    "create table if not exists jxc_thsp (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, g_sn TEXT COLLATE NOCASE, th_zsl REAL);"
    "create table if not exists jxc_lsxssp (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, g_sn TEXT COLLATE NOCASE, ls_zsl REAL);"
    "create table if not exists jxc_xsthsp (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, g_sn TEXT COLLATE NOCASE, th_zsl REAL);"
    "create table if not exists jxc_bmlysp (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, g_sn TEXT COLLATE NOCASE, ly_zsl REAL);"
    "create table if not exists jxc_scrksp (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT COLLATE NOCASE, "
    "a_name TEXT COLLATE NOCASE, g_sn TEXT COLLATE NOCASE, sc_zsl REAL);";

}  // namespace

void PostingTest::SetUp()
{
    // The base set-up has to come first, because the statements below already use c().
    DataModuleTest::SetUp();
    // With "if not exists", a table that is already there keeps its own columns, and the shorter
    // list here is then ignored.
    c().exec(QString::fromUtf8(kTables));
    // The settings are not passed through the connection, so they are put back to their defaults
    // here and again in TearDown; one test's choice would otherwise reach the next.
    posting::setEngineSettings({});
}

void PostingTest::TearDown()
{
    // Goes before the base tear-down: a hook left by failAt could otherwise throw inside the
    // clean-up or in a later test.
    clearFailure();
    posting::setEngineSettings({});
    DataModuleTest::TearDown();
}

// The number also serves as the name, and the stock value g_hyj is 0 whatever stock and average
// are given. No ledger row is written, so stock seeded here has no history behind it.
void PostingTest::addGoods(const QString& sn, QVariant pjjj, QVariant kc, QVariant jj, int fixedCost)
{
    c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_hyj,g_jj,g_gdcbj) values (?,?,?,?,0,?,?)"),
             {sn, sn, kc, pjjj, jj, fixedCost});
}

// Leaves the document number empty and the running stock, average and value at 0. The returned id
// matters to callers because it orders rows of the same date.
qint64 PostingTest::addLedger(const QString& goods, const QString& date, const QString& flag, double qty,
                              double amount, double price)
{
    c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_sl,gl_zje,gl_dj,gl_kc,gl_pjjj,"
                            "gl_kczje,gl_sqsl,gl_sqje) values (?,?,?,?,?,?,0,0,0,0,0)"),
             {goods, date, flag, qty, amount, price});
    return c().lastInsertId();
}

// The running balance k_ljje starts at 0, so call recalcBalances before relying on it.
qint64 PostingTest::addPartnerRow(const QString& partner, const QString& side, const QString& date, double opening,
                                  double due, double paid, double discount)
{
    c().exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_qcje,k_yfje,k_sfje,k_yhje,k_ljje) "
                            "values (?,?,?,?,?,?,?,0)"),
             {partner, side, date, opening, due, paid, discount});
    return c().lastInsertId();
}

// Text that is not a number converts to 0, so an expected 0 does not prove that a row exists.
double PostingTest::real(const QString& sql, const QVariantList& params)
{
    return db::scalarText(c(), sql, params).toDouble();
}

QString PostingTest::text(const QString& sql, const QVariantList& params)
{
    return db::scalarText(c(), sql, params);
}

// Takes whole numbers only: a text such as "2.5" converts to 0. It also serves to read ids and
// counters.
qint64 PostingTest::count(const QString& sql, const QVariantList& params)
{
    return db::scalarText(c(), sql, params).toLongLong();
}

// Throws at the n-th statement, counted from 1, whose text starts with the prefix. The match is
// case-sensitive, and statements that do not match are not counted. Later matches pass again,
// because the counter has moved beyond n.
void PostingTest::failAt(const QString& prefix, int n)
{
    // The counter is shared through a pointer so that copies of the hook count together, and so
    // that the lambda, whose captures are const, can still raise it.
    auto seen = std::make_shared<int>(0);
    db::Connection::setStatementHook([prefix, n, seen](int, const QString& sql) {
        if (sql.startsWith(prefix) && ++*seen == n) throw db::DbError(QStringLiteral("injected failure"));
    });
}

void PostingTest::clearFailure()
{
    db::Connection::setStatementHook({});
}

}  // namespace jxc::test
