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

}  // namespace jxc::posting
