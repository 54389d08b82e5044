#pragma once
// The cancel-audit commands as the windows call them: each shows its own messages, asks its
// questions before the reversal's transaction and sets unChkResult to "ok" when the document went
// back to pending (the caller clears it first). While dlgFlag2 holds "kcpd" (the stock take's
// bulk cancel) the confirmation is not asked; a stock question still is.

#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

void runCancelAudit(DocType type, const QString& number);

void cancelAuditPurchase(const QString& number);
void cancelAuditPurchaseReturn(const QString& number);
void cancelAuditProduction(const QString& number);
void cancelAuditReworkReturn(const QString& number);
void cancelAuditSales(const QString& number);
void cancelAuditSalesReturn(const QString& number);
void cancelAuditRequisition(const QString& number);
void cancelAuditRequisitionReturn(const QString& number);
void cancelAuditStockTake(const QString& number);

}  // namespace jxc::posting
