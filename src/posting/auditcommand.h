#pragma once
// The audit of a goods document as one command, in one transaction: draft renumbering, the
// status re-checked inside the transaction (so that two workstations never post one document
// twice), the partner and the stock tested, the header marked audited, pending copies deleted,
// the posting. An error rolls back all of it.
//
// Questions belong to the caller and are never asked inside the transaction: when the stock test
// needs an answer, the command rolls back and returns the question (cmd::run asks it and runs the
// command again with the answer).

#include "platform/app/command.h"
#include "platform/db/connection.h"
#include "posting/doctypes.h"

#include <QString>

#include <functional>

namespace jxc::posting {

// The saved document a command of a pending list was opened for: the header row the list showed
// (its id) under its number. While one is in scope, an audit of that kind and number goes ahead
// only on that row, and the pending commands of the document frame touch no other: a list older
// than the document (the row deleted, audited, or given another number, and its number taken by
// another document) is refused with listedDocumentGoneText and nothing is written. Scopes nest;
// the innermost one of a kind and number counts.
class ListedDocument {
public:
    ListedDocument(DocType type, const QString& number, qint64 headerId);
    ~ListedDocument();
    ListedDocument(const ListedDocument&) = delete;
    ListedDocument& operator=(const ListedDocument&) = delete;
    // The header id in scope for the kind and number, 0 when none is.
    static qint64 expected(DocType type, const QString& number);
    // Whether the innermost scope's row is no longer a pending document of its number (deleted,
    // audited, or given another number meanwhile): a window acting on it can write nothing more
    // there. False when no scope is open.
    static bool innermostGone(db::Connection& c);

private:
    DocType type_;
    QString number_;
    qint64 id_;
    const ListedDocument* outer_;
};

// What the clerk is told when the listed document is no longer the one under its number.
QString listedDocumentGoneText(const QString& number);

// Asked before an audit or save-and-audit, ahead of its questions: "ok", or the refusal of a
// document dated in a settled period (settledPeriodRefusal).
QString checkAuditAllowed(const QString& number, const QString& date);

// The audit's finer outcomes (cmd::Outcome::reason); nothing is written in any of them but the
// deletion of an audited document's pending copies.
enum AuditReason {
    NoLines = 1,     // the number has no lines
    NotFound,        // no header under the number
    AlreadyAudited,  // audited meanwhile elsewhere: only its pending copies were deleted
};

// Runs inside the transaction after the header is marked audited and before the posting: the
// audit dialogs set the paid amount, settlement, note and discount here.
using HeaderEdit = std::function<void()>;

// Done when audited and posted now; Question for a stock shortage with negative stock allowed;
// Refused for a stored date that no report would find (storedDateRefusal), a date in a settled
// period (settledPeriodRefusal), a shortage without
// negative stock, a missing partner, or a number the books cannot hold (unholdableNumbers);
// Nothing with an AuditReason.
cmd::Outcome auditDocument(db::Connection& c, DocType type, const QString& number, const cmd::Answers& answers = {},
                           const HeaderEdit& editHeader = {});

}  // namespace jxc::posting
