/*
 * Turns a scanned code into a goods item, its unit and, on a repeated scan, a higher quantity on
 * the line already there. findGoodsByCode comes first, as scannedUnit and raiseScannedLine take
 * the goods code it returns along with the scanned code. The lookups read through openSelect and
 * copy the fields out before closing the query.
 */
#include "docframe/goodslookup.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "posting/rounding.h"

namespace jxc::docframe {

using posting::col;
using posting::keep8;

QString findGoodsByCode(const QString& code, bool extraUnits, LookupOrder order)
{
    if (code.isEmpty()) return {};
    const QString discount = posting::discountGoods();
    if (order == LookupOrder::SmallestCode) {
        QString sql = QStringLiteral("select g_sn from jxc_goods where (g_sn=? or g_sptm=?) and g_sn<>?");
        QVariantList params{code, code, discount};
        // Values are bound by position, so each added part brings its code and discount pair in
        // the same order: three values without extra units, seven with them.
        if (extraUnits) {
            sql += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? and g_sn<>?"
                                  " union select g_sn from jxc_goodstm where g_sptm=? and g_sn<>?");
            params << code << discount << code << discount;
        }
        // Codes are compared as text, so "10" comes before "9". With no match min gives null,
        // which reads as an empty code.
        return getSqlValue(QStringLiteral("select min(g_sn) from (%1) t").arg(sql), params);
    }
    // The lowest id wins whether the code matched the goods code or the barcode. The extra tables
    // are asked only when this finds nothing.
    QString goods = getSqlValue(QStringLiteral("select g_sn from jxc_goods where (g_sn=? or g_sptm=?) and g_sn<>? order by id limit 1"),
                                {code, code, discount});
    if (goods.isEmpty() && extraUnits) {
        goods = getSqlValue(QStringLiteral("select g_sn from jxc_goodsdw where g_sptm=? and g_sn<>? order by id limit 1"), {code, discount});
        if (goods.isEmpty())
            goods = getSqlValue(QStringLiteral("select g_sn from jxc_goodstm where g_sptm=? and g_sn<>? order by id limit 1"), {code, discount});
    }
    return goods;
}

ScannedUnit scannedUnit(const QString& goods, const QString& code, bool extraUnits, const QStringList& unitColumns)
{
    static const QStringList known{QStringLiteral("g_sj"),  QStringLiteral("g_sj1"), QStringLiteral("g_sj2"), QStringLiteral("g_sj3"),
                                   QStringLiteral("g_sj4"), QStringLiteral("g_sj5"), QStringLiteral("g_pjjj"), QStringLiteral("g_jj"),
                                   QStringLiteral("g_scjj")};
    ScannedUnit u;
    u.unit = getSqlValue(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {goods});
    if (!extraUnits) return u;
    bool noted = false;
    // An extra barcode takes precedence over an extra unit with the same barcode. The flag tells a
    // row with an empty note from no row at all.
    const QString note = db::scalarText(currentDb(), QStringLiteral("select g_tmbz from jxc_goodstm where g_sn=? and g_sptm=? order by id limit 1"),
                                        {goods, code}, &noted);
    if (noted) {
        u.note = QLatin1Char(' ') + note;
        return u;
    }
    // Column names become part of the statement and cannot be bound, so only known ones are let
    // in; others are dropped and have no entry in unitValues.
    QStringList columns;
    for (const QString& c : unitColumns)
        if (known.contains(c)) columns << c;
    // Asking for g_sj and g_jj gives "select dw_name,g_zhxs,g_sj,g_jj"; asking for none adds no
    // comma.
    db::Query& q = openSelect(QStringLiteral("select dw_name,g_zhxs%1 from jxc_goodsdw where g_sn=? and g_sptm=? order by id limit 1")
                                  .arg(columns.isEmpty() ? QString() : u',' + columns.join(u',')),
                              {goods, code});
    if (!q.isEmpty()) {
        u.extraUnit = true;
        u.unit = q.field(QStringLiteral("dw_name")).asString();
        u.factor = q.field(QStringLiteral("g_zhxs")).asFloat();
        for (const QString& c : columns) u.unitValues.insert(c, q.field(c).asFloat());
    }
    q.close();
    return u;
}

std::optional<StagedGoods> stagedGoods(const QString& goods, const QString& priceColumn, int moneyDecimals)
{
    // priceColumn enters the statement as it stands, so it has to be a column name of jxc_goods.
    const QString columns = priceColumn.isEmpty() ? QStringLiteral("dw_name,g_sptm") : priceColumn + QStringLiteral(",dw_name,g_sptm");
    db::Query& q = openSelect(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(columns), {goods});
    if (q.isEmpty()) {
        q.close();
        // Keeps a missing item apart from one whose price is 0.
        return std::nullopt;
    }
    StagedGoods g;
    if (!priceColumn.isEmpty()) g.price = posting::roundTo(q.field(priceColumn).asFloat(), moneyDecimals);
    g.unit = q.field(QStringLiteral("dw_name")).asString();
    g.barcode = q.field(QStringLiteral("g_sptm")).asString();
    q.close();
    return g;
}

bool raiseScannedLine(const DocKind& kind, const QString& number, const QString& goods, const QString& code, const EntrySettings& s,
                      const QString& rateColumn)
{
    const posting::LineColumns& l = kind.type->l;
    // A kind keeps a cost only when it names both columns; otherwise 0 is selected in its place
    // and the cost is not updated.
    const bool costed = *l.costPrice && *l.cost;
    const QString rate = rateColumn.isEmpty() ? QStringLiteral("1") : QStringLiteral("coalesce(%1,1)").arg(rateColumn);
    // Matching the barcode as well keeps the units apart: the same goods scanned by another code
    // does not raise this line. Lines of other operators are left alone, and the oldest match is
    // taken.
    db::Query& q = openSelect(QStringLiteral("select id,%1,%2,g_zhxs,%3 as rate,%4 as cbj from %5 where gl_djh=? and g_sn=? and g_sptm=? "
                                             "and a_name=? order by id limit 1")
                                  .arg(col(l.price), col(l.qty), rate, costed ? col(l.costPrice) : QStringLiteral("0"), kind.lines()),
                              {number, goods, code, adminName});
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    const qint64 id = q.field(QStringLiteral("id")).asLargeInt();
    const double price = q.field(col(l.price)).asFloat();
    const double qty = q.field(col(l.qty)).asFloat() + 1;
    const double factor = q.field(QStringLiteral("g_zhxs")).asFloat();
    const double r = q.field(QStringLiteral("rate")).asFloat();
    const double costPrice = q.field(QStringLiteral("cbj")).asFloat();
    q.close();
    // At price 5, rate 1 and factor 12, a line of 2 becomes 3, its base quantity goes from 24 to
    // 36 and its amount to 15. The base quantity is added to in the database, a null counting as
    // 0.
    QString set = QStringLiteral("%1=?,%2=coalesce(%2,0)+?,%3=?").arg(col(l.qty), col(l.totalQty), col(l.amount));
    // The amount is worked out anew from the full quantity, so rounding differences do not add up
    // over repeated scans.
    QVariantList params{keep8(qty), keep8(factor), s.amount(price * r * qty)};
    if (costed) {
        set += QStringLiteral(",%1=?").arg(col(l.cost));
        params << s.amount(costPrice * qty);
    }
    // Bound last, because the where clause follows the assignments, with or without the cost.
    params << id;
    execSql(QStringLiteral("update %1 set %2 where id=?").arg(kind.lines(), set), params);
    return true;
}

}  // namespace jxc::docframe
