/*
 * Runs the audit as a command and, when nothing was done, turns the reason into a message for the
 * clerk.
 */
#include "posting/forms/auditflow.h"

#include "core/dbo.h"
#include "platform/app/messages.h"

namespace jxc::posting {

QString staleAuditText(const QString& number, int reason)
{
    switch (reason) {
    case AlreadyAudited:
        return QStringLiteral("单据 %1 已经审核，不能重复审核！\r\n\r\n（可能已在其他工作站审核，请刷新列表）").arg(number);
    case NotFound:
    case NoLines:
        return QStringLiteral("单据 %1 已不存在，不能审核！\r\n\r\n（可能已在其他工作站删除或改了单号，请刷新列表）").arg(number);
    default:
        return {};
    }
}

cmd::Outcome runAudit(DocType type, const QString& number, const HeaderEdit& editHeader)
{
    // A Yes to a question runs the lambda again with the answers in `a`, so it keeps no state
    // between calls.
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers& a) { return auditDocument(currentDb(), type, number, a, editHeader); });
    // The list the clerk audited from may be older than the document: say why nothing happened.
    if (o.status == cmd::Status::Nothing) {
        // An empty text means the list was not stale; the outcome then goes back without a box.
        const QString text = staleAuditText(number, o.reason);
        if (!text.isEmpty()) ui::showInfo(text);
    }
    return o;
}

}  // namespace jxc::posting
