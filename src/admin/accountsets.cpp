#include "admin/accountsets.h"

#include "core/backup.h"
#include "core/createtable.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/textsafe.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"

#include <QDir>

namespace jxc::admin {

namespace {

// The list database, opened for the command when no window holds it open.
class ListScope {
public:
    ListScope()
    {
        if (!list().isOpen()) {
            connectZtDatabase();
            opened_ = true;
        }
    }
    ~ListScope()
    {
        if (opened_) closeZtDatabase();
    }
    static db::Connection& list() { return F_DataModule->ADOConnZT; }

private:
    bool opened_ = false;
};

std::optional<AccountSet> readRow(qint64 id)
{
    db::Statement st(ListScope::list(), QStringLiteral("select id,zt_sn,zt_name,zt_note,zt_dbname,zt_default from jxc_xtzt where id=?"));
    st.bindAll({id});
    if (!st.next()) return std::nullopt;
    AccountSet s;
    s.id = st.integer(0);
    s.sn = st.text(1);
    s.name = st.text(2);
    s.note = st.text(3);
    s.dbName = st.text(4);
    s.isDefault = st.integer(5) != 0;
    return s;
}

bool inUse(const AccountSet& s) { return s.dbName.compare(ztDbName, Qt::CaseInsensitive) == 0; }

const QString kDelete = QStringLiteral("删除");

// Who else works in the set, as its removal must know it (see setInUseElsewhere); "" also when its
// database does not open: a broken set may go, and the removal itself refuses one in use.
QString heldElsewhere(const AccountSet& s)
{
    if (s.dbName.isEmpty()) return {};
    try {
        db::Connection set;
        set.open(win::dataPath(s.dbName));
        return setInUseElsewhere(set, kDelete, true);
    } catch (const db::DbError&) {
        return {};
    }
}

QString folderWithSlash(QString folder)
{
    folder = folder.trimmed();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

std::optional<AccountSet> readAccountSet(qint64 id)
{
    ListScope scope;
    return readRow(id);
}

cmd::Outcome addAccountSet(const QString& name, const QString& note)
{
    const QString n = safeSqlText(name.trimmed()), t = safeSqlText(note.trimmed());
    if (n.isEmpty()) return cmd::Outcome::refused(kSetNameRequired);
    ListScope scope;
    db::Connection& list = ListScope::list();
    const QString sn = getNextZtSn(QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn"));
    const QString file = QStringLiteral("jxc_") + sn + QStringLiteral(".mdb");
    const QString path = win::dataPath(file);

    // A database under the new code that no row names is what an add left when it failed
    // midway: it goes, and the set is made afresh.
    if (db::Connection::databaseExists(path)) db::dropDatabase(path);
    db::Connection::createDatabase(path);
    try {
        {
            db::Connection set;
            set.open(path);
            createAllTables(set);
        }
        db::Transaction tx(list);
        // Another workstation may have taken the code meanwhile.
        if (!db::scalarText(list, QStringLiteral("select zt_sn from jxc_xtzt where zt_sn=?"), {sn}).isEmpty())
            throw db::DbError(QStringLiteral("帐套编号 %1 已被占用，请重试").arg(sn));
        list.exec(QStringLiteral("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd) "
                                 "values (?,?,0,0,?,?,'')"),
                  {sn, n, t, file});
        tx.commit();
    } catch (...) {
        try {
            db::dropDatabase(path);
        } catch (const db::DbError&) {
        }
        throw;
    }
    return cmd::Outcome::done(sn);
}

cmd::Outcome modifyAccountSet(qint64 id, const QString& name, const QString& note, bool isDefault)
{
    const QString n = safeSqlText(name.trimmed()), t = safeSqlText(note.trimmed());
    if (n.isEmpty()) return cmd::Outcome::refused(kSetNameRequired);
    ListScope scope;
    db::Connection& list = ListScope::list();
    db::Transaction tx(list);
    if (list.exec(QStringLiteral("update jxc_xtzt set zt_name=?,zt_note=?,zt_default=? where id=?"),
                  {n, t, isDefault, id}) == 0)
        return cmd::Outcome::nothing();
    if (isDefault) list.exec(QStringLiteral("update jxc_xtzt set zt_default=0 where id<>?"), {id});
    tx.commit();
    setDefaultZT();
    return cmd::Outcome::done();
}

void setDefaultZT()
{
    ListScope scope;
    db::Connection& list = ListScope::list();
    db::Transaction tx(list);
    if (db::scalarText(list, QStringLiteral("select zt_sn from jxc_xtzt where zt_default<>0 limit 1")).isEmpty())
        list.exec(QStringLiteral("update jxc_xtzt set zt_default=? where zt_sn=?"), {true, kBuiltinSetSn});
    tx.commit();
}

cmd::Outcome deleteAccountSet(qint64 id, const cmd::Answers& answers)
{
    ListScope scope;
    db::Connection& list = ListScope::list();
    const auto refusal = [](const AccountSet& s) -> std::optional<cmd::Outcome> {
        if (s.isDefault) return cmd::Outcome::refused(kDefaultSetNotDeleted);
        if (s.sn == kBuiltinSetSn) return cmd::Outcome::refused(kBuiltinSetNotDeleted);
        if (inUse(s)) return cmd::Outcome::refused(kSetInUseNotDeleted);
        if (const QString held = heldElsewhere(s); !held.isEmpty()) return cmd::Outcome::refused(held);
        return std::nullopt;
    };
    {
        const auto s = readRow(id);
        if (!s) return cmd::Outcome::nothing();
        if (auto r = refusal(*s)) return *r;
    }
    if (auto q = answers.ask(kSetDeleteQuestion)) return *q;

    db::Transaction tx(list);
    const auto s = readRow(id);
    if (!s) return cmd::Outcome::nothing();
    if (auto r = refusal(*s)) return *r;
    list.exec(QStringLiteral("delete from jxc_xtzt where id=?"), {id});
    // The database goes before the row is committed away: when it cannot go (another workstation
    // came in since the look above), the set stays listed.
    try {
        if (!s->dbName.isEmpty()) db::dropDatabase(win::dataPath(s->dbName));
    } catch (const db::DbError& e) {
        if (e.code() != db::kDatabaseInUse) throw;
        return cmd::Outcome::refused(setInUseText({}, kDelete));
    }
    tx.commit();
    setDefaultZT();
    return cmd::Outcome::done();
}

cmd::Outcome backupAccountSet(qint64 id, const QString& folder, QString* path)
{
    if (folder.trimmed().isEmpty()) return cmd::Outcome::refused(kBackupPathRequired);
    const auto s = readAccountSet(id);
    if (!s) return cmd::Outcome::nothing();
    const QString dir = folderWithSlash(folder);
    const QString target = dir + backupFileName(s->name, fmt::now());
    if (path) *path = target;
    if (!QDir(dir).exists())
        return cmd::Outcome::refused(backupFailedText(target, QStringLiteral("文件夹 %1 不存在。").arg(QDir::toNativeSeparators(QDir::cleanPath(dir)))));
    bool ok = false;
    QString why;
    // A damaged set is told to be restored from where its own backups are, not from the folder
    // chosen for this one copy.
    if (inUse(*s)) {
        ok = backupSet(currentDb(), s->name, target, backupFolderOf(currentDb()), &why);
    } else {
        // 备份恢复 restores only the set logged in to; this one is restored from here.
        const auto where = db::DamagedSetRestore::FromSetList;
        const QString setPath = win::dataPath(s->dbName);
        // An empty or broken file is said before anything opens it: opened for writing, an empty
        // one would be given a database header and no longer be known as the set it was.
        if (const std::optional<QString> broken = brokenSetFile(setPath))
            return cmd::Outcome::refused(
                backupFailedText(target, db::damagedSetNotCopiedText(s->name, setPath, backupFolderOfSet(setPath), where, *broken)));
        db::Connection set;
        if (db::server()) set.open(setPath);
        else set.openFileReadOnly(setPath);
        ok = backupSet(set, s->name, target, backupFolderOf(set), &why, nullptr, where);
    }
    return ok ? cmd::Outcome::done(kBackupDone) : cmd::Outcome::refused(backupFailedText(target, why));
}

cmd::Outcome restoreAccountSet(qint64 id, const QString& file)
{
    const auto s = readAccountSet(id);
    if (!s) return cmd::Outcome::nothing();
    if (inUse(*s)) return cmd::Outcome::refused(kSetInUseNotRestored);
    if (file.trimmed().isEmpty()) return cmd::Outcome::refused(kRestorePathRequired);
    // A set whose file is missing, empty or damaged is restored too: that is what its backups are for.
    const RestoreResult r = restoreSetFile(win::dataPath(s->dbName), file.trimmed());
    if (!r.done) return cmd::Outcome::refused(restoreFailedText(file.trimmed(), r.message));
    return cmd::Outcome::done(restoreDoneText(r.note, r.kept));
}

}  // namespace jxc::admin
