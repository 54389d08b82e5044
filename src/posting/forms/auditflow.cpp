#include "posting/forms/auditflow.h"

#include "platform/ui/dialogs.h"

namespace jxc::posting {

bool runAudit(DocType type, const QString& number, std::function<void()> editHeader)
{
    AuditRequest request;
    request.editHeader = std::move(editHeader);
    for (;;) {
        const AuditResult r = auditDocument(type, number, request);
        switch (r.status) {
        case AuditStatus::Posted: return true;
        case AuditStatus::Refused: ui::showInfo(r.message); return false;
        case AuditStatus::Question:
            if (!ui::askYesNo(r.message)) return false;
            request.acceptedShortage = r.message;
            break;
        default: return false;
        }
    }
}

}  // namespace jxc::posting
