#pragma once
// Account sets: the list jxc_xtzt on the list database (data/codeinfo.dll), each row naming the
// database of one set (data/<zt_dbname>, a database on the server when the program runs on one).
// Adding creates the set's database with every table and its factory rows before the row is
// listed; deleting removes the row and the database. The built-in set, the default set and the
// set in use are never deleted. Each command is one transaction on the list database.

#include "core/backup.h"
#include "platform/app/command.h"

#include <QString>

#include <optional>

namespace jxc::admin {

inline const QString kBuiltinSetSn = QStringLiteral("100001");
inline const QString kSetNameRequired = QStringLiteral("帐套名称必须填写！");
inline const QString kDefaultSetNotDeleted = QStringLiteral("默认帐套不能删除！");
inline const QString kBuiltinSetNotDeleted = QStringLiteral("系统内置帐套不能删除！");
inline const QString kSetInUseNotDeleted = QStringLiteral("该帐套为当前正在使用帐套，不能删除！");
inline const QString kSetInUseNotRestored =
    QStringLiteral("该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！");
inline const QString kSetDeleteQuestion =
    QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\r\n\r\n确定要删除所选的帐套信息吗？");
inline const QString kBackupPathRequired = QStringLiteral("备份路径必须填写！");
inline const QString kRestorePathRequired = QStringLiteral("恢复路径必须填写！");
inline const QString kBackupDone = QStringLiteral("备份完成！");
inline const QString kRestoreComplete = jxc::kRestoreDone;
// "备份失败！" / "恢复失败！" and the file's name on the next line; the reason follows (a restore's
// names the file in its place when it names it itself).
using jxc::backupFailedText;
using jxc::restoreFailedText;
using jxc::restoreDoneText;

struct AccountSet {
    qint64 id = 0;
    QString sn;
    QString name;
    QString note;
    QString dbName;
    bool isDefault = false;
};

// The set of the list row with the id; nullopt when it is gone.
std::optional<AccountSet> readAccountSet(qint64 id);

// Adds a set named `name` (trimmed, required) with the next code and the database
// "jxc_<code>.mdb" made afresh. Done carries the new code.
cmd::Outcome addAccountSet(const QString& name, const QString& note);
// Renames the set and rewrites its note; ticking `isDefault` takes the mark from every other set.
// Afterwards some set is the default (setDefaultZT). Nothing when the row is gone.
cmd::Outcome modifyAccountSet(qint64 id, const QString& name, const QString& note, bool isDefault);
// Refused, in this order: the default set, the built-in set, the set in use, a set another
// workstation is in (setInUseElsewhere, looked at again inside the command, and the removal
// itself refuses one that came in since); then the question. Afterwards some set is the default.
cmd::Outcome deleteAccountSet(qint64 id, const cmd::Answers& answers);
// Makes the built-in set the default when no set is.
void setDefaultZT();

// A checked copy of the set's database into `folder` as <name><yy_MM_dd_HH_mm_ss>.DAT. Refused:
// an empty folder ("备份路径必须填写！"), a folder that does not exist, a failed copy, and a set
// whose file is empty, no database or without a set's tables, said as damaged (brokenSetFile). A
// set not logged in to is only read (its file stays byte for byte as it was), and its damage is
// told to be restored from here. Done carries "备份完成！"; `path` gets the file written or
// attempted.
cmd::Outcome backupAccountSet(qint64 id, const QString& folder, QString* path = nullptr);
// Replaces the set's database by the backup `file` (which must be a sound copy of an account set),
// also where the set's file is missing, empty or damaged (restoreSetFile). The set in use is
// refused here: it is restored from the backup window, where its settings are reloaded; so is a
// set another workstation is logged in to (restoreSetFrom). Done carries restoreDoneText:
// "恢复完成！", why the set's file could not be compacted when it could not, and where the damaged
// file was kept.
cmd::Outcome restoreAccountSet(qint64 id, const QString& file);

}  // namespace jxc::admin
