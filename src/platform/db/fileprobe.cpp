/*
 * Answers questions about a database file through short-lived SQLite handles opened and closed
 * within each call, so no state is kept between calls. The probe goes from cheap file checks to
 * the header and then the table list, stopping at the first step that settles the kind. The probe
 * and the quick check share the read-only open and carry one result code through prepare and step
 * to the end, where it decides between damage and a file that could not be read. The write checks
 * open for writing instead, or ask the server by query.
 */
#include "platform/db/fileprobe.h"

#include "platform/db/connection.h"
#include "platform/db/sqliteengine.h"
#include "platform/db/statement.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace jxc::db {

namespace {

// The handle can be non-null even when `*rc` is an error: the caller reads its message from it and
// must close it either way.
sqlite3* openReadOnly(const QString& path, int* rc)
{
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(detail::readOnlyUri(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Another workstation holds the file a moment while its last connection closes or a
    // checkpoint runs: that is waited for as any of the program's own reads waits, not said as a
    // file that cannot be read.
    if (db) sqlite3_busy_timeout(db, detail::kBusyWaitMs);
    return db;
}

QString errorOf(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }

}  // namespace

FileProbe probeFile(const QString& path)
{
    FileProbe probe;
    const QFileInfo info(path);
    if (!info.exists()) return probe;
    if (info.isDir()) {
        probe.kind = FileProbe::Kind::Folder;
        return probe;
    }
    // This comes before the header check, which would call a file of zero bytes NotDatabase.
    if (info.size() == 0) {
        probe.kind = FileProbe::Kind::Empty;
        return probe;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        probe.kind = FileProbe::Kind::Unreadable;
        probe.error = f.errorString();
        return probe;
    }
    // The kind stays NotDatabase unless the table list is read to its end (Database) or the engine
    // fails for a reason other than the content (Unreadable).
    probe.kind = FileProbe::Kind::NotDatabase;
    // The length 16 counts the closing NUL; a shorter file gives fewer bytes and so never matches.
    if (f.read(16) != QByteArray("SQLite format 3\0", 16)) {
        probe.error = QStringLiteral("file is not a database");
        return probe;
    }
    f.close();

    int rc = SQLITE_OK;
    sqlite3* db = openReadOnly(path, &rc);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "select name from sqlite_master where type='table'", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                probe.tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            // Only a scan that ran to its end becomes SQLITE_OK; an error partway stays in `rc`,
            // and the names gathered so far are dropped below.
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
    }
    if (rc == SQLITE_OK) {
        probe.kind = FileProbe::Kind::Database;
    } else {
        probe.error = errorOf(db);
        probe.tables.clear();
        // Our engine's header over pages that cannot be read is damage; a file the engine cannot
        // open or read (gone meanwhile, permissions, a failing disk) is not.
        probe.damaged = (rc & 0xff) == SQLITE_CORRUPT;
        // The low byte is the primary code: SQLITE_CORRUPT_INDEX, 779, gives 779 & 0xff = 11,
        // SQLITE_CORRUPT.
        if ((rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB) probe.kind = FileProbe::Kind::Unreadable;
    }
    sqlite3_close(db);
    return probe;
}

QString quickCheckFile(const QString& path, const QStringList& tables, bool* unreadable)
{
    int rc = SQLITE_OK;
    sqlite3* db = openReadOnly(path, &rc);
    QStringList report;
    // A table's check covers its indexes; the whole file's also the free pages and the pages no
    // table owns.
    const QStringList targets = tables.isEmpty() ? QStringList{QString()} : tables;
    for (const QString& table : targets) {
        if (rc != SQLITE_OK) break;
        sqlite3_stmt* st = nullptr;
        // A quote inside a name is doubled, so a"b is passed as "a""b".
        const QByteArray sql = table.isEmpty() ? QByteArray("PRAGMA quick_check(20)")
                                               : "PRAGMA quick_check(\"" + table.toUtf8().replace('"', "\"\"") + "\")";
        rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                // Five lines at most are kept over all targets together, but stepping goes on, so
                // a later engine error is still met and added after them.
                if (line != QLatin1String("ok") && report.size() < 5) report << line;
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
    }
    if (rc != SQLITE_OK) report << errorOf(db);
    if (unreadable) *unreadable = rc != SQLITE_OK && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB;
    sqlite3_close(db);
    return report.join(QLatin1Char('\n'));
}

bool databaseFileWritable(const QString& path)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new file.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const bool writable = rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 0;
    sqlite3_close(db);
    return writable;
}

bool mayWrite(Connection& c, const QStringList& tables)
{
    if (c.engine() == EngineKind::SQLite) return databaseFileWritable(c.fileName());
    QString sql = QStringLiteral("select 1 where current_setting('transaction_read_only')='off'");
    for (int i = 0; i < tables.size(); ++i)
        sql += QStringLiteral(" and has_table_privilege(lower(?),'INSERT') and has_table_privilege(lower(?),'UPDATE')");
    // Each table adds two placeholders, so two tables take binds 1 to 4 in list order.
    Statement st(c, sql);
    int n = 0;
    for (const QString& t : tables) {
        st.bind(++n, t);
        st.bind(++n, t);
    }
    return st.next();
}

}  // namespace jxc::db
