#pragma once
// What the clerk is told of an engine's failure, in one place for both engines: a sentence of what
// happened and what to do (a full disk, a failing disk, a file or server that may not be written, a
// server with no room for another session), and for any other failure that the command did not go
// through; the engine's own words follow in brackets for support. None names the database file,
// which only the errors of the file itself do (see DbError).

#include <QByteArray>
#include <QString>

namespace jxc::db {

// The DbError codes of the server's failures that serverFailureText has a sentence of its own
// for, after those of ServerErrorCode.
enum ServerFailureCode : int {
    kServerTooManyConnections = 100007,  // as many sessions as the server allows are open
    kServerDiskFull = 100008,
    kServerIoError = 100009,
    kServerReadOnly = 100010,  // the server, or its user, may not write
};

// SQLite: `code` its (extended) result code, `folder` where the database file lies, `systemError`
// the system's own error the engine reports beside its code (sqlite3_system_errno; 0: none). The
// engine gives a write that found no room on the disk as an I/O error, or as a file it could not
// open, and a refused permission likewise: the system's error says which it was.
QString fileFailureText(int code, const QString& detail, const QString& folder, int systemError = 0);
// Whether the system's error names a cause fileFailureText has a sentence of its own for (no room,
// no permission, a read-only medium), so that it is told rather than the engine's code alone.
bool systemErrorSaysWhy(int systemError);
// The server: `state` its SQLSTATE, `host` "host:port".
QString serverFailureText(const QByteArray& state, const QString& detail, const QString& host);
// The code of a server failure with a sentence of its own (kServerDiskFull …), 0 for any other.
int serverFailureCode(const QByteArray& state);

// The lock file beside the SQLite file `path` that cannot be made, opened or locked, `err` the
// system's error number: no permission, a read-only disk and a full disk are each said as such,
// the system's words in brackets after the sentence. An error of the file itself: it names it.
QString lockFileFailureText(const QString& path, int err);

// Whether `message` (a DbError's) says why a file failed in a way the clerk can do something about:
// no room, a failing disk, no permission, a read-only file, a lock file beside it refused, a file
// deleted or replaced while open. A file that merely cannot be read as a database says none.
bool saysFileCause(const QString& message);

// A copy written whole that cannot take the place of the file `target` of the same name.
QString fileNotReplacedText(const QString& target);

}  // namespace jxc::db
