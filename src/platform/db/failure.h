#pragma once
// What the clerk is told of an engine's failure, in one place for both engines: a sentence of what
// happened and what to do (a full disk, a failing disk, a file, folder or server that may not be
// written, a damaged set, a server with no room for another session), and for any other failure
// that the command did not go through; the engine's or the system's own words follow in brackets
// for support. The sentences are one table (failure.cpp), which saysFileCause reads too.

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

// SQLite: `code` its (extended) result code, `file` the database file it failed on, `systemError`
// the system's own error the engine reports beside its code (sqlite3_system_errno; 0: none). The
// engine gives a write that found no room on the disk as an I/O error, or as a file it could not
// open, and a refused permission likewise: the system's error says which it was. Where the cause
// lies in the folder (it may not be written, it is on a disk that may only be read, a name in it is
// a folder) the folder is looked at when the sentence is made.
QString fileFailureText(int code, const QString& detail, const QString& file, int systemError = 0);
// What a failure of the SQLite engine on `file` raises: an error of the file itself (it cannot be
// opened, is damaged, is no database) names the file before its sentence, so that the last-resort
// handler knows the start-up set; a set busy with another workstation's command is busyText; any
// other is fileFailureText alone.
QString sqliteFailureMessage(int code, const QString& detail, const QString& file, int systemError = 0);
// An existing file the engine could not open, or a new one it could not make.
QString openFailureText(const QString& file, int code, const QString& detail, int systemError = 0);
QString createFailureText(const QString& file, int code, const QString& detail, int systemError = 0);
// Whether the system's error names a cause fileFailureText has a sentence of its own for (no room,
// no permission, a read-only medium, a folder where a file belongs, too many open files …), so
// that it is told rather than the engine's code alone.
bool systemErrorSaysWhy(int systemError);

// The server: `state` its SQLSTATE, `host` "host:port".
QString serverFailureText(const QByteArray& state, const QString& detail, const QString& host);
// A database the server's user `user` may not create (it lacks CREATEDB): the right named, which
// the administrator grants.
QString serverNoCreateDbText(const QString& host, const QString& user, const QString& database, const QString& detail);
// The code of a server failure with a sentence of its own (kServerDiskFull …), 0 for any other.
int serverFailureCode(const QByteArray& state);

// What a long step says while a command waits on the server `host` ("host:port"): for its
// answer, for a connection to it, for the set's writer lock that another workstation's command
// holds.
QString serverAnswerWaitText(const QString& host);
QString serverConnectWaitText(const QString& host);
QString writerWaitText();
// The server gave no answer within `seconds` and its connection was given up (kServerConnectionLost),
// outside a transaction, inside one (rolled back whole), or at its commit (whether it was saved is
// not known).
enum class SilentDuring { Idle, Transaction, Commit };
QString serverSilentText(const QString& host, int seconds, SilentDuring when);

// The lock file beside the SQLite file `path` that cannot be made, opened or locked, `err` the
// system's error number: no permission, a read-only disk, a full disk, too many open files … are
// each said as such, the system's words in brackets after the sentence. An error of the file
// itself: it names it.
QString lockFileFailureText(const QString& path, int err);

// A database file that is not there; one replaced or removed under an open connection.
QString missingFileText(const QString& path);
QString replacedFileText(const QString& path);

// The sentences of a copy (a backup) that failed: a folder that takes no new file (`detail` the
// engine's words), a copy that did not pass its check, a copy written whole that cannot take the
// name `target`, or that cannot take the place of the file `target` of the same name.
QString copyFolderRefusedText(const QString& folder, const QString& detail);
QString copyCheckFailedText();
QString copyNotMovedText(const QString& target);
QString fileNotReplacedText(const QString& target);
// Where a damaged set is restored from: the set logged in to from 系统维护 → 备份恢复, any other set
// of the list from 帐套管理 (备份恢复 restores only the set logged in to).
enum class DamagedSetRestore { FromBackupWindow, FromSetList };
// A backup of the set `setName` whose copy failed its check because the set's file `file` is
// damaged: no backup was made, the clerk stops working in the set and restores it from the latest
// backup in `backupFolder`, where `where` says, the earlier ones all kept. `detail` follows in
// brackets (the engine's words of the damage when empty).
QString damagedSetNotCopiedText(const QString& setName, const QString& file, const QString& backupFolder,
                                DamagedSetRestore where = DamagedSetRestore::FromBackupWindow, const QString& detail = {});
// A copy that failed its check while the set's file `file` could not be looked at (another user
// holding it, a read that failed): whether the set is damaged is not known, so the clerk is told
// how to find out, not merely to try again. `detail`: why the look failed, in the engine's words.
QString copyCheckNotRunText(const QString& file, const QString& detail);

// The machine has no memory left for the command; `detail` the library's words.
QString outOfMemoryText(const QString& detail = {});
// A command that did not complete for a fault of the program's own (an exception of the standard
// library); `detail` its words (or its type), for support, in the brackets the sentence points the
// clerk to; "未知错误" there when there is nothing to give.
QString notCompletedText(const QString& detail);

// Whether `message` (a DbError's) says why a file failed in a way the clerk can do something about:
// any sentence of the table above (no room, a failing disk, no permission, a read-only file or
// disk, a damaged set, a lock file, a file missing, replaced, a copy …), with anything in its
// places. A file that merely cannot be read as a database, and a failure of no known cause, say
// none.
bool saysFileCause(const QString& message);
// Whether `message` says that a set's file is damaged (a damaged page met, or a backup that found
// it so), for a caller that offers the restore there and then.
bool saysSetDamaged(const QString& message);

}  // namespace jxc::db
