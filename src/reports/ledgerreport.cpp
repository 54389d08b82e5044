#include "reports/ledgerreport.h"

#include "core/datepreset.h"
#include "core/textsafe.h"
#include "reports/sqlparts.h"

namespace jxc::reports {

LedgerReportSql ledgerReportSql(const LedgerReportQuery& q, const LedgerReportInput& in)
{
    LedgerReportSql out;
    db::Params& p = out.params;
    QStringList cols;
    for (const QString& c : q.columns) cols << QStringLiteral("a.") + c;
    QString sql = QStringLiteral("select ") + cols.join(QLatin1Char(','));
    if (!q.extraSelect.isEmpty()) sql += QLatin1Char(',') + q.extraSelect;
    if (q.withClass) {
        sql += QStringLiteral(",c.gc_name from jxc_goodslist a,jxc_goods b,jxc_goodsclass c "
                              "where a.g_sn=b.g_sn and b.gc_sn=c.gc_sn and ");
    } else {
        sql += QStringLiteral(" from jxc_goodslist a where ");
    }
    // Opening and carried rows have no number.
    sql += QStringLiteral("a.gl_djh<>'' and a.gl_kdrq>=? and a.gl_kdrq<=?");
    p << periodStartText(in.from) << periodEndText(in.to);

    if (q.withClass && q.classFilter != ClassFilter::None && !in.classCode.isEmpty()) {
        if (q.classFilter == ClassFilter::Equal) {
            sql += QStringLiteral(" and b.gc_sn=?");
            p << in.classCode;
        } else {
            sql += classAndBelow(QStringLiteral("b.gc_sn"), in.classCode, p);
        }
    }

    // The key passes the sanitiser as every typed search does: it decides what the search finds.
    const QString key = safeSqlText(in.key.trimmed());
    if (!q.keyColumns.isEmpty()) {
        QStringList columns;
        for (const QString& c : q.keyColumns) columns << QStringLiteral("a.") + c;
        sql += containsKey(columns, key, p);
    }

    sql += counterpartyCondition(QStringLiteral("a."), in.counterparty, q.partnerFlags, q.deptFlags, p);

    sql += in.orderBy.isEmpty() ? QStringLiteral(" order by ") + q.defaultOrder : in.orderBy;
    out.sql = sql;
    return out;
}

}  // namespace jxc::reports
