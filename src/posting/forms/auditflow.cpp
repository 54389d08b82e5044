#include "posting/forms/auditflow.h"

#include "core/dbo.h"
#include "platform/app/messages.h"

namespace jxc::posting {

QString staleAuditText(const QString& number, int reason)
{
    switch (reason) {
    case AlreadyAudited:
        return QStringLiteral("单据：%1 已由其他操作员审核，不能重复审核！\r\n\r\n请刷新列表后再操作。").arg(number);
    case NotFound:
    case NoLines:
        return QStringLiteral("单据：%1 已不存在，可能已被其他操作员删除或修改了单号！\r\n\r\n请刷新列表后再操作。").arg(number);
    default:
        return {};
    }
}

cmd::Outcome runAudit(DocType type, const QString& number, const HeaderEdit& editHeader)
{
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers& a) { return auditDocument(currentDb(), type, number, a, editHeader); });
    // The list the clerk audited from may be older than the document: say why nothing happened.
    if (o.status == cmd::Status::Nothing) {
        const QString text = staleAuditText(number, o.reason);
        if (!text.isEmpty()) ui::showInfo(text);
    }
    return o;
}

}  // namespace jxc::posting
