#pragma once
// Database backups: a consistent copy of the live account set taken and checked by the data layer,
// named <account set name><yy_MM_dd_HH_mm_ss>.DAT, before anything is pruned; pruning deletes only
// files that carry that stamp and are older than the days kept.

#include "platform/db/failure.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace jxc {

namespace db {
class Connection;
}

// "默认帐套" at 2024-03-05 10:22:07 -> "默认帐套24_03_05_10_22_07.DAT". Separators, ':', control
// characters and ".." of the name become "_", so the name stays a plain file name.
QString backupFileName(const QString& setName, const QDateTime& when);
// Whether a file name ends in the backup stamp "NN_NN_NN_NN_NN_NN.DAT" (any case of the extension).
bool isBackupFileName(const QString& fileName);
// Whether a folder lies in a build or installer-staging tree ("zzinstall", "release", "debug" in any
// case), where no factory settings are written and no first copy is made.
bool isBuildFolder(const QString& folder);

struct BackupResult {
    bool done = false;  // a verified copy is in place
    QString path;       // its full name (also set when it failed)
    QString message;    // why it failed, for the clerk
    bool setDamaged = false;  // it failed because the set itself is damaged
    // A copy was due and was not made (no folder stored, or a build folder: none was due).
    bool failed() const { return !done && !path.isEmpty(); }
};

inline const QString kBackupFailed = QStringLiteral("备份失败！");
// "备份失败！" (or `head`), the file's name on the next line, then why on the next.
QString backupFailedText(const QString& file, const QString& why = {}, const QString& head = kBackupFailed);

// The checked copy of the account set `setName` (its database `source`) into the file `target`,
// as db::backupWithReason makes it, `why` saying why it was not made. The copy carries the code
// the set list gives the set (setMarkOf). A set found damaged on the way, or holding none of a
// set's tables, is said as such: its name and file, that no backup was made, and to restore it
// from the latest backup in `backupFolder`, the folder its backups go to, from where `where`
// says. A caller prunes nothing after a false return.
bool backupSet(db::Connection& source, const QString& setName, const QString& target, const QString& backupFolder,
               QString* why, bool* setDamaged = nullptr,
               db::DamagedSetRestore where = db::DamagedSetRestore::FromBackupWindow);

// Why the file `setPath` that the set list names cannot be an account set, looked at read only:
// empty, not a database, damaged so that its tables cannot be read, or without a set's tables
// (the words go in the brackets of the damage sentence). nullopt for a file that may be one (its
// pages are checked by the copy), one that is missing or cannot be read, and on a server.
std::optional<QString> brokenSetFile(const QString& setPath);

// The code (zt_sn) the set list gives the set whose database is `setPath` (a file under data/, or
// a connection's name on the server); "" when the list names no such set or cannot be read.
QString listedSetCode(const QString& setPath);
// The mark a backup of the set of list code `code` carries: the code as a number; 0 when it is none.
qint32 setMarkOf(const QString& code);
// When the backup `file` carries the mark of another set than the one whose database is `setPath`
// (named `setName`): the question to ask before a restore would put that set's data in its place,
// naming both sets. "" when the file carries no mark (a backup made before marks were written),
// the set's code cannot be told, or the marks agree.
QString otherSetBackupQuestion(const QString& file, const QString& setPath, const QString& setName);
// The filter of a file window that opens on the backups of the set `setName`: its own stamped
// backups first, then every backup file, then every file.
QString setBackupsFilter(const QString& setName);

// One backup of the current account set: factory backup settings when jxc_backup has no row yet
// (not in a build folder), then a verified copy into back_path, then deleteBackupFiles. An empty
// back_path or a failed copy makes no copy and prunes nothing. Database errors propagate.
BackupResult backupDatabase(const QString& setName);

struct RestoreResult {
    bool done = false;
    QString message;  // why nothing was restored (empty when done)
    // Restored, but the set's file could not be compacted: why, for the clerk (empty when it was,
    // and on a server).
    QString note;
    // Where the damaged file the restore replaced was kept (empty when the set was sound or had none).
    QString kept;
};

