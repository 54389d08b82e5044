#pragma once
// Cost prices of a goods item read from the stock ledger, rounded to the price decimals. Read
// only; every lookup is one range of the ledger index (g_sn, gl_kdrq, id).

#include "platform/db/connection.h"

#include <QString>

namespace jxc::posting {

// The fixed cost g_jj when the goods item has the fixed-cost flag; else the average gl_pjjj of its
// last ledger row dated on or before `date`; else its g_pjjj; else 0.
double getCostPrice(db::Connection& c, const QString& goods, const QString& date);

// The cost that applies to one existing ledger row `ledgerId` of the goods item dated `date`: the
// fixed cost as above; else the average of the row before it on the date of the latest other row
// up to `date`; else of the latest earlier row that is not an opening row; else of the latest
// earlier row; else of the latest row up to the date; else g_pjjj; else 0.
double getCostPriceExcluding(db::Connection& c, const QString& goods, const QString& date, qint64 ledgerId);

}  // namespace jxc::posting
