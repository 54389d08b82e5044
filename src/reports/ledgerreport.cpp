#include "reports/ledgerreport.h"

#include "core/datepreset.h"
#include "core/textsafe.h"
#include "platform/db/likepattern.h"

namespace jxc::reports {

namespace {

// "(a.gl_flag=? or a.gl_flag=?)" with the flags bound.
QString flagCondition(const QStringList& flags, db::Params& params)
{
    QStringList parts;
    for (const QString& f : flags) {
        parts << QStringLiteral("a.gl_flag=?");
        params << f;
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

}  // namespace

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
            sql += QStringLiteral(" and b.gc_sn like ? escape '\\'");
            p << db::likePrefix(in.classCode);
        }
    }

    // The key passes the sanitiser as every typed search does: it decides what the search finds.
    const QString key = safeSqlText(in.key.trimmed());
    if (!key.isEmpty() && !q.keyColumns.isEmpty()) {
        QStringList likes;
        for (const QString& c : q.keyColumns) {
            likes << QStringLiteral("a.%1 like ? escape '\\'").arg(c);
            p << db::likeContains(key);
        }
        sql += QStringLiteral(" and (") + likes.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }

    const QString& who = in.counterparty;
    if (who.isEmpty()) {
        sql += QStringLiteral(" and ") + flagCondition(q.partnerFlags + q.deptFlags, p);
    } else if (who.startsWith(QLatin1Char('d')) && !q.deptFlags.isEmpty()) {
        // A department: its movements, stored under its bare code.
        sql += QStringLiteral(" and ") + flagCondition(q.deptFlags, p) + QStringLiteral(" and a.ghs_sn=?");
        p << who.mid(1);
    } else {
        sql += QStringLiteral(" and ") + flagCondition(q.partnerFlags, p) + QStringLiteral(" and a.ghs_sn=?");
        p << who;
    }

    sql += in.orderBy.isEmpty() ? QStringLiteral(" order by ") + q.defaultOrder : in.orderBy;
    out.sql = sql;
    return out;
}

}  // namespace jxc::reports
