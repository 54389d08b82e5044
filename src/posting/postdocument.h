#pragma once
// The posting of an audited goods document: carries it into the books in the caller's
// transaction (the audit command's). The partner's ledger row and running balance (suppliers and
// customers), the header's profit (sales and customer returns), one stock-ledger row per line,
// the goods rows (stock, average cost, counters, last price and main supplier as the kind keeps
// them) settled by the recompute of each item's ledger, the customer's last price (sales; gift
// lines leave it alone), the FIFO layers or their consumption, the log. What differs by kind is
// a small step chosen by the kind's row of the catalogue.
//
// A line whose conversion factor is 0 is refused with an error (nothing of the audit stays).
// A stock take posts only the differences between its counted and booked quantities.

#include "platform/db/connection.h"
#include "posting/context.h"
#include "posting/doctypes.h"
#include "posting/postingsteps.h"

namespace jxc::posting {

// Whether the engine posts this kind yet (the internal kinds come with their windows).
bool canPost(DocType type);

// A document whose lines return against lines of other documents (LineKey::SourceLine): the
// first of its lines whose quantities, summed per line returned against, exceed what that line
// still has open (returned so far and written off deducted; the line of an audited requisition
// only), as the refusal "单据：<number> 的商品“<code>”退回数量不能大于剩余数量！"; "" when all fit.
QString sourceOverrun(db::Connection& c, DocType type, const QString& number);

// `h` is the header the audit has read, checked and marked audited; the lines' conversion factors
// were checked with their figures (UnholdableCheck::requireFactors).
void postDocument(db::Connection& c, const CommandContext& x, DocType type, const DocHeader& h);

}  // namespace jxc::posting
