#include "core/startupdb.h"

#include "core/createtable.h"
#include "core/datamodule.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/fileprobe.h"
#include "platform/db/query.h"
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

QString dataFolderNotWritableText(const QString& folder)
{
    return QStringLiteral("数据文件夹 %1 不能写入！\r\n请检查它的权限后再启动本系统。\r\n\r\n系统将退出！")
        .arg(QDir::toNativeSeparators(folder));
}

QString dataFileReadOnlyText(const QString& file)
{
    return QStringLiteral("数据库文件 %1 是只读的，不能去掉只读属性！\r\n请检查它的权限后再启动本系统。\r\n\r\n系统将退出！")
        .arg(QDir::toNativeSeparators(file));
}

QString dataFileUnreadableText(const QString& file, const QString& why)
{
    return QStringLiteral("数据库文件 %1 不能读取：%2\r\n请检查它的权限后再启动本系统。\r\n\r\n系统将退出！")
        .arg(QDir::toNativeSeparators(file), why);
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
