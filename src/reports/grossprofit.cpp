#include "reports/grossprofit.h"

#include "core/datepreset.h"
#include "core/textsafe.h"
#include "platform/db/likepattern.h"

namespace jxc::reports {

namespace {

// " and (c1 like ? or c2 like ? ...)" over the key made safe; nothing for an empty key.
QString keyCondition(const QString& typed, const QStringList& columns, db::Params& p)
{
    const QString key = safeSqlText(typed.trimmed());
    if (key.isEmpty()) return {};
    QStringList likes;
    for (const QString& c : columns) {
        likes << c + QStringLiteral(" like ? escape '\\'");
        p << db::likeContains(key);
    }
    return QStringLiteral(" and (") + likes.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString flagsIn(const QStringList& flags, db::Params& p)
{
    QStringList parts;
    for (const QString& f : flags) {
        parts << QStringLiteral("gl_flag=?");
        p << f;
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

const QStringList kSaleFlags{QStringLiteral("xs"), QStringLiteral("xt")};
const QStringList kDeptFlags{QStringLiteral("ly"), QStringLiteral("lt")};

}  // namespace

QString profitRateExpression(const QString& profit, const QString& amount)
{
    return QStringLiteral("case when %2<>0 then %1*100.00/%2 else 0 end").arg(profit, amount);
}

LedgerReportSql grossProfitSummarySql(const LedgerReportInput& in)
{
    LedgerReportSql out;
    db::Params& p = out.params;
    QString inner = QStringLiteral("select g_sn,ghs_sn,sum(gl_zcb) as glzcb,sum(gl_sl) as zsl,sum(gl_zje) as zje,"
                                   "sum(gl_lr) as zlr from jxc_goodslist where ");
    inner += flagsIn(kSaleFlags, p) + QStringLiteral(" and gl_kdrq>=? and gl_kdrq<=?");
    p << periodStartText(in.from) << periodEndText(in.to);
    inner += keyCondition(in.key, {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"),
                                   QStringLiteral("ck_name")}, p);
    if (!in.counterparty.isEmpty()) {
        inner += QStringLiteral(" and ghs_sn=?");
        p << in.counterparty;
    }
    inner += QStringLiteral(" group by g_sn,ghs_sn");
    QString sql = QStringLiteral("select a.g_name,b.gc_name,a.dw_name,a.gg_name,a.color_name,c.kh_name,c.kh_address,"
                                 "d.g_sn,d.ghs_sn,d.glzcb,d.zsl,d.zje,d.zlr,") +
                  profitRateExpression(QStringLiteral("d.zlr"), QStringLiteral("d.zje")) +
                  QStringLiteral(" as lrl from jxc_goods a,jxc_goodsclass b,jxc_khxx c,(") + inner +
                  QStringLiteral(") d where a.gc_sn=b.gc_sn and a.g_sn=d.g_sn and c.kh_sn=d.ghs_sn");
    if (!in.classCode.isEmpty()) {
        sql += QStringLiteral(" and b.gc_sn like ? escape '\\'");
        p << db::likePrefix(in.classCode);
    }
    sql += QStringLiteral(" order by a.g_sn desc,c.kh_sn");
    out.sql = sql;
    return out;
}

LedgerReportSql shipmentCostSummarySql(const LedgerReportInput& in)
{
    LedgerReportSql out;
    db::Params& p = out.params;
    QString inner = QStringLiteral("select g_sn,ghs_name,sum(gl_sl) as zsl,sum(gl_zcb) as zje from jxc_goodslist "
                                   "where gl_kdrq>=? and gl_kdrq<=?");
    p << periodStartText(in.from) << periodEndText(in.to);
    inner += keyCondition(in.key, {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm")}, p);
    const QString& who = in.counterparty;
    if (who.isEmpty()) {
        inner += QStringLiteral(" and ") + flagsIn(kSaleFlags + kDeptFlags, p);
    } else if (who.startsWith(QLatin1Char('d'))) {
        // A department: its movements, stored under its bare code.
        inner += QStringLiteral(" and ") + flagsIn(kDeptFlags, p) + QStringLiteral(" and ghs_sn=?");
        p << who.mid(1);
    } else {
        inner += QStringLiteral(" and ") + flagsIn(kSaleFlags, p) + QStringLiteral(" and ghs_sn=?");
        p << who;
    }
    inner += QStringLiteral(" group by g_sn,ghs_name");
    QString sql = QStringLiteral("select a.g_name,a.dw_name,a.gg_name,a.color_name,c.gc_name,b.g_sn,b.ghs_name,b.zsl,b.zje "
                                 "from jxc_goods a,jxc_goodsclass c,(") +
                  inner + QStringLiteral(") b where a.g_sn=b.g_sn and a.gc_sn=c.gc_sn");
    if (!in.classCode.isEmpty()) {
        sql += QStringLiteral(" and a.gc_sn=?");
        p << in.classCode;
    }
    sql += QStringLiteral(" order by a.g_sn,b.ghs_name");
    out.sql = sql;
    return out;
}

}  // namespace jxc::reports
