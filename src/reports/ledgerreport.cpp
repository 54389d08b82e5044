#include "reports/ledgerreport.h"

#include "core/datepreset.h"
#include "core/textsafe.h"
#include "platform/db/statement.h"
#include "reports/sqlparts.h"

#include <optional>
#include <utility>

namespace jxc::reports {

namespace {

// Stepping past a row on a walk along the table costs an eighth or less of fetching a row through
// the date index and sorting it: the walk pays off while the period's rows are at least an eighth
// of the ids between its first and its last.
constexpr qint64 kWalkPerFetch = 8;

// The ids that bound the period's rows, where walking the table between them costs less than
// fetching the rows through the date index and sorting them; nothing where it does not. Counted
// from the date index alone, without touching a row.
std::optional<std::pair<qint64, qint64>> periodIdsWorthWalking(db::Connection& c, const QString& from, const QString& to)
{
    db::Statement st(c, QStringLiteral("select count(*),min(id),max(id) from jxc_goodslist where gl_kdrq>=? and gl_kdrq<=?"));
    st.bind(1, from).bind(2, to);
    if (!st.next() || st.integer(0) == 0) return std::nullopt;
    const qint64 rows = st.integer(0), first = st.integer(1), last = st.integer(2);
    if ((last - first + 1) / kWalkPerFetch > rows) return std::nullopt;
    return std::pair{first, last};
}

}  // namespace

LedgerReportSql ledgerReportSql(db::Connection& c, const LedgerReportQuery& q, const LedgerReportInput& in)
{
    LedgerReportSql out;
    db::Params& p = out.params;
    QStringList cols;
    for (const QString& col : q.columns) cols << QStringLiteral("a.") + col;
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
    const QString from = periodStartText(in.from), to = periodEndText(in.to);
    p << from << to;
    const QString order = in.orderBy.isEmpty() ? QStringLiteral(" order by ") + q.defaultOrder : in.orderBy;
    const bool classChosen = q.withClass && q.classFilter != ClassFilter::None && !in.classCode.isEmpty();
    // Listed by id with no counterparty or class to narrow them, a year's rows are a good part of
    // the ledger: found through the date index they are fetched one by one from all over the table
    // and then sorted, at twice the cost of walking the table backward between the lowest and the
    // highest id of the period. Where the rows were entered in date order that walk keeps to the
    // period's stretch of the table; where a short period's rows lie far apart it would cross the
    // whole table, and the date index is left to find them. The bounds leave out no row of the
    // period. A planner that knows how the dates spread makes that choice itself, and would take
    // the bounds for a narrow stretch of ids even where the period's rows lie all over the table.
    const bool byId = order == u" order by a.id desc" || order == u" order by a.id";
    if (byId && in.counterparty.isEmpty() && !classChosen && !c.plannerKnowsSpreads()) {
        if (const auto ids = periodIdsWorthWalking(c, from, to)) {
            sql += QStringLiteral(" and a.id>=? and a.id<=?");
            p << ids->first << ids->second;
        }
    }

    if (classChosen) {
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

    sql += order;
    out.sql = sql;
    return out;
}

}  // namespace jxc::reports