inline const QString kRestoreDone = QStringLiteral("恢复完成！");
// "恢复完成！", then on lines of their own `note` (the file not compacted) and where the damaged
// file was kept, as far as there is any.
QString restoreDoneText(const QString& note, const QString& kept = {});
// "恢复失败！" and the file's name on the next line; the reason follows (naming the file in its
// place when it names it itself).
QString restoreFailedText(const QString& file, const QString& why);

// Replaces the database of `target` by the backup file `file`, brought to this version's tables
// first in a copy of its own. Refused, with `target` and the file untouched, when the file is not a
// sound copy of an account set (no jxc_xtcs or jxc_admin) or is the target itself, when its schema
// key is later than this version's (a newer program wrote it), and when even after the upgrade it
// lacks a table or column of this version; so is any failure during the copy; so is a set that
// another workstation is logged in to or writing in (setInUseElsewhere, before and again inside
// the restore's transaction), this connection's own login left out. Throws DbError saying why in
// words for the user. A file set is compacted afterwards (db::compactRestoredFile): returns why it
// could not be, the restore standing all the same, or "".
// A damaged set file is kept beside it first and replaced whole (db::restoreFrom): `kept` gets
// the name it was kept under.
[[nodiscard]] QString restoreSetFrom(db::Connection& target, const QString& file, QString* kept = nullptr);

// How many restores this program has made, of any set: what was found of a set before one (its
// damage) may no longer hold after it.
int restoresMade();

// restoreSetFrom on the current account set; once replaced, the settings cache is read again.
RestoreResult restoreDatabase(const QString& file);

// restoreSetFrom on the set whose database is `setPath` (a file under data/, or the server database
// it maps to), opened for the restore: also a set whose file is missing, empty or too damaged to
// open, which is made afresh and filled from the backup, the damaged file kept beside it. A restore
// refused leaves the set's file as it was (a missing one missing).
RestoreResult restoreSetFile(const QString& setPath, const QString& file);

// The folder the set's backups go to: back_path of its settings (`c` its connection, or `setPath`
// looked at read only), or the factory folder when it has none or its settings cannot be read (a
// set missing or damaged). Ends in "/".
QString backupFolderOf(db::Connection& c);
QString backupFolderOfSet(const QString& setPath);

// The newest of the set `setName`'s stamped backups in `folder` that is a sound copy of an account
// set (looked at read only), with the time its name is stamped with; nullopt when there is none.
struct FoundBackup {
    QString file;
    QDateTime time;
};
std::optional<FoundBackup> latestSoundBackup(const QString& folder, const QString& setName);

// The two automatic backups, named as their switches in the backup window name them.
inline const QString kExitBackup = QStringLiteral("系统退出时自动备份");
inline const QString kTimedBackup = QStringLiteral("自动备份");

// One automatic backup (backupDatabase) that nobody watches: when it fails, the copy not made or a
// database error on the way, the operation log gets "<name>失败：<why>" and the clerk's text is
// returned, backupFailedText under "<name>失败！", which is what the backup window says of the same
// failure. "" when the copy was made or none was due. Throws nothing of the database's: a log row
// that cannot be written either (the same full disk) leaves only the text.
// `setDamaged`, when given, is set when the copy failed because the set itself is damaged.
QString automaticBackup(const QString& setName, const QString& name, bool* setDamaged = nullptr);

// Deletes the stamped backup files of `folder` whose modification time lies more than back_days
// days before the start of today; back_days 0 or empty keeps all. Returns the number deleted.
int deleteBackupFiles(const QString& folder);

// The folder of the factory settings: the program folder + "数据备份/".
QString defaultBackupFolder();

// The backup settings of a set that has none stored yet: what the exit backup writes on its first
// run, and so what the backup windows show until a clerk stores settings of his own. Nothing in a
// build folder, where the exit backup writes no settings and makes no copy.
struct FactoryBackupSettings {
    bool autoBackup = false;
    int hours = 12;
    int days = 15;
    QString folder;  // defaultBackupFolder()
    bool onExit = true;
};
std::optional<FactoryBackupSettings> factoryBackupSettings();

}  // namespace jxc

namespace jxc {
// Whether the account set has backup settings (a row in jxc_backup).
bool hasBackupSettings();
}  // namespace jxc
