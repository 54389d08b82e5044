#pragma once
// Purchase postings: carry an audited purchase receipt or purchase return into the books (the
// supplier's ledger row and running balance, one stock-ledger row per line, the goods' stock,
// average cost, purchase counter, last price and main supplier, the recompute of each goods
// item's ledger, the log and, with FIFO costing, the layers). And the balancing of a receipt
// settled by the amount paid.
//
// Each runs in one transaction (its own, or the caller's audit command): a failure leaves
// nothing of it written. The header's status is the caller's; a document whose supplier row is
// missing, or with a line whose conversion factor is 0, is refused with an error.

#include <QString>

namespace jxc::posting {

void auditPurchase(const QString& number);
void auditPurchaseReturn(const QString& number);

// Books paid - payable of receipt `number`: on the discount line when the setting asks for it
// ("1"), else spread over the lines with a quantity ("0"). Nothing below 0.000001.
void applyPurchaseDiscount(const QString& number, double paid, double payable);

}  // namespace jxc::posting
