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
    // The start-up set lost from an installed program is the login's to say, with its restore:
    // neither made afresh (the clerk would work on in an empty set) nor the end of the program.
    if (f.name == QLatin1String("jxc.mdb") && startupSetLost()) return {};
    if (db::server()) return prepareOnServer(f, path);
    const db::FileProbe probe = db::probeFile(path);
    if (probe.kind == db::FileProbe::Kind::Folder) return folderInFilesPlaceText(path);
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

// A data file or folder the clerk can do something about, said with what to do: at start-up, which
// then ends, the cause and the advice on lines of their own; at login one sentence, the engine's or
// the system's words (`detail`) in brackets after it.
QString permissionsText(const QString& cause, DataFileUse use, const QString& detail = {})
{
    if (use == DataFileUse::Startup) {
        const QString said = detail.isEmpty() ? cause : cause + QStringLiteral("（%1）").arg(detail);
        return said + QStringLiteral("！\r\n请检查它的权限后再启动本系统。\r\n\r\n系统将退出！");
    }
    const QString text = cause + QStringLiteral("，不能登录，请检查它的权限后再登录，或选择另一个帐套。");
    return detail.isEmpty() ? text : text + QStringLiteral("（%1）").arg(detail);
}

// A disk that may only be read (a write-protected medium, a disk mounted read-only): there is no
// permission to give, the data must go where it can be written or the disk be opened for writing.
QString readOnlyDiskText(const QString& place, DataFileUse use)
{
    const QString cause = place + QStringLiteral(" 所在的磁盘只允许读取");
    if (use == DataFileUse::Startup)
        return cause + QStringLiteral("！\r\n请把本系统安装到可以写入的磁盘上，或请管理员让这个磁盘可以写入后再启动本系统。\r\n\r\n系统将退出！");
    return cause + QStringLiteral("，不能登录，请把帐套放到可以写入的磁盘上，或请管理员让这个磁盘可以写入后再登录，或选择另一个帐套。");
}

}  // namespace

QString dataFolderNotWritableText(const QString& folder, DataFileUse use)
{
    const QString place = QStringLiteral("数据文件夹 %1").arg(QDir::toNativeSeparators(folder));
    if (win::onReadOnlyDisk(folder)) return readOnlyDiskText(place, use);
    return permissionsText(place + QStringLiteral(" 不能写入"), use);
}

QString dataFileReadOnlyText(const QString& file, DataFileUse use)
{
    const QString place = QStringLiteral("数据库文件 %1").arg(QDir::toNativeSeparators(file));
    if (win::onReadOnlyDisk(file)) return readOnlyDiskText(place, use);
    return permissionsText(place + QStringLiteral(" 是只读的，不能去掉只读属性"), use);
}

QString dataFileUnreadableText(const QString& file, const QString& why, DataFileUse use)
{
    return permissionsText(QStringLiteral("数据库文件 %1 不能读取").arg(QDir::toNativeSeparators(file)), use, why);
}

QString folderInFilesPlaceText(const QString& file, DataFileUse use)
{
    const QString cause = QStringLiteral("数据库文件 %1 的位置上是一个文件夹，不是文件").arg(QDir::toNativeSeparators(file));
    if (use == DataFileUse::Startup)
        return cause + QStringLiteral("！\r\n请把这个文件夹移走或改名后再启动本系统。\r\n\r\n系统将退出！");
    return cause + QStringLiteral("，不能登录，请把这个文件夹移走或改名后再登录，或选择另一个帐套。");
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

const QString kRestoreOrChoose = QStringLiteral("请用这个帐套的备份恢复它，或选择另一个帐套。");

// The engine's report of damage in short, for support: its first finding. The engine gives a
// finding per damaged page, twenty and more lines in one.
QString briefReport(const QString& report)
{
    for (QString line : report.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("***"))) continue;  // "*** in database main ***"
        return line.size() > 80 ? line.left(79) + QChar(0x2026) : line;
    }
    return {};
}

SetRefusal damaged(const QString& path, const QString& report)
{
    const QString text =
        QStringLiteral("帐套数据库文件 %1 已损坏，不能登录，").arg(QDir::toNativeSeparators(path)) + kRestoreOrChoose;
    const QString brief = briefReport(report);
    return {brief.isEmpty() ? text : text + QStringLiteral("（%1）").arg(brief), QStringLiteral("帐套数据库已损坏，无法登录！"), true};
}

