#include "posting/forms/auditflow.h"

#include "core/dbo.h"

namespace jxc::posting {

cmd::Outcome runAudit(DocType type, const QString& number, const HeaderEdit& editHeader)
{
    return cmd::run([&](const cmd::Answers& a) { return auditDocument(currentDb(), type, number, a, editHeader); });
}

}  // namespace jxc::posting
