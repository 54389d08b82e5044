#pragma once
// Separates headers that share one document number because several operators saved drafts under
// the same proposed number. Runs right before an audit; only pending headers (status 0) and their
// operators' lines move, audited documents keep their number. All of it happens in one
// transaction: an operator's header and draft lines always end under the same number.

#include "platform/db/connection.h"
#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

// Kinds that renumber their drafts (purchase receipt and return, sale, customer return); any
// other kind does nothing. With one header under the number
// nothing changes. An audited holder keeps the number and its operator's pending copies go;
// otherwise the operator first in name order keeps it. Every other operator's first pending
// header, with that operator's lines, gets a new number drawn for the header's own date, and the
// operator's further pending copies go. Works on the current account set, where new numbers are
// drawn. `headers` is the number of headers under the number when the caller has read it already
// (headersUnderNumberSql), -1 to count them here. True when a header or line moved or went.
bool renumberDrafts(db::Connection& c, DocType type, const QString& number, qint64 headers = -1);
// The count of headers under a number ("?") that renumberDrafts begins with; empty for the kinds
// that do not renumber.
QString headersUnderNumberSql(DocType type);

// Lines under a pending document's number whose operator made no header under it are that
// operator's drafts, not the document's (sets of the earlier program hold them, where two
// operators' entries met on one number): each such operator's lines move together to a number of
// their own, drawn for the header's date, before a command acts on the document. A line written
// into a saved document from its pending tab carries the document's maker. Lines under an audited
// header were posted with it and stay. Any kind; returns the operators moved.
int separateForeignDrafts(db::Connection& c, DocType type, const QString& number);
// The count of lines under a number ("?") and, second, of such drafts among them.
QString linesUnderNumberSql(DocType type);
// After a command wrote lines into the pending document from its pending tab: every line under the
// number that no header's maker owns takes the maker of the document's first pending header.
void ownLinesByMaker(db::Connection& c, DocType type, const QString& number);

}  // namespace jxc::posting
