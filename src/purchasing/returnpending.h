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

// What the return's confirmation dialog hands to the audit: the amounts as the operator reads
// them (positive), the note as typed.
struct ReturnCheckInput {
    QString number;
    double paid = 0;
    QString note;
};

// The header edit of the dialog's audit, run inside the audit's transaction right after the
// header is marked audited: th_sfje = -paid (rounded as the receipt's), the note; th_yfje stays.
posting::HeaderEdit checkedReturnHeaderEdit(const ReturnCheckInput& in);

// The dialog's audit without the window: the audit command with that header edit.
cmd::Outcome auditCheckedReturn(const ReturnCheckInput& in, const cmd::Answers& answers = {});

}  // namespace jxc::purchasing
