#pragma once
// The audit of a purchase receipt, purchase return, sale or customer return as one command, in
// one transaction: draft renumbering, the status re-checked inside the transaction (so that two
// workstations never post one document twice), the header marked audited, pending copies
// deleted, the posting with its FIFO work and log. An error rolls back all of it.
//
// Questions belong to the window and are never asked inside the transaction: when the stock test
// needs an answer, the command rolls back and returns the question; the window asks and calls
// again with the text the operator said Yes to.

#include "posting/doctypes.h"

#include <QString>

#include <functional>

namespace jxc::posting {

// The hook asked before an audit or save-and-audit; it allows everything.
QString checkAuditAllowed(const QString& number, const QString& date);

struct AuditRequest {
    // The stock-shortage question the operator answered Yes to ("" = none yet).
    QString acceptedShortage;
    // Runs inside the transaction after the header is marked audited and before the posting: the
    // audit dialogs set the paid amount, settlement, note and discount here.
    std::function<void()> editHeader;
};

enum class AuditStatus {
    Posted,          // audited and posted
    NoLines,         // the number has no lines: nothing done
    NotFound,        // no header under the number: nothing done
    AlreadyAudited,  // audited meanwhile elsewhere: only its pending copies were deleted
    Question,        // ask `message` (Yes/No); on Yes call again with it as acceptedShortage
    Refused,         // show `message`; nothing done
};

struct AuditResult {
    AuditStatus status;
    QString message;
};

// Types CJ, CT, XS, XT.
AuditResult auditDocument(DocType type, const QString& number, const AuditRequest& request = {});

}  // namespace jxc::posting
