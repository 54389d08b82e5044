#pragma once
// The statements of the stock query, today's reminders and the document query: current stock from
// the goods table, goods below their minimum stock, customers who still owe money, and the audited
// documents of every kind with their lines. Every typed value is bound.

#include "platform/db/query.h"
#include "reports/ledgerreport.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace jxc::reports {

// What the stock query's bar holds.
struct StockQueryInput {
    QString classCode;  // gc_sn of the chosen class; empty (the root): every class
    QString key;        // as typed
    // "当前库存" ticked: the stock lies within [low, high].
    std::optional<std::pair<double, double>> stockRange;
    // The list's column the clerk sorted by ("" or a column the list cannot sort by: by code), the
    // code breaking ties.
    QString sortField;
    bool descending = false;
};

// Enabled goods except the discount pseudo goods "00000000", with their class name, hsje (stock at
// the preset sales price), kcpjje (stock at the moving average cost) and fzkc (stock in the second
// unit, cut toward zero; empty when the goods item has no conversion factor), by code.
LedgerReportSql stockQuerySql(const StockQueryInput& in);
// The same list read on demand: every row's id and summed figures (g_kc, hsje, kcpjje, fzkc) at
// once, so that the footer sums the whole list, the rest of a row as it comes into sight.
db::Query::OnDemand stockQueryOnDemand(const StockQueryInput& in);
// Whether the list can be sorted by a field.
bool stockQuerySorts(const QString& field);

// Enabled goods below their minimum stock, lowest stock first; the key looks in code, name, pinyin
// and spec.
LedgerReportSql stockAlarmSql(const QString& key);

// Per enabled customer the latest row of its partner ledger (latest date, then highest id) while
// its balance is not zero (a prepayment too); with a code (an empty one too), that customer only.
LedgerReportSql receivableReminderSql(const std::optional<QString>& customerCode);

// One kind of audited document of the document query.
struct DocumentKind {
    QString prefix;  // "CJ": the first two characters of its numbers
    QString text;    // zflx: "采购进货单"
    int sort = 0;    // dsort
    QString headerTable;
    QString dateColumn;
    QString payableColumn;  // empty: 0
    QString paidColumn;     // empty: 0
    QString noteColumn;
    QString statusColumn;
    QString extraCondition;  // over the header as a
    QString partnerJoin;     // "jxc_ghsxx b where a.ghs_sn=b.ghs_sn"
    QString partnerName;     // "b.ghs_name"
    QString lineTable;
    QString lineQtyColumn;
};

// The eight kinds in the order the query unites them.
const QList<DocumentKind>& documentKinds();
// The kind of a document number by its first two characters, nullptr for none.
const DocumentKind* documentKindOf(const QString& number);

// The audited documents of every kind dated within [from, to] (the whole last day), their number
// or header note containing the key, by dsort: djh, rq, yfje, sfje, zflx, dnote, a_name, ghskh,
// dsort.
LedgerReportSql documentQuerySql(const QDate& from, const QDate& to, const QString& key);

// The lines of one document (sl, g_sn, g_name, dw_name, gg_name, color_name) in entry order; an
// empty statement for a number of no kind.
LedgerReportSql documentLinesSql(const QString& number);

// The height of the document query's lines panel for a window height.
int documentLinesPanelHeight(int windowHeight);

}  // namespace jxc::reports
