#pragma once
// Moving a whole database from one engine to the other (a file onto the server, a server database
// into a file), table by table: each table with its columns, types, indexes, rows and last id.

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace jxc::db {

struct TableSum {
    qint64 rows = 0;
    QByteArray hash;  // of every row in id order, each value in a form both engines give alike
    bool operator==(const TableSum&) const = default;
};
using DatabaseSums = std::map<QString, TableSum>;  // by table name in lower case

// Row count and checksum of every table. A number reads the same whether the engine keeps it as
// an integer or a real; a text is its UTF-8 bytes.
DatabaseSums databaseSums(Connection& c);

struct CopyResult {
    bool ok = false;
    QString message;  // why it failed, or what was copied
    int tables = 0;
    qint64 rows = 0;
};

// Copies every table of `from` into `to`, in one transaction on `to`, and compares the row count
// and checksum of every table on both sides before it commits. A target that holds any row is
// refused and left as it is; on any failure nothing of the copy stays in the target. `from` is
// read inside one transaction of its own, so its writers wait and the copy is one moment's state.
CopyResult copyDatabase(Connection& from, Connection& to);

// The backup of a database that is not an SQLite file: a copy into a new SQLite file `target`
// (replacing it once the copy is complete and checked). See Connection::backupTo.
bool copyToNewFile(Connection& source, const QString& target);

}  // namespace jxc::db
