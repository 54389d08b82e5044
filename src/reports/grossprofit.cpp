/*
 * Writes the two summary statements, each as a grouped subquery over the ledger joined to the
 * goods and class tables for the descriptive columns. Text and bound values grow side by side, so
 * each fragment must be appended in the order its question marks appear in the finished statement.
 */
#include "reports/grossprofit.h"

#include "core/datepreset.h"
#include "core/textsafe.h"
#include "reports/sqlparts.h"

namespace jxc::reports {

namespace {

const QStringList kSaleFlags{QStringLiteral("xs"), QStringLiteral("xt")};
const QStringList kDeptFlags{QStringLiteral("ly"), QStringLiteral("lt")};

}  // namespace

// The numbers pick the argument, so profit is %1 although %2 comes first in the text. A null
// amount fails the <>0 test and also gives 0; a negative one is divided as usual, so -10 on -50
// gives 20.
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
    inner += equalsAny(QStringLiteral("gl_flag"), kSaleFlags, p) + QStringLiteral(" and gl_kdrq>=? and gl_kdrq<=?");
    p << periodStartText(in.from) << periodEndText(in.to);
    inner += containsKey({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("ck_name")},
                         safeSqlText(in.key.trimmed()), p);
    if (!in.counterparty.isEmpty()) {
        inner += QStringLiteral(" and ghs_sn=?");
        p << in.counterparty;
    }
    inner += QStringLiteral(" group by g_sn,ghs_sn");
    // The rate is taken from the summed figures, not averaged over lines: 10 on 100 and 90 on 300
    // give 100 on 400, so 25 rather than 20.
    QString sql = QStringLiteral("select a.g_name,b.gc_name,a.dw_name,a.gg_name,a.color_name,c.kh_name,c.kh_address,"
                                 "d.g_sn,d.ghs_sn,d.glzcb,d.zsl,d.zje,d.zlr,") +
                  profitRateExpression(QStringLiteral("d.zlr"), QStringLiteral("d.zje")) +
                  QStringLiteral(" as lrl from jxc_goods a,jxc_goodsclass b,jxc_khxx c,(") + inner +
                  QStringLiteral(") d where a.gc_sn=b.gc_sn and a.g_sn=d.g_sn and c.kh_sn=d.ghs_sn");
    // The subquery stands before the outer where, so the class value must be bound after all of
    // the subquery's values.
    if (!in.classCode.isEmpty()) sql += classAndBelow(QStringLiteral("b.gc_sn"), in.classCode, p);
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
    inner += containsKey({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm")},
                         safeSqlText(in.key.trimmed()), p);
    // The filter goes by counterparty code but the grouping by stored name, so one code whose rows
    // carry two names yields two groups. The alias is empty because the subquery reads a single
    // table.
    inner += counterpartyCondition(QString(), in.counterparty, kSaleFlags, kDeptFlags, p);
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
