#pragma once
// Moving an account set between the engines: from an SQLite file onto a PostgreSQL server, from
// the server into a file, or between two of either. One copy either lands whole, with every table's
// row count and checksum equal on both sides, or leaves the target as it found it (a file it made
// for the copy is removed again). A target that already holds any row is refused and not touched.
// The source is only read.

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace jxc {

// One end of a copy. Written on the command line as
//   data/jxc_001.mdb                       an SQLite file (made when it is the target and missing)
//   server:jxc_001                         the server database the program itself would use for
//                                          data/jxc_001.mdb, by data/server.ini of the program folder
//   postgresql://user@host:port/database   a server database named in full
struct SetLocation {
    QString name;                           // the file, the URI, or the database's base name
    std::optional<db::ServerConfig> server; // set for "server:" locations
    bool file = true;
    QString display() const;                // as the messages name it
};

// Parses one argument; nullopt with a message for the user when it cannot be used.
std::optional<SetLocation> parseSetLocation(const QString& arg, QString* error);

struct CopySetReport {
    bool ok = false;
    QString message;    // what was copied, or why nothing was
    int tables = 0;
    qint64 rows = 0;
    // One checksum over every table of each side, read after the copy (empty when no copy took
    // place); equal when the copy holds exactly what the source holds.
    QByteArray sourceSum;
    QByteArray targetSum;
    // The set's backup folder (its settings' back_path), said after a copy that went through: a
    // folder of the machine the set came from. A set copied onto the server gets this program
    // folder's factory folder instead, since every workstation's backups go where it says; a
    // copy into a file keeps it. Empty when the set stores none.
    QString backupNote;
};

CopySetReport copyAccountSet(const SetLocation& from, const SetLocation& to);

// The one checksum of a whole database the copy reports: over each table's name, row count and
// hash (see db::databaseSums), so two engines give the same for the same rows.
QByteArray wholeDatabaseSum(db::Connection& c);

}  // namespace jxc
