#pragma once
// The audit command as the document windows run it: a refusal is shown ("系统提示"), a stock
// question is asked ("信息提醒") before the audit's transaction, and a Yes runs it again.

#include "platform/app/command.h"
#include "posting/auditcommand.h"

#include <QString>

namespace jxc::posting {

// What the clerk is told when an audit found nothing to do because the list was stale (audited,
// deleted or renumbered on another workstation); empty for other reasons.
QString staleAuditText(const QString& number, int reason);

// Done when the document was audited and posted now; a stale list's audit is said in a box.
cmd::Outcome runAudit(DocType type, const QString& number, const HeaderEdit& editHeader = {});

}  // namespace jxc::posting
