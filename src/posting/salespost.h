#pragma once
// Sales postings: carry an audited sale or customer return into the books (the customer's ledger
// row and running balance, the header's profit, one stock-ledger row per line with its cost and
// profit, the goods' stock and sales counter, the recompute of each goods item's ledger, the
// customer's last price (sales; gift lines leave it alone), the log and, with FIFO costing, the
// line costs and the return's layers). And the balancing of a sale settled by the amount received.
//
// Each runs in one transaction (its own, or the caller's audit command). A document whose
// customer row is missing, or with a line whose conversion factor is 0, is refused with an error.

#include <QString>

namespace jxc::posting {

void auditSales(const QString& number);
void auditSalesReturn(const QString& number);

// Books received - receivable of sale `number` on the discount line ("1") or spread over the
// normal lines with a quantity ("0"); gift lines keep their amounts. Nothing below 0.000001.
void applySalesDiscount(const QString& number, double received, double receivable);

}  // namespace jxc::posting
