#include "admin/dataclearing.h"

#include "admin/accountsets.h"
#include "admin/backupsettings.h"
#include "core/backup.h"
#include "core/createtable.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/windowregistry.h"
#include "platform/db/dberror.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"

namespace jxc::admin {

namespace {

// Where the set's latest backup lies: the folder of its backup settings, or, where they cannot be
// read from the set, the program folder that its copies before a clearing go to.
QString setBackupFolder()
{
    try {
        if (const QString path = readBackupSettings().path; !path.trimmed().isEmpty()) return path.trimmed();
    } catch (const db::DbError&) {
    }
    return win::programDir();
}

}  // namespace

QString clearingRefusal()
{
    // The clearing is the data-clearing window's function, whichever window runs it (the
    // first-use guide is open to everyone through the help hub).
    if (const QString refusal = windowRefusal(QStringLiteral("TF_Sjql")); !refusal.isEmpty()) return refusal;
    return setInUseElsewhere(currentDb(), kClearAction, false);
}

cmd::Outcome clearData(ClearLevel level, const QString& question, const cmd::Answers& answers)
{
    if (const QString refusal = clearingRefusal(); !refusal.isEmpty()) return cmd::Outcome::refused(refusal);
    if (auto q = answers.ask(question)) return *q;
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    // A workstation that logged in while the question was open.
    if (const QString held = setInUseElsewhere(c, kClearAction, false); !held.isEmpty())
        return cmd::Outcome::refused(held);
    switch (level) {
        case ClearLevel::WipeAll: createAllTables(c); break;
        case ClearLevel::KeepGoods: resetBusinessData(c); break;
        case ClearLevel::KeepMasterData: resetBusinessTables(c); break;
    }
    tx.commit();
    return cmd::Outcome::done(kClearDone);
}

cmd::Outcome copyBeforeClearing(const QString& tag, const QString& doneText)
{
    const QString target = win::programPath(backupFileName(ztName + tag, fmt::now()));
    if (QString why; !backupSet(currentDb(), ztName, target, setBackupFolder(), &why))
        return cmd::Outcome::refused(backupFailedText(target, why));
    return cmd::Outcome::done(doneText + target);
}

}  // namespace jxc::admin
