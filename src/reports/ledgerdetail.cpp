#include "reports/ledgerdetail.h"

#include "core/datepreset.h"
#include "core/textsafe.h"
#include "reports/sqlparts.h"

#include <functional>

namespace jxc::reports {

namespace {

// Where a kind puts a row's figures: inbound or outbound, as stored (+1) or negated (-1).
enum class Side { In, Out };

struct Kind {
    const char* flag;
    const char* when;  // the extra condition on c.gl_sl, or ""
    const char16_t* text;
    Side side;
    int sign;
    bool costed;  // valued at cost in the cost mode (sales and customer returns)
};

// The ten kinds. A sale of negative quantity is a customer return, taken in with the sign turned.
const Kind kKinds[] = {
    {"qc", "c.gl_sl<>0", u"期初数", Side::In, 1, false},
    {"cj", "", u"采购入库单", Side::In, 1, false},
    {"ct", "", u"采购退货单", Side::Out, -1, false},
    {"xs", "c.gl_sl>=0", u"商品销售单", Side::Out, 1, true},
    {"xt", "", u"顾客退货单", Side::In, -1, true},
    {"xs", "c.gl_sl<0", u"顾客退货单", Side::In, -1, true},
    {"pd", "", u"库存盘点单", Side::In, 1, false},
    {"sc", "", u"生产入库单", Side::In, 1, false},
    {"st", "", u"次品返工单", Side::Out, -1, false},
    {"ly", "", u"部门领用单", Side::Out, 1, false},
    {"lt", "", u"部门退回单", Side::In, -1, false},
};

QString condition(const Kind& k)
{
    QString c = QStringLiteral("c.gl_flag='%1'").arg(QLatin1String(k.flag));
    if (*k.when) c += QStringLiteral(" and ") + QLatin1String(k.when);
    return c;
}

// "case when <kind> then <value> ... else 0 end" over the kinds of one side.
QString valueCase(Side side, const std::function<QString(const Kind&)>& value)
{
    QString out = QStringLiteral("case");
    for (const Kind& k : kKinds)
        if (k.side == side) out += QStringLiteral(" when ") + condition(k) + QStringLiteral(" then ") + value(k);
    return out + QStringLiteral(" else 0 end");
}

QString signedCol(const Kind& k, const char* col)
{
    return (k.sign < 0 ? QStringLiteral("-c.") : QStringLiteral("c.")) + QLatin1String(col);
}

// The goods condition of the key over four columns of `alias`: equal or containing.
QString keyCondition(const QString& alias, const QString& key, bool exact, db::Params& p)
{
    QStringList columns;
    for (const char* col : {"g_sn", "g_jm", "g_name", "gg_name"}) columns << alias + QLatin1Char('.') + QLatin1String(col);
    return exact ? anyColumn(columns, QStringLiteral("=?"), key, p) : containsKey(columns, key, p);
}

LedgerReportSql openingSql(const LedgerDetailOptions& o, const QString& key, const QString& gc)
{
    LedgerReportSql out;
    QString sql = QStringLiteral(
        "select a.id,a.gl_flag,a.gl_djh,a.gl_kdrq,a.g_sn,a.g_name,a.gl_kc,a.gl_pjjj,a.gl_kczje,'' as gl_checker,"
        "'' as gl_chkrq,a.gl_kc as gl_sqsl,a.gl_kczje as gl_sqje,a.a_name,a.ghs_name,a.t_ph,a.gl_note,"
        "'期初数' as dnote,0 as rkdj,0 as rksl,0 as rkje,0 as ckdj,0 as cksl,0 as ckje,c.gc_name,a.dw_name,"
        "a.gg_name,a.color_name from jxc_goodslist a,jxc_goods b,jxc_goodsclass c "
        "where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and a.gl_flag='qc'");
    if (o.hideZero) sql += QStringLiteral(" and a.gl_sl<>0");
    if (!key.isEmpty()) sql += keyCondition(QStringLiteral("a"), key, o.exact, out.params);
    if (!gc.isEmpty()) sql += classAndBelow(QStringLiteral("b.gc_sn"), gc, out.params);
    out.sql = sql + QStringLiteral(" order by a.g_sn,a.gl_kdrq,a.id");
    return out;
}

}  // namespace

LedgerReportSql ledgerDetailSql(const LedgerDetailOptions& o, const LedgerReportInput& in)
{
    const QString key = safeSqlText(in.key.trimmed());
    if (o.openingOnly) return openingSql(o, key, in.classCode);

    LedgerReportSql out;
    db::Params& p = out.params;
    QStringList kinds, texts;
    for (const Kind& k : kKinds) {
        kinds << QLatin1Char('(') + condition(k) + QLatin1Char(')');
        texts << QStringLiteral(" when ") + condition(k) + QStringLiteral(" then '") + QString::fromUtf16(k.text) +
                     QLatin1Char('\'');
    }
    const auto price = [&o](const Kind& k) {
        return QStringLiteral("c.") + QLatin1String(o.atCost && k.costed ? "gl_cbj" : "gl_dj");
    };
    const auto qty = [](const Kind& k) { return signedCol(k, "gl_sl"); };
    const auto amount = [&o](const Kind& k) {
        if (!(o.atCost && k.costed)) return signedCol(k, "gl_zje");
        // Returns come back at their cost, whatever sign the row carries it with.
        return k.side == Side::In ? QStringLiteral("abs(c.gl_zcb)") : QStringLiteral("c.gl_zcb");
    };
    QString sql = QStringLiteral(
        "select c.id,c.gl_flag,c.gl_djh,c.gl_kdrq,c.g_sn,c.g_name,c.gl_kc,c.gl_pjjj,c.gl_kczje,c.gl_checker,"
        "c.gl_chkrq,c.gl_sqsl,c.gl_sqje,c.a_name,c.ghs_name,c.t_ph,c.gl_note,case") +
        texts.join(QString()) + QStringLiteral(" end as dnote,");
    sql += valueCase(Side::In, price) + QStringLiteral(" as rkdj,");
    sql += valueCase(Side::In, qty) + QStringLiteral(" as rksl,");
    sql += valueCase(Side::In, amount) + QStringLiteral(" as rkje,");
    sql += valueCase(Side::Out, price) + QStringLiteral(" as ckdj,");
    sql += valueCase(Side::Out, qty) + QStringLiteral(" as cksl,");
    sql += valueCase(Side::Out, amount) + QStringLiteral(" as ckje,");
    sql += QStringLiteral("m.gc_name,n.dw_name,n.gg_name,n.color_name from jxc_goodslist c "
                          "inner join jxc_goods n on c.g_sn=n.g_sn inner join jxc_goodsclass m on m.gc_sn=n.gc_sn "
                          "where c.gl_kdrq>=? and c.gl_kdrq<=?");
    p << periodStartText(in.from) << periodEndText(in.to);
    sql += QStringLiteral(" and (") + kinds.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // The key and the class choose the goods first, so that their rows are read through the
    // goods index rather than the whole period.
    if (!key.isEmpty() || !in.classCode.isEmpty()) {
        sql += QStringLiteral(" and c.g_sn in (select g.g_sn from jxc_goods g where 1=1");
        if (!key.isEmpty()) sql += keyCondition(QStringLiteral("g"), key, o.exact, p);
        if (!in.classCode.isEmpty()) sql += classAndBelow(QStringLiteral("g.gc_sn"), in.classCode, p);
        sql += QLatin1Char(')');
    }
    out.sql = sql + QStringLiteral(" order by c.g_sn,c.gl_kdrq,c.id");
    return out;
}

}  // namespace jxc::reports
