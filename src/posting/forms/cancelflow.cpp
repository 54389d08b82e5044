#include "posting/forms/cancelflow.h"

#include "core/dbo.h"
#include "core/handover.h"
#include "posting/cancelaudit.h"

namespace jxc::posting {

cmd::Outcome runCancelAudit(DocType type, const QString& number)
{
    const CancelMode mode = dlgFlag2 == QLatin1String("kcpd") ? CancelMode::Quiet : CancelMode::Ask;
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers& a) { return cancelAudit(currentDb(), type, number, a, mode); });
    if (o.isDone()) unChkResult = QStringLiteral("ok");
    return o;
}

cmd::Outcome cancelAuditPurchase(const QString& number) { return runCancelAudit(DocType::CJ, number); }
cmd::Outcome cancelAuditPurchaseReturn(const QString& number) { return runCancelAudit(DocType::CT, number); }
cmd::Outcome cancelAuditProduction(const QString& number) { return runCancelAudit(DocType::SC, number); }
cmd::Outcome cancelAuditReworkReturn(const QString& number) { return runCancelAudit(DocType::ST, number); }
cmd::Outcome cancelAuditSales(const QString& number) { return runCancelAudit(DocType::XS, number); }
cmd::Outcome cancelAuditSalesReturn(const QString& number) { return runCancelAudit(DocType::XT, number); }
cmd::Outcome cancelAuditRequisition(const QString& number) { return runCancelAudit(DocType::LY, number); }
cmd::Outcome cancelAuditRequisitionReturn(const QString& number) { return runCancelAudit(DocType::LT, number); }
cmd::Outcome cancelAuditStockTake(const QString& number) { return runCancelAudit(DocType::PD, number); }

}  // namespace jxc::posting
