#include "core/copyset.h"

#include "core/backup.h"
#include "core/serverconfig.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/win/programdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jxc {

namespace {

bool isUri(const QString& s)
{
    return s.startsWith(QLatin1String("postgresql://")) || s.startsWith(QLatin1String("postgres://"));
}

// The data layer maps names to the server that is set; a copy names its own two ends, so the
// setting is swapped for the duration of one open and put back however it ends.
class ServerScope {
public:
    explicit ServerScope(const std::optional<db::ServerConfig>& s) : saved_(db::server()) { db::setServer(s); }
    ~ServerScope() { db::setServer(saved_); }
    ServerScope(const ServerScope&) = delete;
    ServerScope& operator=(const ServerScope&) = delete;

private:
    std::optional<db::ServerConfig> saved_;
};

// What each end maps to, so that a set is never copied onto itself.
QString identity(const SetLocation& at)
{
    if (at.file) return QFileInfo(at.name).absoluteFilePath();
    if (at.server) return QStringLiteral("%1:%2/%3").arg(at.server->host).arg(at.server->port).arg(at.server->databaseName(at.name));
    return at.name;
}

// Opens the source, which must exist.
void openSource(db::Connection& c, const SetLocation& at)
{
    if (at.file) {
        if (!QFileInfo::exists(at.name)) throw db::DbError(QStringLiteral("找不到账套文件 %1").arg(at.name), at.name);
        c.openFile(at.name);
        return;
    }
    ServerScope scope(at.server);
    c.open(at.name);
}

// Opens the target, making it when it is missing; `created` says whether this did.
void openTarget(db::Connection& c, const SetLocation& at, bool* created)
{
    ServerScope scope(at.file ? std::nullopt : at.server);
    *created = !db::Connection::databaseExists(at.name);
    if (*created) db::Connection::createDatabase(at.name);
    if (at.file) c.openFile(at.name);
    else c.open(at.name);
}

// See CopySetReport::backupNote. Run once the copy is in place and checked: the copy stays
// whatever happens here, and the clerk is told where the backups go.
QString settleBackupFolder(db::Connection& target, const SetLocation& to)
{
    QString folder;
    try {
        if (!target.tables().contains(QStringLiteral("jxc_backup"), Qt::CaseInsensitive)) return {};
        folder = db::scalarText(target, QStringLiteral("select back_path from jxc_backup order by id limit 1")).trimmed();
    } catch (const db::DbError&) {
        return {};
    }
    // No folder (backups switched off, or no settings yet: the first exit backup stores the
    // factory ones of the workstation it runs on).
    if (folder.isEmpty()) return {};
    const QString shown = QDir::toNativeSeparators(folder);
    if (to.file)
        return QStringLiteral("帐套的备份路径仍是 %1：在另一台电脑上使用这个帐套时，请登录后在“系统维护 → 备份恢复”中改为那台电脑上的文件夹。")
            .arg(shown);
    const QString factory = defaultBackupFolder();
    if (QDir::cleanPath(folder) == QDir::cleanPath(factory)) return {};
    const QString shownFactory = QDir::toNativeSeparators(factory);
    try {
        db::Transaction t(target);
        target.exec(QStringLiteral("update jxc_backup set back_path=? where coalesce(back_path,'')<>''"), {factory});
        t.commit();
    } catch (const db::DbError& e) {
        return QStringLiteral("帐套的备份路径仍是 %1（复制前那台电脑上的文件夹），没能改为本工作站的 %2：%3。"
                              "请登录后在“系统维护 → 备份恢复”中改为工作站上的文件夹，否则各工作站的备份都放到这个路径。")
            .arg(shown, shownFactory, e.message());
    }
    return QStringLiteral("帐套的备份路径原来是 %1（复制前那台电脑上的文件夹），已改为本工作站程序目录中的 %2；"
                          "要放到别处，请登录后在“系统维护 → 备份恢复”中修改。")
        .arg(shown, shownFactory);
}

void removeFile(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal", "-holds"}) QFile::remove(path + QLatin1String(suffix));
}

}  // namespace

QString SetLocation::display() const
{
    if (file) return name;
    if (server) return QStringLiteral("%1:%2/%3").arg(server->host).arg(server->port).arg(server->databaseName(name));
    // A URI without its password.
    QString shown = name;
    const qsizetype at = shown.indexOf(QLatin1Char('@'));
    const qsizetype colon = shown.indexOf(QLatin1Char(':'), shown.indexOf(QLatin1String("//")) + 2);
    if (at > 0 && colon > 0 && colon < at) shown.remove(colon, at - colon);
    return shown;
}

std::optional<SetLocation> parseSetLocation(const QString& arg, QString* error)
{
    const QString a = arg.trimmed();
    if (a.isEmpty()) {
        if (error) *error = QStringLiteral("未指定账套");
        return std::nullopt;
    }
    SetLocation at;
    if (isUri(a)) {
        at.name = a;
        at.file = false;
        return at;
    }
    if (a.startsWith(QLatin1String("server:"))) {
        const QString set = a.mid(7).trimmed();
        if (set.isEmpty() || set.contains(QLatin1Char('/')) || set.contains(QLatin1Char('\\'))) {
            if (error) *error = QStringLiteral("服务器上的账套名无效：%1（例如 server:jxc_001）").arg(a);
            return std::nullopt;
        }
        db::ServerConfig s;
        if (!readServerConfig(win::dataPath(QStringLiteral("server.ini")), &s, error)) return std::nullopt;
        at.name = set;
        at.server = s;
        at.file = false;
        return at;
    }
    at.name = a;
    return at;
}

QByteArray wholeDatabaseSum(db::Connection& c)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // One moment's state: writers wait until every table is read.
    db::Transaction snapshot(c);
    for (const auto& [table, sum] : db::databaseSums(c))
        h.addData(table.toUtf8() + ' ' + QByteArray::number(sum.rows) + ' ' + sum.hash + '\n');
    snapshot.commit();
    return h.result().toHex();
}

CopySetReport copyAccountSet(const SetLocation& from, const SetLocation& to)
{
    CopySetReport r;
    if (identity(from) == identity(to)) {
        r.message = QStringLiteral("源账套和目标账套是同一个（%1），未复制").arg(from.display());
        return r;
    }
    db::Connection source, target;
    bool created = false;
    try {
        openSource(source, from);
    } catch (const db::DbError& e) {
        r.message = QStringLiteral("无法打开源账套 %1：%2").arg(from.display(), e.message());
        return r;
    }
    try {
        openTarget(target, to, &created);
    } catch (const db::DbError& e) {
        r.message = QStringLiteral("无法打开目标账套 %1：%2").arg(to.display(), e.message());
        return r;
    }

    const db::CopyResult copy = db::copyDatabase(source, target);
    r.tables = copy.tables;
    r.rows = copy.rows;
    if (copy.ok) {
        try {
            r.sourceSum = wholeDatabaseSum(source);
            r.targetSum = wholeDatabaseSum(target);
        } catch (const db::DbError& e) {
            r.message = QStringLiteral("复制后无法读取校验和：%1").arg(e.message());
            return r;
        }
        r.ok = r.sourceSum == r.targetSum;
        r.message = r.ok ? copy.message : QStringLiteral("复制后两边的校验和不一致");
        if (r.ok) r.backupNote = settleBackupFolder(target, to);
        return r;
    }
    r.message = copy.message;
    if (created && to.file) {
        // Nothing of a failed copy stays: not even the empty file made for it.
        target.close();
        removeFile(to.name);
    }
    return r;
}

}  // namespace jxc
