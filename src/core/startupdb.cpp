#include "core/startupdb.h"

#include "core/createtable.h"
#include "core/datamodule.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/fileprobe.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/win/programdir.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace jxc {

namespace {

// The table that marks a file as ours, and how an empty database of the kind is filled.
struct StartupFile {
    QString name;
    QString markTable;
    std::function<void(db::Connection&)> fill;
};

bool folderWritable(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.writable-XXXXXX"));
    return probe.open();
}

// Clears the read-only mark of the file and of the journal and lock files beside it (one left
// read-only would block every later connection, or every writer). False when the file stays
// read-only.
bool makeWritable(const QString& path)
{
    for (const QString& p : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-holds")}) {
        if (win::isReadOnly(p)) win::clearReadOnly(p);
    }
    return !QFileInfo::exists(path) || (!win::isReadOnly(path) && QFileInfo(path).isWritable());
}

// On a server there is no file to look into: a database missing is created, one without tables
// filled, and one that holds tables but not ours refused.
QString prepareOnServer(const StartupFile& f, const QString& path)
{
    try {
        if (!db::Connection::databaseExists(path)) db::Connection::createDatabase(path);
        db::Connection c;
        c.open(path);
        const QStringList tables = c.tables();
        if (tables.isEmpty()) f.fill(c);
        else if (!tables.contains(f.markTable, Qt::CaseInsensitive)) return kBadDatabaseText;
        return {};
    } catch (const db::DbError& e) {
        return e.message() + QStringLiteral("\r\n\r\n系统将退出！");
    }
}

QString prepare(const StartupFile& f)
{
    const QString path = win::dataPath(f.name);
    if (db::server()) return prepareOnServer(f, path);
    const db::FileProbe probe = db::probeFile(path);
    if (probe.kind == db::FileProbe::Kind::Unreadable) return dataFileUnreadableText(path, probe.error);
    if (probe.kind == db::FileProbe::Kind::NotDatabase) return kBadDatabaseText;
    if (probe.kind == db::FileProbe::Kind::Database && !probe.tables.isEmpty() && !probe.hasTable(f.markTable))
        return kBadDatabaseText;
    if (!makeWritable(path)) return dataFileReadOnlyText(path);
    try {
        if (probe.kind == db::FileProbe::Kind::Missing) db::Connection::createDatabase(path);
        if (probe.kind == db::FileProbe::Kind::Database && !probe.tables.isEmpty()) return {};
        db::Connection c;
        c.open(path);
        f.fill(c);
        return {};
    } catch (const db::DbError& e) {
        return e.message() + QStringLiteral("\r\n\r\n系统将退出！");
    }
}

}  // namespace

namespace {

// What the clerk is told to do about a file's permissions.
QString permissionsAdvice(DataFileUse use)
{
    return use == DataFileUse::Startup ? QStringLiteral("请检查它的权限后再启动本系统。\r\n\r\n系统将退出！")
                                       : QStringLiteral("请检查它的权限后再登录，或选择另一个帐套。");
}

}  // namespace

QString dataFolderNotWritableText(const QString& folder, DataFileUse use)
{
    return QStringLiteral("数据文件夹 %1 不能写入！\r\n").arg(QDir::toNativeSeparators(folder)) + permissionsAdvice(use);
}

QString dataFileReadOnlyText(const QString& file, DataFileUse use)
{
    return QStringLiteral("数据库文件 %1 是只读的，不能去掉只读属性！\r\n").arg(QDir::toNativeSeparators(file)) +
           permissionsAdvice(use);
}

QString dataFileUnreadableText(const QString& file, const QString& why, DataFileUse use)
{
    return QStringLiteral("数据库文件 %1 不能读取：%2\r\n").arg(QDir::toNativeSeparators(file), why) + permissionsAdvice(use);
}

namespace {

// The tables a login writes into (the operator's password when it is stored anew, the upgrade's
// key, the log row): a file without them is not an account set, and they are checked page by
// page before a login. The rest of a large set is not read at each login.
const QStringList& loginTables()
{
    static const QStringList t{QStringLiteral("jxc_admin"), QStringLiteral("jxc_xtcs"), QStringLiteral("jxc_log")};
    return t;
}

SetRefusal notASet(const QString& path)
{
    return {QStringLiteral("数据库文件 %1 不是本系统的帐套，不能登录！\r\n请选择另一个帐套。").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("不是本系统的帐套，无法登录！")};
}

SetRefusal damaged(const QString& path, const QString& report)
{
    return {QStringLiteral("帐套数据库文件 %1 已损坏，不能登录！\r\n请用这个帐套的备份恢复它，或选择另一个帐套。\r\n\r\n%2")
                .arg(QDir::toNativeSeparators(path), report),
            QStringLiteral("帐套数据库已损坏，无法登录！")};
}

}  // namespace

