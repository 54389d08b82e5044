#pragma once
// The stock-ledger recompute: the one place where running stock and moving-average cost are
// settled. For the goods item of one jxc_goodslist row it rewrites, from that row's date on in
// (gl_kdrq, id) order, the running columns gl_sqsl, gl_sqje, gl_kc, gl_pjjj and gl_kczje, then
// copies the latest figures into jxc_goods (g_kc, g_pjjj, g_hyj). Rows before the date are left
// alone; rows whose figures are already right are not rewritten.
//
// Runs inside the caller's transaction or in its own: a failure leaves no part of the chain
// rewritten. Rows are read before they are written (in slices of the walk order, no statement
// left open over a write), so a caller may call it while walking its own result set.

#include "platform/db/connection.h"
#include "posting/decimals.h"

#include <QString>

#include <functional>

namespace jxc::posting {

// What an audit or a cancel changes on the goods row beside the figures the recompute settles:
// written in the recompute's one write of that row.
struct GoodsRowChange {
    // The average the walk opens at when no earlier row exists and the first row walked takes
    // stock in, from the goods row's stock and average before the change (none: that average).
    std::function<double(double stock, double average)> openingAverage;
    QString set;        // further assignments, "g_cgpl=coalesce(g_cgpl,0)+1,ghs_sn=?"
    db::Params params;  // their values
};

// leaveOut = false: the row takes part (after it was inserted). leaveOut = true: the row is left
// out of the walk and deleted afterwards (the cancels remove a document's rows one by one).
// An id that names no row changes nothing.
//
// A walk from an item's first row opens at no stock: when that row takes stock in, at the goods
// row's average (its opening stock of 0 makes the average its own); when it takes stock out, at
// the average that row was posted with, so that every later recompute from the first row
// reproduces the stored figures whatever the order the documents were audited in.
void recalcStockLedger(db::Connection& c, qint64 ledgerId, bool leaveOut, const GoodsRowChange& change = {},
                       const Decimals& d = currentDecimals());
// The same for a row whose goods item and date the caller holds (the postings read them with
// the document's rows).
struct LedgerRowRef {
    qint64 id;
    QString goods;
    QString date;
};
void recalcStockLedger(db::Connection& c, const LedgerRowRef& row, bool leaveOut, const GoodsRowChange& change = {},
                       const Decimals& d = currentDecimals());

// The running figures after one row, from the figures before it. Exposed for the tests of the
// movement rules.
struct RunningFigures {
    double stock = 0;    // S
    double value = 0;    // V
    double average = 0;  // A
};
RunningFigures applyLedgerRow(const RunningFigures& before, const QString& flag, double qty, double amount,
                              double price, const Decimals& d);

}  // namespace jxc::posting
