#pragma once
// Cancel-audit of every goods document type through one sequence: the operator's right, the
// audited header, the other-checker rule, the hook, the stock test (or, for a stock take, the
// later-business test), the confirmation, and then in one transaction the reversal: pending
// copies deleted, each stock-ledger row reversed on its goods and removed through the recompute,
// the header back to pending, the partner rows removed and re-chained, the FIFO layers deleted or
// the consumption given back, the log.
//
// Every test runs again inside the transaction, so a document cancelled meanwhile on another
// workstation is not reversed twice. Questions belong to the window: when one is needed the
// command writes nothing and returns it; the window asks and calls again with the answer.

#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

// The hook asked by the cancels; it allows everything.
QString checkCancelAllowed(const QString& number);

struct CancelAnswers {
    QString acceptedShortage;  // the stock question the operator answered Yes to
    bool confirmed = false;    // Yes to the confirmation (or the stock take's quiet bulk mode)
};

enum class CancelStatus {
    Done,        // reversed and back to pending
    NotAudited,  // no audited header under the number: nothing written
    Refused,     // show `message` ("系统提示"); nothing written
    Question,    // stock question: ask `message`; on Yes call again with it as acceptedShortage
    Confirm,     // ask `message`; on Yes call again with confirmed
};

struct CancelResult {
    CancelStatus status;
    QString message;
};

CancelResult cancelAudit(DocType type, const QString& number, const CancelAnswers& answers = {});

}  // namespace jxc::posting
