#pragma once
// The cancel-audit commands as the windows call them: each shows its own messages and asks its
// questions before the reversal's transaction. The outcome is Done when the document went back to
// pending; unChkResult then reads "ok" for the callers that test it (they clear it first). While
// dlgFlag2 holds "kcpd" (the stock take's bulk cancel) the confirmation is not asked; a stock
// question still is.

#include "platform/app/command.h"
#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

// What the clerk is told when the document is no longer audited (cancelled or deleted on another
// workstation since the list was read).
QString staleCancelText(const QString& number);

cmd::Outcome runCancelAudit(DocType type, const QString& number);

cmd::Outcome cancelAuditPurchase(const QString& number);
cmd::Outcome cancelAuditPurchaseReturn(const QString& number);
cmd::Outcome cancelAuditProduction(const QString& number);
cmd::Outcome cancelAuditReworkReturn(const QString& number);
cmd::Outcome cancelAuditSales(const QString& number);
cmd::Outcome cancelAuditSalesReturn(const QString& number);
cmd::Outcome cancelAuditRequisition(const QString& number);
cmd::Outcome cancelAuditRequisitionReturn(const QString& number);
cmd::Outcome cancelAuditStockTake(const QString& number);

}  // namespace jxc::posting
