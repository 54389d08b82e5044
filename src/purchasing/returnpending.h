#pragma once
// The saved purchase returns that wait for their audit (CT, status 0), widget-free: the frame's
// pending service with the return's kind (the header's amounts minus the lines' sum, no log when
// the last line takes the header with it), and the audit as the confirmation dialog runs it: the
// paid amount and the note set inside the audit's transaction, the payable left as saved.

#include "docframe/pendingservice.h"
#include "platform/app/command.h"
#include "posting/auditcommand.h"

#include <QString>

namespace jxc::purchasing {

const docframe::PendingKind& returnPendingKind();

class ReturnPendingService : public docframe::PendingService {
public:
    ReturnPendingService();
};

using ReturnCheckInput = docframe::ReturnCheck;

// The dialog's audit without the window: the audit command with the return's header edit.
cmd::Outcome auditCheckedReturn(const ReturnCheckInput& in, const cmd::Answers& answers = {});

}  // namespace jxc::purchasing
