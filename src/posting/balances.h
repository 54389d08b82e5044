#pragma once
// The partner ledger (jxc_ysyfk): each row carries in k_ljje the partner's balance after it, in
// (k_rq, id) order per partner and side. These routines read that chain and re-chain it.
//
// The side is the customer's or the supplier's ledger (k_type "kh", "ghs"). Amounts travel as
// decimal text. The re-chaining runs inside the caller's transaction (whose rollback undoes a
// failure), or in its own when called alone; a failure leaves nothing half re-chained.

#include "platform/db/connection.h"
#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

// The balance after the partner's last row dated on or before `date` (text comparison, so a row
// stamped '2024-02-10 09:00:00' lies after '2024-02-10'); "0" when no row qualifies. Not rounded.
// With an id limit above 0 only rows whose id is below it count.
QString getBalanceAt(db::Connection& c, const QString& partner, Side side, const QString& date, qint64 idLimit = 0);

// The partner's current balance rounded to the total decimals; "0" when the partner has no row.
QString getLatestBalance(db::Connection& c, const QString& partner, Side side);

// Re-chains k_ljje of every row of the partner and side dated on or after `date`, starting from
// the last earlier row (0 without one), and sets the partner's outstanding balance (kh_lwje of
// jxc_khxx for a customer, ghs_lwje of jxc_ghsxx for a supplier) to the end balance, also when no row was
// re-chained. Rows before the date are not touched; rows whose balance is already right are not
// rewritten.
void recalcBalances(db::Connection& c, const QString& partner, Side side, const QString& date);

// A row of the chain and the balance after it; id 0 with balance 0 stands before the first row.
struct ChainPoint {
    qint64 id = 0;
    double balance = 0;
};

// The partner's last row dated on or before `date` (as getBalanceAt finds it, with its stored
// balance), or the point before the first row.
ChainPoint lastRowUpTo(db::Connection& c, const QString& partner, Side side, const QString& date);

// Re-chains, from `from`'s balance, the rows of the partner and side that follow the row `from`
// dated on or before `date`: those dated `date` with a higher id, then every later date; sets the
// outstanding balance as recalcBalances does. For rows just added on `date` after the point
// lastRowUpTo gave: the rows up to that point are neither read nor rewritten.
void recalcBalancesAfter(db::Connection& c, const QString& partner, Side side, const QString& date,
                         const ChainPoint& from);

}  // namespace jxc::posting
