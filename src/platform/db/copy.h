#pragma once
// Moving a whole database from one engine to the other (a file onto the server, a server database
// into a file), table by table: each table with its columns, types, indexes, rows and last id.

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace jxc::db {

struct TableSum {
    qint64 rows = 0;
    // Of every row (in id order; a table without an id: its rows sorted), each value rendered by
    // its column's schema type, so a table and its copy on the other engine hash alike.
    QByteArray hash;
    bool operator==(const TableSum&) const = default;
};
using DatabaseSums = std::map<QString, TableSum>;  // by table name in lower case

// Row count and checksum of every table. It reads with quiet statements and opens no transaction
// (so that a statement hook sees none of it): a caller that needs one moment's state while others
// write holds a transaction around it. A number reads the same
// whether the engine keeps it as an integer or a real (3 and 3.0 alike); a text is its UTF-8
// bytes; NULL differs from '' and from 0. Columns named in `ignoredColumns` (any case) are left out.
DatabaseSums databaseSums(Connection& c, const QStringList& ignoredColumns = {});

// A table as both engines describe it alike: its columns in order, its indexes other than the key
// (sorted by name; the column list as "a,b"), and the last id handed out (0: none, or no id).
// Names in lower case.
struct TableShape {
    std::vector<std::pair<QString, ColumnType>> columns;
    std::vector<std::pair<QString, QString>> indexes;
    qint64 lastId = 0;
    bool operator==(const TableShape&) const = default;
};
TableShape tableShape(Connection& c, const QString& table);

// What the progress window says while a backup is restored, and in the stretches of it that count
// nothing but their seconds: the backup checked, the old tables dropped, the transaction written,
// the file compacted.
inline const QString kRestoringText = QStringLiteral("正在恢复数据…");
inline const QString kCheckingText = QStringLiteral("正在检查恢复文件…");
inline const QString kClearingText = QStringLiteral("正在清除原有数据…");
inline const QString kWritingText = QStringLiteral("正在写入数据库…");
inline const QString kCompactingText = QStringLiteral("正在压缩数据库文件…");

struct CopyResult {
    bool ok = false;
    QString message;  // why it failed, or what was copied
    int tables = 0;
    qint64 rows = 0;
};

// Copies every table of `from` into `to`, in one transaction on `to`, names quoted (a foreign
// file's odd table names stay names) and indexes on expressions left out, and compares the row count
// and checksum of every table on both sides before it commits. A target that holds any row is
// refused and left as it is; on any failure nothing of the copy stays in the target. `from` is
// read inside one transaction of its own, so its writers wait and the copy is one moment's state.
CopyResult copyDatabase(Connection& from, Connection& to);

// The checks of restoreFrom before it replaces anything: `target` open and outside a transaction,
// `source` an SQLite file that opens, passes the consistency check, holds every table of
// `requiredTables` and is not the target itself. Throws DbError saying why, in words for the user.
// The source is only read (Connection::openFileReadOnly), here and by restoreFrom: it stays as it
// was, whether it is taken or refused.
void checkRestoreSource(Connection& target, const QString& source, const QStringList& requiredTables);

// Replaces the whole database of `target` by the one in the SQLite file `source` (a copy
// Connection::backupTo wrote). The file must open, pass the consistency check, hold every table of
// `requiredTables` and not be the target itself; only then is the target replaced, by a checked
// copy in one transaction of `target` (its tables dropped, then the copy into the emptied
// database), so that on any failure it stays exactly as it was. Not inside a transaction of
// `target`. Throws DbError saying why nothing was replaced.
// `inside` runs first thing inside that transaction, to look again at what the caller checked
// before; what it throws ends the restore with nothing replaced.
// On a file, what the transaction wrote is copied back into the file itself before it returns,
// and the file is compacted (compactRestoredFile). Returns "" when all went so, or what the clerk
// is told beside the restore's success when the file could not be compacted: the restored data
// stands either way.
// A file that fails its check (damaged pages, which no table-by-table drop gets through) is kept
// first under keepDamagedFile's name, which `kept` gets, and then written over whole
// (Connection::replaceWholeFrom), `inside` run under its writer's turn; a file that cannot be kept
// is not replaced.
[[nodiscard]] QString restoreFrom(Connection& target, const QString& source, const QStringList& requiredTables,
                                  const std::function<void()>& inside = {}, QString* kept = nullptr);

// Whether the SQLite file `path` fails the engine's check of the whole file, looked at read only;
// a file that could not be read at all (gone, held past the wait) is not said to be damaged.
bool fileDamaged(const QString& path);
// A copy of the damaged set file `path` (and of the log beside it, with the work the file does not
// yet hold) kept beside it as "<file>.已损坏_<yyyyMMdd_HHmmss>", so that work entered after the
// last backup can still be looked for once the set is restored. Returns its name; throws DbError
// saying why it could not be kept (a full disk, a folder that takes no file), leaving no part of it.
QString keepDamagedFile(const QString& path);
// What a restore's success adds when the damaged file was kept as `kept`.
QString damagedFileKeptText(const QString& kept);

// Gives back to the disk the pages a file set no longer uses (the old set's, after a restore
// over a larger one), so that the file and every later backup of it are the size of what it
// holds: when more than a tenth of its pages are free, the file is rewritten (VACUUM), the
// rewrite copied back into it and the log beside it emptied. Outside a transaction; nothing on a
// server. Throws nothing of what fails in it: the data stays as it was, and the return says, for
// the clerk, why the file is not compacted ("" when it is, or needed nothing).
QString compactRestoredFile(Connection& target);

// Removes a database: the file with the journal and lock files beside it, or the server database
// the file name maps to. A missing one is no error. Refused (DbError with kDatabaseInUse) while
// another connection is in it: on a file one that holds a key (a login) or is writing, on a
// server any session at all.
void dropDatabase(const QString& name);

// What kept a backup's copy from being made, beside the clerk's sentence, for a caller that says
// more than the data layer knows.
struct CopyFault {
    // The copy failed its check, and the set it was taken from fails the same check (looked at
    // read only): no copy of it can pass, and `why` says the set is damaged, not to try again.
    bool setDamaged = false;
    // The system's error of a write into the copy's folder that failed (ENOSPC for a full disk,
    // EROFS, EACCES …); 0 when the copy failed for another cause.
    int writeError = 0;
};

// Connection::backupTo, saying in `why` why a copy was not made, for the clerk (a full disk names
// the folder the copy was written into), and in `fault` what kind of failure it was. Only an
// SQLite file is ever found damaged. The copy carries `setMark` in its file header (the engine's
// user version, which no table holds): which set it was made from, read back by copySetMark; 0
// says none, as in a copy made before marks were written.
bool backupWithReason(Connection& source, const QString& target, QString* why, CopyFault* fault = nullptr,
                      qint32 setMark = 0);
// The mark a copy carries (see backupWithReason), read without writing anything; 0 when it carries
// none or cannot be read.
qint32 copySetMark(const QString& file);
// Test hook: the room a backup's copy finds on the disk it is written to, in pages of the copy
// (0: the disk's own); a copy that needs more fails as on a full disk.
void setBackupRoom(int pages);
// Test hook: called with the name of a file's backup copy once it is written and before it is
// checked, so that a test can spoil a copy of a sound set. Empty = none.
void setBeforeCopyCheck(std::function<void(const QString& copy)> hook);

// The backup of a database that is not an SQLite file: a copy into a new SQLite file `target`
// (replacing it once the copy is complete and checked), in at most `roomPages` pages when that is
// above 0. See Connection::backupTo.
bool copyToNewFile(Connection& source, const QString& target, int roomPages = 0, QString* why = nullptr,
                   qint32 setMark = 0);

}  // namespace jxc::db