// The file the list names is not there: deleted or moved away, not damaged.
SetRefusal missing(const QString& path)
{
    return {QStringLiteral("帐套数据库文件 %1 不存在，可能已被删除或移走，不能登录，").arg(QDir::toNativeSeparators(path)) +
                kRestoreOrChoose,
            QStringLiteral("帐套数据库不存在，无法登录！"), true};
}

SetRefusal unreadable(const QString& path, const QString& why)
{
    return {dataFileUnreadableText(path, why, DataFileUse::Login), QStringLiteral("帐套数据库不能读取，无法登录！")};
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
        return missing(path);
    case db::FileProbe::Kind::Folder:
        return {folderInFilesPlaceText(path, DataFileUse::Login), QStringLiteral("帐套数据库文件的位置上是一个文件夹，无法登录！")};
    case db::FileProbe::Kind::Unreadable:
        // Gone between a look and the next is gone.
        return QFileInfo::exists(path) ? unreadable(path, probe.error) : missing(path);
    case db::FileProbe::Kind::Empty:
        return {QStringLiteral("帐套数据库文件 %1 是空的，不是本系统的帐套，不能登录，").arg(QDir::toNativeSeparators(path)) +
                    kRestoreOrChoose,
                QStringLiteral("帐套数据库是空的，无法登录！"), true};
    case db::FileProbe::Kind::NotDatabase:
        // The list names the file where it gives it: it is this program's set, whatever its first
        // page now says (written over, or another database put in its place), and its backups
        // bring it back.
        return damaged(path, probe.error);
    case db::FileProbe::Kind::Database:
        break;
    }
    for (const QString& t : loginTables())
        if (!probe.hasTable(t))
            return damaged(path, probe.tables.isEmpty() ? QStringLiteral("没有帐套的数据表") : QStringLiteral("缺少数据表 %1").arg(t));
    bool notRead = false;
    const QString report = db::quickCheckFile(path, loginTables(), &notRead);
    if (notRead) return QFileInfo::exists(path) ? unreadable(path, report) : missing(path);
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
    if (c.engine() == db::EngineKind::PostgreSQL) {
        // A database emptied on the server (or made by hand and never filled): no set to log in to.
        const QStringList tables = c.tables();
        if (tables.isEmpty())
            return {QStringLiteral("帐套数据库 %1 是空的，没有本系统的数据，不能登录，").arg(c.fileName()) + kRestoreOrChoose,
                    QStringLiteral("帐套数据库是空的，无法登录！"), true};
        for (const QString& t : loginTables())
            if (!tables.contains(t, Qt::CaseInsensitive))
                return {QStringLiteral("数据库 %1 不是本系统的帐套，不能登录，请选择另一个帐套。").arg(c.fileName()),
                        QStringLiteral("不是本系统的帐套，无法登录！")};
    }
    if (db::mayWrite(c, loginTables())) return {};
    const auto& s = db::server();
    const QString who = s ? s->user : QString();
    return {QStringLiteral("不能写入帐套数据库 %1（数据库是只读的，或用户 %2 没有写入的权限），不能登录，"
                           "请数据库管理员给它写入的权限，或选择另一个帐套。")
                .arg(c.fileName(), who),
            QStringLiteral("帐套数据库是只读的，无法登录！")};
}

SetRefusal checkAccountSetWhole(db::Connection& c)
{
    if (c.engine() != db::EngineKind::SQLite) return {};
    bool notRead = false;
    const QString report = db::quickCheckFile(c.fileName(), {}, &notRead);
    if (notRead) return QFileInfo::exists(c.fileName()) ? unreadable(c.fileName(), report) : missing(c.fileName());
    return report.isEmpty() ? SetRefusal{} : damaged(c.fileName(), report);
}

SetRefusal unopenedSet(const db::DbError& e)
{
    // A database the list names that the server does not have: dropped, not damaged.
    if (e.code() == db::kServerDatabaseMissing)
        return {QStringLiteral("帐套数据库 %1 不存在，可能已被删除，不能登录，").arg(e.fileName()) + kRestoreOrChoose,
                QStringLiteral("帐套数据库不存在，无法登录！"), true};
    return {e.message(), QStringLiteral("帐套数据库不能打开，无法登录！")};
}

