#include "platform/db/fileprobe.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace jxc::db {

FileProbe probeFile(const QString& path)
{
    FileProbe probe;
    const QFileInfo info(path);
    if (!info.exists()) return probe;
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
    probe.kind = FileProbe::Kind::NotDatabase;
    if (f.read(16) != QByteArray("SQLite format 3\0", 16)) {
        probe.error = QStringLiteral("file is not a database");
        return probe;
    }
    f.close();

    // Without a write-ahead log beside it the file holds everything committed, and is read as an
    // unchanging file: no lock, no shared-memory file. With one, the engine must read the log too,
    // through the shared-memory file that already lies beside it.
    QString uri = QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded()) + QStringLiteral("?mode=ro");
    if (!QFileInfo::exists(path + QStringLiteral("-wal"))) uri += QStringLiteral("&immutable=1");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "select name from sqlite_master where type='table'", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                probe.tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
    }
    if (rc == SQLITE_OK) {
        probe.kind = FileProbe::Kind::Database;
    } else {
        probe.error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        probe.tables.clear();
    }
    sqlite3_close(db);
    return probe;
}

}  // namespace jxc::db
