#include "posting/forms/cancelflow.h"

#include "core/handover.h"
#include "platform/ui/dialogs.h"
#include "posting/cancelaudit.h"

namespace jxc::posting {

void runCancelAudit(DocType type, const QString& number)
{
    CancelAnswers answers;
    answers.confirmed = dlgFlag2 == QLatin1String("kcpd");
    for (;;) {
        const CancelResult r = cancelAudit(type, number, answers);
        switch (r.status) {
        case CancelStatus::Done: unChkResult = QStringLiteral("ok"); return;
        case CancelStatus::NotAudited: return;
        case CancelStatus::Refused: ui::showInfo(r.message); return;
        case CancelStatus::Question:
            if (!ui::askYesNo(r.message)) return;
            answers.acceptedShortage = r.message;
            break;
        case CancelStatus::Confirm:
            if (!ui::askYesNo(r.message)) return;
            answers.confirmed = true;
            break;
        }
    }
}

void cancelAuditPurchase(const QString& number) { runCancelAudit(DocType::CJ, number); }
void cancelAuditPurchaseReturn(const QString& number) { runCancelAudit(DocType::CT, number); }
void cancelAuditProduction(const QString& number) { runCancelAudit(DocType::SC, number); }
void cancelAuditReworkReturn(const QString& number) { runCancelAudit(DocType::ST, number); }
void cancelAuditSales(const QString& number) { runCancelAudit(DocType::XS, number); }
void cancelAuditSalesReturn(const QString& number) { runCancelAudit(DocType::XT, number); }
void cancelAuditRequisition(const QString& number) { runCancelAudit(DocType::LY, number); }
void cancelAuditRequisitionReturn(const QString& number) { runCancelAudit(DocType::LT, number); }
void cancelAuditStockTake(const QString& number) { runCancelAudit(DocType::PD, number); }

}  // namespace jxc::posting