std::vector<ListedSet> readSetList(db::Connection& list)
{
    std::vector<ListedSet> sets;
    // A default set is stored as -1, so it sorts before the others.
    db::Statement st(list, QStringLiteral("select id,zt_sn,zt_name,zt_dbname from jxc_xtzt where zt_forbid=0 "
                                          "order by zt_default,zt_sn"));
    while (st.next()) sets.push_back({st.integer(0), st.text(1), st.text(2), st.text(3)});
    return sets;
}

SetRefusal checkSetStillListed(db::Connection& list, const ListedSet& chosen)
{
    db::Statement st(list, QStringLiteral("select zt_sn,zt_name,zt_dbname,zt_forbid from jxc_xtzt where id=?"));
    st.bind(1, chosen.id);
    const QString reread = QStringLiteral("帐套列表已重新读取，请重新选择帐套。");
    if (!st.next())
        return {QStringLiteral("帐套“%1”已被删除，不能登录，").arg(chosen.name) + reread,
                QStringLiteral("帐套已被删除，无法登录！")};
    if (st.text(0) == chosen.sn && st.text(1) == chosen.name && st.text(2) == chosen.file && st.integer(3) == 0) return {};
    return {QStringLiteral("帐套“%1”已被修改，不能按原来的选择登录，").arg(chosen.name) + reread,
            QStringLiteral("帐套已被修改，无法登录！")};
}

SetRefusal checkAccountSet(const QString& file)
{
    if (db::server()) return {};
    const QString path = win::dataPath(file);
    const db::FileProbe probe = db::probeFile(path);
    switch (probe.kind) {
    case db::FileProbe::Kind::Missing:
        return {};
    case db::FileProbe::Kind::Unreadable:
        return {dataFileUnreadableText(path, probe.error, DataFileUse::Login), QStringLiteral("帐套数据库不能读取，无法登录！")};
    case db::FileProbe::Kind::Empty:
        return {QStringLiteral("帐套数据库文件 %1 是空的，不是本系统的帐套，不能登录！\r\n请用这个帐套的备份恢复它，或选择另一个帐套。")
                    .arg(QDir::toNativeSeparators(path)),
                QStringLiteral("帐套数据库是空的，无法登录！")};
    case db::FileProbe::Kind::NotDatabase:
        // Our engine's header over pages that cannot be read is a damaged set.
        return probe.error == QLatin1String("file is not a database") ? notASet(path) : damaged(path, probe.error);
    case db::FileProbe::Kind::Database:
        break;
    }
    for (const QString& t : loginTables())
        if (!probe.hasTable(t)) return notASet(path);
    const QString report = db::quickCheckFile(path, loginTables());
    if (!report.isEmpty()) return damaged(path, report);
    if (!makeWritable(path) || !db::databaseFileWritable(path))
        return {dataFileReadOnlyText(path, DataFileUse::Login), QStringLiteral("帐套数据库是只读的，无法登录！")};
    // The journal and the lock file are made beside the set.
    const QString folder = QFileInfo(path).absolutePath();
    if (!folderWritable(folder))
        return {dataFolderNotWritableText(folder, DataFileUse::Login), QStringLiteral("帐套所在的文件夹不能写入，无法登录！")};
    return {};
}

SetRefusal checkAccountSetWritable(db::Connection& c)
{
    if (db::mayWrite(c, loginTables())) return {};
    const auto& s = db::server();
    const QString who = s ? s->user : QString();
    return {QStringLiteral("不能写入帐套数据库 %1（数据库是只读的，或用户 %2 没有写入的权限），不能登录！\r\n"
                           "请数据库管理员给它写入的权限，或选择另一个帐套。")
                .arg(c.fileName(), who),
            QStringLiteral("帐套数据库是只读的，无法登录！")};
}

SetRefusal checkAccountSetWhole(db::Connection& c)
{
    if (c.engine() != db::EngineKind::SQLite) return {};
    const QString report = db::quickCheckFile(c.fileName());
    return report.isEmpty() ? SetRefusal{} : damaged(c.fileName(), report);
}

QString prepareStartupDatabases()
{
    const QString folder = win::programPath(QStringLiteral("data"));
    if (!win::forceDirectories(folder) || !folderWritable(folder)) return dataFolderNotWritableText(folder);
    const StartupFile files[] = {
        {QStringLiteral("jxc.mdb"), QStringLiteral("jxc_admin"), [](db::Connection& c) { createAllTables(c); }},
        {QStringLiteral("codeinfo.dll"), QStringLiteral("jxc_xtzt"), [](db::Connection& c) { createAccountSetList(c); }},
    };
    for (const StartupFile& f : files) {
        const QString problem = prepare(f);
        if (!problem.isEmpty()) return problem;
    }
    return {};
}

}  // namespace jxc
