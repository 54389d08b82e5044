/*
 * Puts the message box and the global flags around the cancelling of an audit. The named entry
 * points each pass their document type to one shared routine, which takes its mode from dlgFlag2,
 * runs the cancel as a command and reports success through both the outcome and unChkResult.
 */
#include "posting/forms/cancelflow.h"

#include "core/dbo.h"
#include "core/handover.h"
#include "platform/app/messages.h"
#include "posting/cancelaudit.h"

namespace jxc::posting {

QString staleCancelText(const QString& number)
{
    return QStringLiteral("单据 %1 现在不是已审核状态，不能取消审核！\r\n\r\n（可能已在其他工作站取消审核或删除，请刷新列表）").arg(number);
}

cmd::Outcome runCancelAudit(DocType type, const QString& number)
{
    // Read once before the command starts, so a run repeated after a question keeps the same mode.
    const CancelMode mode = dlgFlag2 == QLatin1String("kcpd") ? CancelMode::Quiet : CancelMode::Ask;
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers& a) { return cancelAudit(currentDb(), type, number, a, mode); });
    // Only success writes the flag; after any other outcome an earlier "ok" would still stand,
    // which is why callers clear it first. Other reasons for Nothing pass without a box here.
    if (o.isDone()) unChkResult = QStringLiteral("ok");
    else if (o.status == cmd::Status::Nothing && o.reason == NotAudited) ui::showInfo(staleCancelText(number));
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
