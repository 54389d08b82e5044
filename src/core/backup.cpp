#include "core/backup.h"

#include "core/dbo.h"
#include "platform/db/connection.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace jxc {

namespace {

// Owns a second connection to a file for the copy and its check.
class RawDb {
public:
    RawDb(const QString& path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) close();
    }
    ~RawDb() { close(); }
    sqlite3* get() const { return db_; }
    void close()
    {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    // First column of the first row as text; empty on any error.
    QString scalar(const char* sql) const
    {
        QString out;
        sqlite3_stmt* st = nullptr;
        if (db_ && sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            if (const unsigned char* t = sqlite3_column_text(st, 0)) out = QString::fromUtf8(reinterpret_cast<const char*>(t));
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

QString sourceScalar(db::Connection& c, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(st, 0)) out = QString::fromUtf8(reinterpret_cast<const char*>(t));
    }
    sqlite3_finalize(st);
    return out;
}

const char* const kSchemaCount = "select count(*) from sqlite_master";

}  // namespace

QString backupFileName(const QString& setName, const QDateTime& when)
{
    return setName + when.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

bool isBackupFileName(const QString& fileName)
{
    static const QRegularExpression re(QStringLiteral("\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.dat$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

bool isBuildFolder(const QString& folder)
{
    const QString f = folder.toLower();
    return f.contains(QStringLiteral("zzinstall")) || f.contains(QStringLiteral("release")) ||
           f.contains(QStringLiteral("debug"));
}

QString defaultBackupFolder() { return win::programPath(QStringLiteral("数据备份")) + QLatin1Char('/'); }

bool copyDatabaseTo(db::Connection& source, const QString& target)
{
    // Inside an open transaction of this connection the copy would hold work that may still be
    // rolled back (a timer can tick while a command waits in a box): no copy then.
    if (!source.isOpen() || target.isEmpty() || source.transactionDepth() > 0) return false;
    const QString tmp = target + QStringLiteral(".part");
    QFile::remove(tmp);
    bool ok = false;
    {
        RawDb dest(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (dest.get()) {
            sqlite3_backup* b = sqlite3_backup_init(dest.get(), "main", source.handle(), "main");
            if (b) {
                // One step copies every page under one read transaction of the source: a
                // consistent snapshot even while other connections write.
                const int rc = sqlite3_backup_step(b, -1);
                ok = sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE;
            }
            // A single file that opens on its own, without a write-ahead log beside it.
            if (ok) ok = dest.scalar("pragma journal_mode=delete").compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0;
        }
    }
    if (ok) {
        RawDb check(tmp, SQLITE_OPEN_READONLY);
        ok = check.get() && check.scalar("pragma quick_check") == QStringLiteral("ok") &&
             check.scalar(kSchemaCount) == sourceScalar(source, kSchemaCount);
    }
    if (ok) {
        QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::WriteGroup);
        // Replaces an earlier copy of the same second only now that the new one is good.
        if (QFileInfo::exists(target) && !QFile::remove(target)) ok = false;
        if (ok) ok = QFile::rename(tmp, target);
    }
    if (!ok) QFile::remove(tmp);
    return ok;
}

bool hasBackupSettings() { return getSqlValue(QStringLiteral("select count(*) from jxc_backup")).toInt() > 0; }

BackupResult backupDatabase(const QString& setName)
{
    BackupResult r;
    if (!hasBackupSettings()) {
        // Factory settings only for a database that never had any: settings a user stored (both
        // flags off included) are never replaced.
        const QString folder = defaultBackupFolder();
        if (isBuildFolder(folder)) return r;
        win::forceDirectories(folder);
        db::Transaction t(currentDb());
        execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) "
                               "values (?,?,?,?,?)"),
                {0, 12, 15, folder, -1});
        t.commit();
    }
    QString folder = getSqlValue(QStringLiteral("select back_path from jxc_backup order by id limit 1"));
    if (folder.isEmpty()) return r;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    r.path = folder + backupFileName(setName, fmt::now());
    r.done = copyDatabaseTo(currentDb(), r.path);
    // Old copies are pruned only once a new one is safely there.
    if (r.done) deleteBackupFiles(folder);
    return r;
}

int deleteBackupFiles(const QString& folder)
{
    const int days = getSqlValue(QStringLiteral("select back_days from jxc_backup order by id limit 1")).toInt();
    if (days <= 0) return 0;
    const QDateTime midnight(fmt::today(), QTime(0, 0));
    QDir dir(folder);
    int deleted = 0;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files)) {
        if (!isBackupFileName(fi.fileName())) continue;
        const double ageDays = fi.lastModified().msecsTo(midnight) / 86400000.0;
        if (ageDays > days && QFile::remove(fi.absoluteFilePath())) ++deleted;
    }
    return deleted;
}

}  // namespace jxc
