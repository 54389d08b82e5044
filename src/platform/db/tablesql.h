#pragma once
// The statement that creates a table, with the storage options of the connection's engine.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace jxc::db {

// "create table <table> (<column declarations>)". On the server a tenth of each page is left
// free: a row rewritten in place (the ledgers' running figures, a document's status) then keeps
// its page and its indexes get no new entry; a back-dated document rewrites thousands of ledger
// rows, and the index entries of their text columns cost most of such a rewrite.
QString createTableSql(Connection& c, const QString& table, const QStringList& columnDecls);

}  // namespace jxc::db
