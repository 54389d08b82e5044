/*
 * Adds, changes and deletes rows of jxc_khbj, each command in its own transaction on the current
 * connection. Adding and changing settle the price before the database is touched, and both clean
 * the note the same way. When adding finds an existing quote, or deleting finds no row or still
 * needs an answer, the command returns before its commit.
 */
#include "masterdata/quotes.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "platform/format/datetime.h"
#include "posting/rounding.h"

namespace jxc::masterdata {

namespace {

QString storedNote(const QString& typed) { return safeSqlText(typed.trimmed()); }

}  // namespace

cmd::Outcome addQuote(const QString& khSn, const QString& goodsSn, double price, const QString& note)
{
    // The price goes through keep8 before the sign test, so the test judges the very number that
    // is saved.
    price = posting::keep8(price);
    if (posting::sign8(price) <= 0) return cmd::Outcome::refused(kQuotePriceRequiredText);
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    bool exists = false;
    db::scalarText(c, QStringLiteral("select id from jxc_khbj where g_sn=? and kh_sn=? limit 1"), {goodsSn, khSn}, &exists);
    if (exists) return cmd::Outcome::refused(QStringLiteral("商品报价信息已存在，不能加入！"));
    c.exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj,kb_note,kb_date,a_name) values (?,?,?,?,?,?)"),
           {goodsSn, khSn, price, storedNote(note), fmt::dateText(fmt::today()), adminName});
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome modifyQuote(qint64 id, double price, const QString& note)
{
    price = posting::keep8(price);
    if (posting::sign8(price) <= 0) return cmd::Outcome::refused(kQuotePriceRequiredText);
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    const int n = c.exec(QStringLiteral("update jxc_khbj set kb_dj=?,kb_note=?,kb_date=? where id=?"),
                         {price, storedNote(note), fmt::dateText(fmt::today()), id});
    tx.commit();
    // The update doubles as the existence test: no affected row is reported as nothing done.
    return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
}

cmd::Outcome deleteQuote(qint64 id, const cmd::Answers& answers)
{
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    bool exists = false;
    db::scalarText(c, QStringLiteral("select id from jxc_khbj where id=?"), {id}, &exists);
    if (!exists) return cmd::Outcome::nothing();
    // Asked only once the row is known to exist; the run that brings the answer repeats the lookup
    // before deleting.
    if (auto q = answers.ask(QStringLiteral("您确定要删除当前客户报价吗！"))) return *q;
    c.exec(QStringLiteral("delete from jxc_khbj where id=?"), {id});
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::masterdata
