/*
 * Gives posting tests an account set with known settings, builders for its rows and ways to read
 * results back as text or numbers. The settings and the statement hook outlive a single fixture
 * object, so each test puts the settings in place after the base setup, and takes both away again
 * before the base teardown. A test inserts its rows, may arm a failure with failAt(), runs the
 * posting and then queries the same connection.
 */
#include "support/posting/postingfixture.h"

#include "platform/db/dberror.h"
#include "core/settings.h"
#include "platform/db/query.h"

#include <memory>

namespace jxc::test {

void usePostingSettings(const PostingSettings& s)
{
    qtyDecimals = s.qty;
    moneyDecimals = s.money;
    // The engine's cache holds this one as text, and the two flags below as the words True and
    // False.
    totalDecimals = QString::number(s.total);
    csZjews = s.ownTotals ? QStringLiteral("True") : QStringLiteral("False");
    csKc = s.negativeStock ? QStringLiteral("True") : QStringLiteral("False");
}

QString notADateText(const QString& number, const QString& date)
{
    return QStringLiteral("单据 %1 的日期“%2”不是有效的日期，刚才的操作没有完成。日期要写成“年-月-日”（yyyy-MM-dd，如 "
                          "2024-01-05），请改正单据的日期后再试。")
        .arg(number, date);
}

void PostingTest::SetUp()
{
    DataModuleTest::SetUp();
    usePostingSettings();
}

void PostingTest::TearDown()
{
    // The hook goes first, so that no statement run by the later teardown steps can meet an
    // injected failure.
    clearFailure();
    resetSettings();
    DataModuleTest::TearDown();
}

void PostingTest::addGoods(const QString& sn, QVariant pjjj, QVariant kc, QVariant jj, int fixedCost)
{
    c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_hyj,g_jj,g_gdcbj) values (?,?,?,?,0,?,?)"),
             {sn, sn, kc, pjjj, jj, fixedCost});
}

qint64 PostingTest::addLedger(const QString& goods, const QString& date, const QString& flag, double qty,
                              double amount, double price)
{
    c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_sl,gl_zje,gl_dj,gl_kc,gl_pjjj,"
                            "gl_kczje,gl_sqsl,gl_sqje) values (?,?,?,?,?,?,0,0,0,0,0)"),
             {goods, date, flag, qty, amount, price});
    // Read straight after the insert, since another insert on this connection would replace the
    // id.
    return c().lastInsertId();
}

qint64 PostingTest::addPartnerRow(const QString& partner, const QString& side, const QString& date, double opening,
                                  double due, double paid, double discount)
{
    c().exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_qcje,k_yfje,k_sfje,k_yhje,k_ljje) "
                            "values (?,?,?,?,?,?,?,0)"),
             {partner, side, date, opening, due, paid, discount});
    return c().lastInsertId();
}

double PostingTest::real(const QString& sql, const QVariantList& params)
{
    // Text that is not a number, empty text included, reads as 0.
    return db::scalarText(c(), sql, params).toDouble();
}

QString PostingTest::text(const QString& sql, const QVariantList& params)
{
    return db::scalarText(c(), sql, params);
}

QString PostingTest::rows(const QString& sql, const QVariantList& params, const QString& sep)
{
    return rowsText(c(), sql, params, sep);
}

qint64 PostingTest::count(const QString& sql, const QVariantList& params)
{
    return db::scalarText(c(), sql, params).toLongLong();
}

void PostingTest::failAt(const QString& prefix, int n)
{
    // The count lives on the heap because the hook outlasts this call, and copies of it must share
    // one count.
    auto seen = std::make_shared<int>(0);
    db::Connection::setStatementHook([prefix, n, seen](int, const QString& sql) {
        // Statements with another beginning are not counted. With n = 2 the first match passes,
        // the second throws and the third passes again.
        if (sql.startsWith(prefix) && ++*seen == n) throw db::DbError(QStringLiteral("injected failure"));
    });
}

void PostingTest::clearFailure()
{
    db::Connection::setStatementHook({});
}

}  // namespace jxc::test
