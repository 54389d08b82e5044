/*
 * Keeps the component lines of products in jxc_plxx. Commands that start from a product code take
 * their row filter from bomLinesWhere, so the rule for draft products sits in one place; the
 * quantity and delete commands address one row by its id. A refusal or a missing row returns
 * before tx.commit(), so that call commits nothing.
 */
#include "masterdata/bom.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "masterdata/addgoods.h"
#include "posting/rounding.h"

namespace jxc::masterdata {

// Appends its values to `params` in placeholder order, so values for earlier placeholders must
// already be in the list. For "-1" with alias "a." the text is "a.g_sn=? and a.a_name=?" and two
// values are added.
QString bomLinesWhere(const QString& product, Params& params, const QString& alias)
{
    params << product;
    if (product == kDraftGoodsSn) {
        params << adminName;
        return QStringLiteral("%1g_sn=? and %1a_name=?").arg(alias);
    }
    return QStringLiteral("%1g_sn=?").arg(alias);
}

cmd::Outcome addBomLine(const QString& product, const QString& component, double qty, const QString& note)
{
    // Tests the keep8 value because that is what is stored; the negated comparison also refuses
    // NaN.
    if (!(posting::keep8(qty) > 0)) return cmd::Outcome::refused(kBomQtyPositive);
    if (component == product) return cmd::Outcome::refused(kBomIsProduct);
    db::Transaction tx(currentDb());
    Params p{component};
    const QString where = bomLinesWhere(product, p);
    if (!getSqlValue(QStringLiteral("select pl_gsn from jxc_plxx where pl_gsn=? and %1 limit 1").arg(where), p).isEmpty())
        return cmd::Outcome::refused(kBomListed);
    execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,pl_note,a_name) values (?,?,?,?,?)"),
            {product, component, posting::keep8(qty), note, adminName});
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome setBomLineQty(qint64 id, double qty)
{
    if (!(posting::keep8(qty) > 0)) return cmd::Outcome::refused(kBomQtyPositive);
    db::Transaction tx(currentDb());
    if (execSql(QStringLiteral("update jxc_plxx set pl_sl=? where id=?"), {posting::keep8(qty), id}) == 0)
        return cmd::Outcome::nothing();
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome deleteBomLine(qint64 id, const cmd::Answers& answers)
{
    if (auto q = answers.ask(kBomDeleteQuestion)) return *q;
    db::Transaction tx(currentDb());
    if (execSql(QStringLiteral("delete from jxc_plxx where id=?"), {id}) == 0) return cmd::Outcome::nothing();
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome clearBomLines(const QString& product, const cmd::Answers& answers)
{
    if (auto q = answers.ask(kBomClearQuestion)) return *q;
    db::Transaction tx(currentDb());
    Params p;
    const QString where = bomLinesWhere(product, p);
    execSql(QStringLiteral("delete from jxc_plxx where %1").arg(where), p);
    tx.commit();
    return cmd::Outcome::done();
}

// The listed test runs against the table for each line and so sees rows this loop inserted. A kit
// listing A, B, A copied to a product that has B inserts A once, skips B and the second A, and
// returns "1".
cmd::Outcome copyKitComponents(const QString& fromProduct, const QString& product)
{
    db::Transaction tx(currentDb());
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select pl_gsn,pl_sl,pl_note from jxc_plxx where g_sn=? order by id"), {fromProduct});
    int copied = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QString component = q.field(QStringLiteral("pl_gsn")).asString();
        Params p{component};
        const QString where = bomLinesWhere(product, p);
        if (component == product ||
            !getSqlValue(QStringLiteral("select id from jxc_plxx where pl_gsn=? and %1 limit 1").arg(where), p).isEmpty())
            continue;
        execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,pl_note,a_name) values (?,?,?,?,?)"),
                {product, component, q.field(QStringLiteral("pl_sl")).value(), q.field(QStringLiteral("pl_note")).asString(),
                 adminName});
        ++copied;
    }
    tx.commit();
    return cmd::Outcome::done(QString::number(copied));
}

}  // namespace jxc::masterdata
