/*
 * Turns a damaged or missing account set into a question and, on a yes, a restore.
 * offerRestoreOfDamagedSet takes an error message, checks that it concerns the connected set and
 * calls offerSetRestore, which looks for the newest sound backup, asks with the text of
 * setRestoreQuestion, lets a file be chosen where needed, checks whose backup it is and restores.
 * A refusal at one of these questions returns before the restore begins.
 */
#include "core/forms/setrestore.h"

#include "core/appstate.h"
#include "core/backup.h"
#include "core/datamodule.h"
#include "core/forms/mainform.h"
#include "core/loginstate.h"
#include "core/dbo.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/win/programdir.h"

#include <QDir>
#include <QFileInfo>

namespace jxc {

// The text names the buttons, so the caller's box must match it: with a latest backup 是, 否 and 取消;
// without one only 是 and 否, where 否 means no restore instead of another file.
QString setRestoreQuestion(const QString& fault, const QString& setName, const QString& folder, const QString& latest,
                           const QString& latestTime, const QString& damagedFile)
{
    const QString where = QDir::toNativeSeparators(QDir::cleanPath(folder));
    QString text = fault + QStringLiteral("\r\n\r\n现在就用备份恢复帐套“%1”吗？恢复后帐套回到备份时的样子，备份时间以后录入的业务需要重新录入").arg(setName);
    text += damagedFile.isEmpty() ? QStringLiteral("。") : QStringLiteral("；已损坏的数据文件会另存一份，不会删除。");
    if (!latest.isEmpty())
        return text + QStringLiteral("\r\n备份文件夹 %1 中最近的备份是 %2（%3 备份）。\r\n"
                                     "按“是”用这个备份恢复，按“否”另选一个备份文件恢复，按“取消”不恢复。")
                          .arg(where, QFileInfo(latest).fileName(), latestTime);
    text += QStringLiteral("\r\n备份文件夹 %1 中没有找到这个帐套的备份").arg(where);
    if (!damagedFile.isEmpty())
        text += QStringLiteral("；已损坏的数据文件 %1 保留在原处，没有删除").arg(QDir::toNativeSeparators(damagedFile));
    return text + QStringLiteral("。\r\n按“是”另选一个备份文件恢复，按“否”不恢复。");
}

bool offerSetRestore(const QString& setName, const QString& setPath, const QString& fault, bool current)
{
    const QString folder = current ? backupFolderOf(currentDb()) : backupFolderOfSet(setPath);
    const std::optional<FoundBackup> latest = latestSoundBackup(folder, setName);
    // A missing file has size 0 and counts, like an empty one, as nothing to keep; with a server
    // no set file is mentioned at all.
    const bool fileThere = !db::server() && QFileInfo(setPath).size() > 0;
    const QString question =
        setRestoreQuestion(fault, setName, folder, latest ? latest->file : QString(),
                           latest ? latest->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(),
                           fileThere ? setPath : QString());
    QString file;
    bool choose = false;
    if (latest) {
        const ui::Answer a = ui::askYesNoCancel(question);
        if (a == ui::Answer::Cancel) return false;
        if (a == ui::Answer::Yes) file = latest->file;
        else choose = true;
    } else {
        if (!ui::askYesNo(question)) return false;
        choose = true;
    }
    if (choose) {
        file = ui::dialogs().openFileName(QStringLiteral("选择恢复文件"), setBackupsFilter(setName), folder);
        if (file.isEmpty()) return false;
    }
    // Asked for the backup found in the folder as well as for a chosen one, before the restore
    // starts.
    if (!otherSetBackupAccepted(file, setPath, setName)) return false;
    const RestoreResult r = current ? restoreDatabase(file) : restoreSetFile(setPath, file);
    if (!r.done) {
        ui::showInfo(restoreFailedText(file, r.message));
        return false;
    }
    ui::showInfo(restoreDoneText(r.note, r.kept) + QStringLiteral("\r\n请登录恢复后的帐套“%1”。").arg(setName));
    // What the windows open over the main window show was read from the set as it was.
    if (current) ui::Form::closeOverReplacedData();
    return true;
}

bool offerRestoreOfDamagedSet(const QString& message)
{
    // startProgram installs the handler before it creates the data module, so an error can arrive
    // while there is none.
    if (!F_DataModule || !db::saysSetDamaged(message)) return false;
    db::Connection& c = currentDb();
    if (!c.isOpen() || c.engine() != db::EngineKind::SQLite) return false;
    const QString file = c.fileName();
    // The message has to name this very file, with either kind of slash; damage of another
    // database is left to the handler.
    if (!message.contains(QDir::toNativeSeparators(file)) && !message.contains(file)) return false;
    // As the handler has it: the start-up set named ends the program.
    const bool ends = message.contains(QLatin1String("jxc.mdb"), Qt::CaseInsensitive);
    // ztName fits only when ztDbName leads to the connected file; otherwise the account-set list
    // is asked for the name.
    const QString name = !ztDbName.isEmpty() && win::dataPath(ztDbName) == file ? ztName : listedSetName(file);
    const QString fault = ends ? message + QStringLiteral("\r\n\r\n不恢复时，系统将退出！") : message;
    if (offerSetRestore(name, file, fault, true)) {
        // The windows read the set again from a new login; the login in force stays when it is
        // cancelled, now on the restored set.
        if (F_MainForm && F_MainForm->isVisible()) F_MainForm->btn_LoginClick();
        return true;
    }
    // True after a refusal too: the box has already said the message, and false would make the
    // handler say it again.
    if (ends) requestProgramEnd(1);
    return true;
}

bool otherSetBackupAccepted(const QString& file, const QString& setPath, const QString& setName)
{
    const QString question = otherSetBackupQuestion(file, setPath, setName);
    return question.isEmpty() || ui::askNoByDefault(question);
}

QString listedSetName(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    // offerRestoreOfDamagedSet calls this while an error is being reported: a list that cannot be
    // opened or read gives the file's name, not a second database error.
    try {
        db::Connection list;
        list.open(win::dataPath(QStringLiteral("codeinfo.dll")));
        const QString listed = db::scalarText(list, QStringLiteral("select zt_name from jxc_xtzt where zt_dbname=?"), {name});
        if (!listed.isEmpty()) return listed;
    } catch (const db::DbError&) {
    }
    return name;
}

}  // namespace jxc
