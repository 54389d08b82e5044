#pragma once
// Cancel-audit of every goods document kind through one sequence: the operator's right, the
// audited header, the other-checker rule, the hook, the FIFO and stock tests (or, for a stock
// take, the later-business test), the confirmation, and then in one transaction the reversal:
// pending copies deleted, each stock-ledger row reversed on its goods and removed through the
// recompute, the header back to pending, the partner rows removed and re-chained, the FIFO
// layers deleted or the consumption given back, the log.
//
// Every test runs again inside the transaction, so a document cancelled meanwhile on another
// workstation is not reversed twice. Questions belong to the caller: when one is needed the
// command writes nothing and returns it (cmd::run asks and runs the command again).

#include "platform/app/command.h"
#include "platform/db/connection.h"
#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

// The hook asked by the cancels; it allows everything.
QString checkCancelAllowed(const QString& number);

enum CancelReason {
    NotAudited = 1,  // no audited header under the number: nothing written
};

// Ask: the confirmation is asked. Quiet: the stock take's bulk cancel, which asked once for all.
enum class CancelMode { Ask, Quiet };

// Done when reversed and back to pending; Refused (the right, another checker's audit, the hook,
// FIFO layers already taken from, a shortage without negative stock, later business after a
// stock take); Question for a stock shortage with negative stock allowed and for the
// confirmation; Nothing with NotAudited.
cmd::Outcome cancelAudit(db::Connection& c, DocType type, const QString& number, const cmd::Answers& answers = {},
                         CancelMode mode = CancelMode::Ask);

}  // namespace jxc::posting
