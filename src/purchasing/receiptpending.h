#pragma once
// The saved purchase receipts that wait for their audit (CJ, status 0), widget-free: the frame's
// pending service with the receipt's header amounts, and the audit as the confirmation dialog
// runs it (paid amount, settlement and note set inside the audit's transaction, the discount line
// following the dialog's settlement).

#include "docframe/pendingservice.h"
#include "platform/app/command.h"
#include "posting/auditcommand.h"

#include <QString>

namespace jxc::purchasing {

const docframe::PendingKind& receiptPendingKind();

// The payable follows the lines without the discount goods, the paid amount all lines; a receipt
// booked to the payable ("余款记入应付帐") keeps its paid amount while paid defaults to zero
// (cs_cgje).
class ReceiptPendingService : public docframe::PendingService {
public:
    ReceiptPendingService();
};

// What the confirmation dialog hands to the audit.
struct CheckInput {
    QString number;
    double paid = 0;     // as typed
    int settlement = 0;  // 0 "按实付款结算", 1 "余款记入应付帐"
    QString note;        // as typed
};

using docframe::checkedNote;
using docframe::checkedPaid;

// The header edit of the dialog's audit, run inside the audit's transaction right after the
// header is marked audited: paid, settlement and note; settled by the amount paid the difference
// to the payable is the discount (or, spread over the lines, the payable becomes the paid amount)
// and goes onto the discount line or the lines; otherwise, or with nothing to settle, a discount
// line left by the save is deleted, so the books never show a discount the header does not have.
posting::HeaderEdit checkedHeaderEdit(const CheckInput& in);

// The dialog's audit without the window: the audit command with that header edit.
cmd::Outcome auditChecked(const CheckInput& in, const cmd::Answers& answers = {});

}  // namespace jxc::purchasing
