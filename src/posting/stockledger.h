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

#include <QString>

namespace jxc::posting {

// leaveOut = false: the row takes part (after it was inserted). leaveOut = true: the row is left
// out of the walk and deleted afterwards (the cancels remove a document's rows one by one).
// An id that names no row changes nothing.
void recalcStockLedger(db::Connection& c, qint64 ledgerId, bool leaveOut);
// mode "1" leaves the row out; any other mode lets it take part.
void recalcStockLedger(const QString& ledgerId, const QString& mode);

// The running figures after one row, from the figures before it. Exposed for the tests of the
// movement rules.
struct RunningFigures {
    double stock = 0;    // S
    double value = 0;    // V
    double average = 0;  // A
};
RunningFigures applyLedgerRow(const RunningFigures& before, const QString& flag, double qty, double amount,
                              double price);

}  // namespace jxc::posting
