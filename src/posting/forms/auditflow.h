#pragma once
// The audit command as the purchase and sales windows run it: a refusal is shown ("系统提示"),
// a stock question is asked ("信息提醒") before the audit's transaction, and a Yes runs it again
// with that answer.

#include "posting/auditcommand.h"

#include <QString>

#include <functional>

namespace jxc::posting {

// True when the document was audited and posted now.
bool runAudit(DocType type, const QString& number, std::function<void()> editHeader = {});

}  // namespace jxc::posting
