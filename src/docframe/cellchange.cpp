/*
 * Writes one typed grid cell of a goods row back to its table, together with the figures that
 * depend on it. The row's other figures are read inside the transaction and the amount is worked
 * out from those stored values, not from what the grid shows. The column set handed in decides the
 * table and which parts exist, so one routine serves rows with and without a rate or a cost.
 */
#include "docframe/cellchange.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/units.h"
#include "docframe/documentservice.h"
#include "posting/doctypes.h"
#include "posting/rounding.h"

namespace jxc::docframe {

using posting::col;
using posting::keep8;
using posting::roundTo;

cmd::Outcome changeGoodsCell(const GoodsCellColumns& c, qint64 id, GoodsCell cell, const QString& value, const RateFloor& floor)
{
    if (cell == GoodsCell::Rate && !*c.rate) return cmd::Outcome::nothing();
    const EntrySettings s = EntrySettings::current();
    const int d = s.amountDecimals();
    bool ok = false;
    double v = typedNumber(value, &ok);
    db::Transaction tx(currentDb());
    // An empty column name becomes a constant in the select, so the four figures can be read the
    // same way for every table. A stored null rate counts as 1 and a null cost as 0.
    const QString rateColumn = *c.rate ? QStringLiteral("coalesce(%1,1)").arg(col(c.rate)) : QStringLiteral("1");
    const QString costColumn = *c.cost ? QStringLiteral("coalesce(%1,0)").arg(col(c.cost)) : QStringLiteral("0");
    // The operator is tested only in this select; the updates below go by id alone and rely on it
    // having found the row.
    QVariantList keys{id};
    if (c.operatorsOnly) keys << adminName;
    db::Query& q = openSelect(QStringLiteral("select %1 as price,%2 as qty,%3 as rate,%4 as cost,g_sn,dw_name from %5 where id=?%6")
                                  .arg(col(c.price), col(c.qty), rateColumn, costColumn, col(c.table),
                                       c.operatorsOnly ? QStringLiteral(" and a_name=?") : QString()),
                              keys);
    if (q.isEmpty()) {
        q.close();
        return cmd::Outcome::nothing();
    }
    const double price = q.field(QStringLiteral("price")).asFloat();
    const double qty = q.field(QStringLiteral("qty")).asFloat();
    const double rate = q.field(QStringLiteral("rate")).asFloat();
    const double cost = q.field(QStringLiteral("cost")).asFloat();
    const QString goods = q.field(QStringLiteral("g_sn")).asString();
    const QString unit = q.field(QStringLiteral("dw_name")).asString();
    q.close();
    const QString table = col(c.table);
    QString message;
    switch (cell) {
    case GoodsCell::Price:
        if (!ok || v < 0) v = 0;
        execSql(QStringLiteral("update %1 set %2=?,%3=? where id=?").arg(table, col(c.price), col(c.amount)),
                {keep8(v), roundTo(v * qty * rate, d), id});
        break;
    case GoodsCell::Qty: {
        if (!ok || keep8(v) <= 0) v = 1;
        // No stock test here: the audit tests the document's stock.
        const double factor = s.extraUnits ? getUnitFactor(goods, unit) : 1.0;
        QString set = QStringLiteral("%1=?,%2=?,%3=?").arg(col(c.qty), col(c.totalQty), col(c.amount));
        // With price 10, rate 0.9, a typed 3 and a unit factor of 12, the quantity is 3, the base
        // quantity 36 and the amount 27.
        QVariantList values{keep8(v), keep8(v * factor), roundTo(price * v * rate, d)};
        if (*c.totalCost) {
            set += QStringLiteral(",%1=?").arg(col(c.totalCost));
            values << roundTo(cost * v, d);
        }
        execSql(QStringLiteral("update %1 set %2 where id=?").arg(table, set), values << id);
        break;
    }
    case GoodsCell::Rate:
        if (!ok || keep8(v) <= 0) v = 1;
        // With a minimum of 0.8, a typed 0.7 is stored as 1, not as 0.8, and the floor's text goes
        // out with the Done outcome.
        if (!floor.text.isEmpty() && keep8(v) < keep8(floor.minimum)) {
            message = floor.text;
            v = 1;
        }
        execSql(QStringLiteral("update %1 set %2=?,%3=? where id=?").arg(table, col(c.rate), col(c.amount)),
                {keep8(v), roundTo(price * qty * v, d), id});
        break;
    }
    tx.commit();
    return cmd::Outcome::done(message);
}

}  // namespace jxc::docframe
