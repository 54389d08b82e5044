#pragma once
// Outbound cost-price sync: when an inbound document is entered later with an earlier date, the
// outbound rows posted before it carry a cost the ledger no longer shows at their place. The sync
// gives every sale, customer return, requisition and requisition return of a goods item from a
// date on the cost the ledger gives just before that row, and, when asked, the documents' own
// lines (per line unit) with the touched headers' totals and profit.
//
// Each command runs in one transaction: a failure leaves nothing rewritten. Neither runs under
// first-in-first-out costing, where the outbound cost comes from the receipt lots and an average
// would overwrite it.

#include "platform/app/command.h"
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace jxc::reports {

// The question asked before the sync of all goods, and the message after a finished sync.
QString costSyncQuestion();
QString costSyncDoneText();
// The refusal under first-in-first-out costing.
QString costSyncFifoRefusal();

// Rewrites one goods item's outbound rows dated on or after `fromDate` ("yyyy-MM-dd"); with
// `rewriteLines` also the documents' lines and headers. Runs inside the caller's transaction.
void updateglist(db::Connection& c, const QString& code, const QString& fromDate, bool rewriteLines);

// Every goods item (the discount goods aside) with sales, customer returns, requisitions or
// requisition returns from the date on, in code order.
QStringList goodsWithOutboundRows(db::Connection& c, const QString& fromDate);

// The dialog's command: refused under FIFO costing, asks costSyncQuestion(), then syncs every
// goods item of goodsWithOutboundRows. Done with costSyncDoneText().
cmd::Outcome syncOutboundCosts(db::Connection& c, const QString& fromDate, bool rewriteLines,
                               const cmd::Answers& answers);

}  // namespace jxc::reports