namespace {

const QString kStartupSet = QStringLiteral("jxc.mdb");
const QString kSetList = QStringLiteral("codeinfo.dll");

// Whether the list of sets on `list` names the start-up set.
bool listNamesStartupSet(db::Connection& list)
{
    return !db::scalarText(list, QStringLiteral("select zt_dbname from jxc_xtzt where zt_dbname=? limit 1"), {kStartupSet})
                .isEmpty();
}

// On a server the start-up set is lost when its database is missing or holds no table while the
// list of sets, there beside it, names it: the list is made after the set at the first start.
bool startupSetLostOnServer()
{
    try {
        db::Connection set;
        set.open(win::dataPath(kStartupSet));
        if (!set.tables().isEmpty()) return false;
    } catch (const db::DbError& e) {
        if (e.code() != db::kServerDatabaseMissing) return false;  // said when the start opens it
    }
    try {
        const QString list = win::dataPath(kSetList);
        if (!db::Connection::databaseExists(list)) return false;
        db::Connection c;
        c.open(list);
        return c.tables().contains(QStringLiteral("jxc_xtzt"), Qt::CaseInsensitive) && listNamesStartupSet(c);
    } catch (const db::DbError&) {
        return false;
    }
}

}  // namespace

bool startupSetLost()
{
    if (db::server()) return startupSetLostOnServer();
    const db::FileProbe probe = db::probeFile(win::dataPath(QStringLiteral("jxc.mdb")));
    // Damaged: our engine's file, whatever the list says.
    if (probe.kind == db::FileProbe::Kind::NotDatabase && probe.damaged) return true;
    const bool notOurs = probe.kind == db::FileProbe::Kind::NotDatabase ||
                         (probe.kind == db::FileProbe::Kind::Database && !probe.hasTable(QStringLiteral("jxc_admin")));
    if (!notOurs && probe.kind != db::FileProbe::Kind::Missing && probe.kind != db::FileProbe::Kind::Empty) return false;
    // Missing, empty, or not a set (its first page written over, another database in its place)
    // where a set list names it: the set was there. A new install has no list; a file of another
    // program found there without one is refused untouched.
    const QString list = win::dataPath(QStringLiteral("codeinfo.dll"));
    if (!db::probeFile(list).hasTable(QStringLiteral("jxc_xtzt"))) return false;
    try {
        db::Connection c;
        c.openFileReadOnly(list);
        return listNamesStartupSet(c);
    } catch (const db::DbError&) {
        return false;
    }
}

QString serverStartupQuestion()
{
    const std::optional<db::ServerConfig>& s = db::server();
    if (!s) return {};
    QStringList made;
    try {
        const bool lost = startupSetLost();
        for (const auto& [file, what] : {std::pair{kStartupSet, QStringLiteral("启动帐套")}, std::pair{kSetList, QStringLiteral("帐套列表")}}) {
            if (file == kStartupSet && lost) continue;
            const QString path = win::dataPath(file);
            bool make = !db::Connection::databaseExists(path);
            if (!make) {
                // One there without tables (a first start cut short) is filled by the start.
                db::Connection c;
                c.open(path);
                make = c.tables().isEmpty();
            }
            if (make) made << QStringLiteral("%1（%2）").arg(s->databaseName(path), what);
        }
    } catch (const db::DbError&) {
        // A server that does not answer now is said by the start itself.
        return {};
    }
    if (made.isEmpty()) return {};
    const QString prefix = s->prefix.isEmpty() ? QStringLiteral("没有前缀") : QStringLiteral("现在是“%1”").arg(s->prefix);
    return QStringLiteral("数据库服务器 %1:%2 上还没有本系统的数据库 %3。\r\n\r\n"
                          "这是本系统第一次用这个服务器吗？按“是”现在在服务器上建立%4；"
                          "按“否”不在服务器上建立任何数据库，系统将退出，请先核对数据库服务器设置文件 %5 中的 host、port 和 "
                          "prefix（数据库名称的前缀，%6）。")
        .arg(s->host)
        .arg(s->port)
        .arg(made.join(QStringLiteral("、")), made.size() > 1 ? QStringLiteral("这些数据库") : QStringLiteral("这个数据库"),
             QDir::toNativeSeparators(win::dataPath(QStringLiteral("server.ini"))), prefix);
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
