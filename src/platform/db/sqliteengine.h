#pragma once
// The embedded engine: one SQLite file per database.

#include "platform/db/engine.h"

#include <QStringList>

namespace jxc::db {
struct CopyFault;
}

namespace jxc::db::detail {

// Opens an existing file; throws DbError naming it when it is missing, not a database or damaged.
std::unique_ptr<Engine> openSqlite(const QString& path);
// Opens an existing file for reading only (see Connection::openFileReadOnly).
std::unique_ptr<Engine> openSqliteReadOnly(const QString& path);
// The URI of a look at `path` that writes nothing into the file or beside it (see fileprobe.h).
QByteArray readOnlyUri(const QString& path);

// How long a connection waits for another one holding the file before it gives up.
inline constexpr int kBusyWaitMs = 10000;
// Creates an empty database file (owner and group only); fails if it exists, and says why it could
// not in the failure sentences (a full disk, no permission), leaving nothing of it.
void createSqliteFile(const QString& path);
// Creates the file a copy is written into, replacing one of that name: why it could not, in the
// words of a copy (copyFailureText), or empty.
QString createCopyFile(const QString& path);
// The page-level copy of the SQLite file `source` into a checked file (see Connection::backupTo),
// in at most `roomPages` pages when that is above 0; `why` says why it failed, for the clerk, and
// `fault` what kind of failure it was (see backupWithReason). A `readOnlySource` is read as
// openSqliteReadOnly reads it. The copy carries `setMark` (see backupWithReason).
bool sqliteBackup(const QString& source, const QString& target, int roomPages, QString* why, bool readOnlySource = false,
                  CopyFault* fault = nullptr, qint32 setMark = 0);

// A database file and the files SQLite and the holds keep beside it.
QStringList sqliteFiles(const QString& path);
// Removes them, as far as they are there.
void removeSqliteFiles(const QString& path);
// Why writing the copy `file` failed, for the clerk: a folder that takes no file, a full or
// failing disk (fileFailureText, with the system's error beside the engine's code).
QString copyFailureText(int code, const QString& detail, const QString& file, int systemError = 0);
// Moves a checked copy to its name, replacing a file of that name; why it could not, or empty.
QString moveCopyInPlace(const QString& copy, const QString& target);
// Removes the file with the journal and lock files beside it, unless another connection holds a
// key of it or is writing (DbError with kDatabaseInUse).
void dropSqliteFile(const QString& path);

}  // namespace jxc::db::detail
