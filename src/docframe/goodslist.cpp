#include "docframe/goodslist.h"

#include "platform/db/likepattern.h"

namespace jxc::docframe {

const QStringList& goodsSearchColumns()
{
    static const QStringList cols{QStringLiteral("g_sn"),   QStringLiteral("g_name"),  QStringLiteral("g_jm"),
                                  QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")};
    return cols;
}

db::Query::OnDemand goodsListOnDemand(const QString& listSql, const db::Params& params, const QString& key)
{
    // The kind's list stands as it is, its order taken off and put on the outer statement, which
    // reads the keys and searches: both engines fold such a subquery into one scan of the goods.
    const int at = listSql.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
    const QString list = at < 0 ? listSql : listSql.left(at);
    const QString order = at < 0 ? QString() : listSql.mid(at);
    db::Query::OnDemand d;
    d.keySql = QStringLiteral("select a.id,a.g_sn from (") + list + QStringLiteral(") a");
    d.keyParams = params;
    if (!key.isEmpty()) {
        // LIKE on the schema's text columns ignores the case of ASCII letters on both engines
        // (SQLite's LIKE, the server's citext).
        const QString pattern = db::likeContains(key);
        // A key without % _ or \ needs no escape clause, which SQLite would read again on every row
        // of every column: a tenth of a keystroke over a large catalogue.
        const QString like = pattern.size() == key.size() + 2 ? QStringLiteral(" like ?") : QStringLiteral(" like ? escape '\\'");
        QStringList ors;
        for (const QString& col : goodsSearchColumns()) {
            ors << QStringLiteral("a.") + col + like;
            d.keyParams << pattern;
        }
        d.keySql += QStringLiteral(" where ") + ors.join(QStringLiteral(" or "));
    }
    d.keySql += order;
    d.rowSql = QStringLiteral("select a.*,a.g_kc as kc_sl from jxc_goods a where a.id in (%1)");
    return d;
}

QString goodsListSql(const GoodsListSpec& s)
{
    return QStringLiteral("select a.*,a.g_kc as kc_sl from jxc_goods a where coalesce(a.g_jy,0)=0%1%2%3%4%5")
        .arg(s.discountGoods ? QString() : QStringLiteral(" and a.g_sn<>'00000000'"), s.conditions,
             s.byClass ? QStringLiteral(" and a.gc_sn=?") : QString(), s.partnerGoods,
             s.order.isEmpty() ? s.defaultOrder : s.order);
}

db::Params goodsListParams(bool byClass, const QString& classSn, bool byPartner, const QString& partner)
{
    db::Params p;
    if (byClass) p << classSn;
    if (byPartner) p << partner;
    return p;
}

QString partnerGoods(const QString& lines, const QString& headers, const QString& partnerColumn, const QString& statusColumn)
{
    return QStringLiteral(" and exists (select 1 from %1 c,%2 d where c.g_sn=a.g_sn and c.gl_djh=d.gl_djh%3 and d.%4=?)")
        .arg(lines, headers, statusColumn.isEmpty() ? QString() : QStringLiteral(" and d.%1=1").arg(statusColumn), partnerColumn);
}

QString goodsListOrder(const QStringList& sortable, const QString& field, bool descending, const QString& prefix,
                       const QString& tieBreak)
{
    // Only a listed name reaches the statement.
    if (!sortable.contains(field)) return {};
    const QString column = field == QLatin1String("kc_sl") ? QStringLiteral("g_kc") : field;
    return QStringLiteral(" order by ") + prefix + column + (descending ? QStringLiteral(" desc") : QString()) + tieBreak;
}

}  // namespace jxc::docframe
