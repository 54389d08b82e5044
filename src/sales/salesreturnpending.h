#pragma once
// The saved customer returns that wait for their audit (XT, status 0), widget-free: the frame's
// pending service with the return's values (customers, its delete log, no log when the last line
// takes the header with it, the paid amount kept under cs_xsje), and the audit as the
// confirmation dialog runs it: the paid amount and the note set inside the audit's transaction.

#include "docframe/pendingservice.h"
#include "platform/app/command.h"
#include "posting/auditcommand.h"

#include <QString>

namespace jxc::sales {

const docframe::PendingKind& salesReturnPendingKind();

class SalesReturnPendingService : public docframe::PendingService {
public:
    SalesReturnPendingService();
};

using SalesReturnCheck = docframe::ReturnCheck;

// The dialog's audit without the window: the hook's answer first, then the engine's audit with
// the return's header edit.
cmd::Outcome auditCheckedSalesReturn(const SalesReturnCheck& in, const cmd::Answers& answers = {});

}  // namespace jxc::sales
