#include "platform/db/copy.h"

#include "platform/app/progress.h"

#include "platform/db/dberror.h"
#include "platform/db/engine.h"
#include "platform/db/failure.h"
#include "platform/db/fileprobe.h"
#include "platform/db/pgengine.h"
#include "platform/db/sqliteengine.h"
#include "platform/db/statement.h"
#include "platform/db/tablesql.h"
#include "platform/win/filewrite.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace jxc::db {

namespace {

using Columns = std::vector<std::pair<QString, ColumnType>>;

// A name read from a database, as an identifier in the statements the copy builds: quoted, so a
// foreign file's table "x; drop table y" is one name and nothing else, and in lower case, the form
// the server gives an unquoted name (SQLite ignores the case of names).
QString ident(const QString& name) { return QLatin1Char('"') + name.toLower().replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// The columns of an index as the engine lists them ("a, b", the server's possibly quoted), each
// as an identifier; empty when one is an expression, which has no name to rebuild it by.
QString indexColumns(const QString& listed)
{
    QStringList out;
    for (QString c : listed.split(QLatin1Char(','))) {
        c = c.trimmed();
        // "g_sn DESC": the order goes along as it is.
        QString order;
        for (const QLatin1String word : {QLatin1String(" asc"), QLatin1String(" desc")})
            if (c.endsWith(word, Qt::CaseInsensitive)) {
                order = word;
                c = c.chopped(word.size()).trimmed();
            }
        if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
            c = c.mid(1, c.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        if (c.isEmpty() || c.contains(QLatin1Char('('))) return {};
        out << ident(c) + order;
    }
    return out.join(QLatin1Char(','));
}

QString idColumn(const Columns& cols)
{
    for (const auto& c : cols)
        if (c.second == ColumnType::Id) return c.first;
    return {};
}

bool hasId(const Columns& cols) { return !idColumn(cols).isEmpty(); }

QString selectAll(const QString& table, const Columns& cols)
{
    QStringList names;
    for (const auto& c : cols) names << ident(c.first);
    const QString id = idColumn(cols);
    return QStringLiteral("select %1 from %2%3")
        .arg(names.join(QLatin1Char(',')), ident(table), id.isEmpty() ? QString() : QStringLiteral(" order by ") + ident(id));
}

// One row as bytes both engines give alike: each value by its column's schema type.
QByteArray renderRow(const Statement& st, const Columns& cols, const std::vector<bool>& skip)
{
    QByteArray row;
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        if (skip[static_cast<size_t>(i)]) continue;
        if (st.isNull(i)) {
            row += "\x01N";
        } else if (cols[static_cast<size_t>(i)].second == ColumnType::Text) {
            int size = 0;
            const char* t = st.utf8(i, &size);
            row += "\x01T";
            row += QByteArrayView(t, size);
        } else {
            row += "\x01" "D";
            row += QByteArray::number(st.real(i), 'g', 17);
        }
    }
    row += "\x02";
    return row;
}

// `counted`, when given, advances by each row read.
TableSum tableSum(Connection& c, const QString& table, const Columns& cols, const QStringList& ignored = {},
                  progress::Step* counted = nullptr)
{
    std::vector<bool> skip;
    for (const auto& col : cols) skip.push_back(ignored.contains(col.first, Qt::CaseInsensitive));
    TableSum sum;
    QCryptographicHash h(QCryptographicHash::Sha1);
    Statement st(c, selectAll(table, cols), Statement::Quiet);
    if (hasId(cols)) {
        while (st.next()) {
            ++sum.rows;
            h.addData(renderRow(st, cols, skip));
            if (counted) counted->advance();
        }
    } else {
        // No key to order by, and the engines order equal-but-for-case texts differently: the
        // rendered rows are sorted here instead.
        std::vector<QByteArray> rows;
        while (st.next()) {
            rows.push_back(renderRow(st, cols, skip));
            if (counted) counted->advance();
        }
        std::sort(rows.begin(), rows.end());
        sum.rows = static_cast<qint64>(rows.size());
        for (const QByteArray& r : rows) h.addData(r);
    }
    sum.hash = h.result();
    return sum;
}

}  // namespace

DatabaseSums databaseSums(Connection& c, const QStringList& ignoredColumns)
{
    DatabaseSums out;
    for (const QString& t : c.tables()) out[t.toLower()] = tableSum(c, t, c.engine_->columns(t), ignoredColumns);
    return out;
}

TableShape tableShape(Connection& c, const QString& table)
{
    c.requireOpen();
    TableShape shape;
    for (auto [name, type] : c.engine_->columns(table)) shape.columns.emplace_back(name.toLower(), type);
    for (auto [name, columns] : c.engine_->indexes(table))
        shape.indexes.emplace_back(name.toLower(), columns.toLower().remove(QLatin1Char(' ')).remove(QLatin1Char('"')));
    std::sort(shape.indexes.begin(), shape.indexes.end());
    if (hasId(shape.columns)) shape.lastId = c.engine_->lastId(table);
    return shape;
}

CopyResult copyDatabase(Connection& from, Connection& to)
{
    CopyResult r;
    try {
        Transaction target(to);
        for (const QString& t : to.tables()) {
            Statement st(to, QStringLiteral("select count(*) from %1").arg(ident(t)), Statement::Quiet);
            if (st.next() && st.integer(0) > 0) {
                r.message = QStringLiteral("目标数据库 %1 已有数据（表 %2），未复制").arg(to.fileName(), t);
                return r;
            }
        }
        Transaction source(from);
        const QStringList tables = from.tables();
        std::vector<std::pair<QString, Columns>> done;
        std::optional<progress::Step> copied(std::in_place, QString(), QStringLiteral("已复制 %1 行"));
        for (const QString& t : tables) {
            const Columns cols = from.engine_->columns(t);
            if (cols.empty()) continue;
            if (to.tableExists(t)) to.exec(QStringLiteral("drop table %1").arg(ident(t)));
            QStringList decls, names, marks;
            for (const auto& [name, type] : cols) {
                decls << ident(name) + QLatin1Char(' ') + to.columnDecl(type);
                names << ident(name);
                marks << QStringLiteral("?");
            }
            to.exec(createTableSql(to, ident(t), decls));
            // An index speeds reads and changes no result: one on an expression, which the other
            // engine may not read alike, is left out.
            for (const auto& [name, columns] : from.engine_->indexes(t)) {
                const QString list = indexColumns(columns);
                if (!list.isEmpty()) to.exec(QStringLiteral("create index %1 on %2 (%3)").arg(ident(name), ident(t), list));
            }

            Statement read(from, selectAll(t, cols), Statement::Quiet);
            Statement write(to, QStringLiteral("insert into %1 (%2) values (%3)")
                                    .arg(ident(t), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
            while (read.next()) {
                for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
                    const int k = i + 1;
                    if (read.isNull(i)) {
                        write.bindValue(k, QVariant());
                        continue;
                    }
                    switch (cols[static_cast<size_t>(i)].second) {
                    case ColumnType::Id:
                    case ColumnType::Integer:
                        write.bind(k, read.integer(i));
                        break;
                    case ColumnType::Real:
                        write.bind(k, read.real(i));
                        break;
                    case ColumnType::Text: {
                        int size = 0;
                        const char* text = read.utf8(i, &size);
                        write.bind(k, QByteArray(text, size));
                        break;
                    }
                    }
                }
                write.runAgain();
                ++r.rows;
                copied->advance();
            }
            if (hasId(cols)) {
                Statement max(to, QStringLiteral("select coalesce(max(id),0) from %1").arg(ident(t)), Statement::Quiet);
                max.next();
                to.engine_->setLastId(t, std::max(from.engine_->lastId(t), max.integer(0)));
            }
            done.emplace_back(t, cols);
        }
        copied.reset();
        // Every table read again on both sides, as long as the copy itself: it counts too.
        progress::Step checked({}, QStringLiteral("已核对 %1 行"), 2 * r.rows);
        for (const auto& [t, cols] : done) {
            const TableSum a = tableSum(from, t, cols, {}, &checked);
            const TableSum b = tableSum(to, t, to.engine_->columns(t), {}, &checked);
            if (!(a == b)) {
                r.message = QStringLiteral("表 %1 复制后不一致（%2 行对 %3 行），未复制").arg(t).arg(a.rows).arg(b.rows);
                r.rows = 0;
                return r;
            }
            ++r.tables;
        }
        source.commit();
        target.commit();
    } catch (const DbError& e) {
        r.message = e.message();
        r.rows = 0;
        r.tables = 0;
        return r;
    }
    r.ok = true;
    r.message = QStringLiteral("已复制 %1 个表，%2 行").arg(r.tables).arg(r.rows);
    // Every table of the copy filled at once.
    to.refreshStatistics();
    return r;
}

void checkRestoreSource(Connection& target, const QString& source, const QStringList& requiredTables)
{
    if (!target.isOpen()) throw DbError(QStringLiteral("数据库未连接"), target.fileName());
    if (target.transactionDepth() > 0)
        throw DbError(QStringLiteral("有未完成的数据操作，不能恢复数据"), target.fileName());
    const QFileInfo file(source);
    if (source.isEmpty() || !file.isFile())
        throw DbError(QStringLiteral("恢复文件 %1 不存在").arg(source), target.fileName());
    if (target.engine() == EngineKind::SQLite &&
        file.canonicalFilePath() == QFileInfo(target.fileName()).canonicalFilePath())
        throw DbError(QStringLiteral("恢复文件 %1 就是当前数据库本身").arg(source), target.fileName());

    // Looked at without opening it for writing: a file that is somebody else's, or empty, is refused
    // as it was, and a sound one stays byte for byte with its time (the pruning of old backups goes
    // by that time).
    const FileProbe probe = probeFile(source);
    if (probe.kind == FileProbe::Kind::Empty)
        throw DbError(QStringLiteral("恢复文件 %1 是空文件，不是备份").arg(source), target.fileName());
    if (probe.kind == FileProbe::Kind::Unreadable)
        throw DbError(QStringLiteral("恢复文件 %1 不能读取，请检查它的读权限（%2）").arg(source, probe.error), target.fileName());
    Connection from;
    try {
        if (probe.kind != FileProbe::Kind::Database) throw DbError(probe.error, source);
        from.openFileReadOnly(source);
        // One call that reads the whole file: seconds for a large backup. The connection is this
        // check's own, so it may work aside.
        progress::Step checking(kCheckingText, progress::kSecondsTaken, progress::Counts::Seconds);
        QString verdict;
        progress::runAside(checking, [&] { verdict = from.integrityCheck(); });
        if (verdict != QLatin1String("ok")) throw DbError(QString(), source);
    } catch (const DbError&) {
        throw DbError(QStringLiteral("恢复文件 %1 不是完好的数据库").arg(source), target.fileName());
    }
    for (const QString& t : requiredTables)
        if (!from.tableExists(t))
            throw DbError(QStringLiteral("恢复文件 %1 不是本系统的数据（缺少表 %2）").arg(source, t), target.fileName());
}

namespace {

// A restored file is compacted when more than one page in this many is free.
constexpr int kFreeShare = 10;

// What the clerk is told when the restored set's file keeps its old size.
QString notCompactedText(const QString& file, const QString& why)
{
    return QStringLiteral("数据已经恢复，但数据库文件 %1 没能压缩，仍有恢复前那么大，以后的备份也会一样大。"
                          "排除下面的问题后再恢复一次，文件就会压缩：\r\n%2")
        .arg(file, why);
}

// Copies what a file's log holds back into the file, cuts the file to the pages it holds and
// empties the log. It waits for a reader of an earlier state (another program) as long as a
// writer waits for its turn; false when one still needed the log then. Throws DbError.
bool copyBackWhole(Connection& target)
{
    Statement st(target, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return !(st.next() && st.integer(0) != 0);
}

}  // namespace

bool fileDamaged(const QString& path)
{
    bool unreadable = false;
    return !quickCheckFile(path, {}, &unreadable).isEmpty() && !unreadable;
}

namespace {

// The file `from` copied whole to `to` (nothing of it left on a failure), with the cause of a
// failure as the system gives it; failed() false when copied.
win::WriteFailure copyKeptFile(const QString& from, const QString& to)
{
    const win::WritePlace place = win::ownFolder(QFileInfo(to).absolutePath());
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return {win::WriteFault::Other, place, in.errorString()};
    struct ReadFailed {};
    win::WriteFailure failed;
    try {
        failed = win::saveWhole(to, [&in]() -> QByteArray {
            QByteArray piece = in.read(qint64(1) << 20);
            if (in.error() != QFileDevice::NoError) throw ReadFailed{};
            return piece;
        });
    } catch (const ReadFailed&) {
        return {win::WriteFault::Other, place, in.errorString()};
    }
    failed.place = place;
    if (!failed.failed()) QFile::setPermissions(to, in.permissions());
    return failed;
}

}  // namespace

QString keepDamagedFile(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString kept = path + QStringLiteral(".已损坏_") + stamp;
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo::exists(kept + QStringLiteral("-wal")); ++n)
        kept = path + QStringLiteral(".已损坏_%1_%2").arg(stamp).arg(n);
    const QString wal = path + QStringLiteral("-wal");
    const bool withLog = QFileInfo(wal).size() > 0;
    win::WriteFailure failed = copyKeptFile(path, kept);
    if (!failed.failed() && withLog) failed = copyKeptFile(wal, kept + QStringLiteral("-wal"));
    if (!failed.failed()) return kept;
    QFile::remove(kept);
    QFile::remove(kept + QStringLiteral("-wal"));
    // The cause in the words every writer of the program uses (a full disk is said as such);
    // a cause without a sentence of its own keeps the advice to look at both.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    throw DbError(QStringLiteral("已损坏的数据文件 %1 没能另存一份，没有恢复，当前数据没有改变。\r\n\r\n")
                          .arg(QDir::toNativeSeparators(path)) +
                      win::writeFailureText(
                          failed, QStringLiteral("请检查文件夹 %1 的写权限和所在磁盘的空间后再恢复。").arg(folder)),
                  path);
}

QString damagedFileKeptText(const QString& kept)
{
    return QStringLiteral("原来已损坏的数据文件另存为 %1，没有删除；备份时间以后录入的业务需要重新录入，"
                          "也可以请技术支持试着从这个文件中找回。")
        .arg(QDir::toNativeSeparators(kept));
}

QString restoreFrom(Connection& target, const QString& source, const QStringList& requiredTables,
                    const std::function<void()>& inside, QString* kept)
{
    progress::Step step(kRestoringText);
    checkRestoreSource(target, source, requiredTables);
    if (target.engine() == EngineKind::SQLite) {
        progress::Step looking(kCheckingText, progress::kSecondsTaken, progress::Counts::Seconds);
        bool damaged = false;
        const QString file = target.fileName();
        progress::runAside(looking, [&] { damaged = fileDamaged(file); });
        if (damaged) {
            // What the log holds goes into the file first, so the kept copy is the set as it was
            // left; a copy back that fails leaves the log, which is kept beside it.
            try {
                copyBackWhole(target);
            } catch (const DbError&) {
            }
            const QString keptAs = keepDamagedFile(file);
            try {
                progress::Step writing(kWritingText, progress::kSecondsTaken, progress::Counts::Seconds);
                progress::runAside(writing, [&] {
                    target.replaceWholeFrom(source, inside);
                    try {
                        copyBackWhole(target);
                    } catch (const DbError&) {
                    }
                });
            } catch (...) {
                // Nothing replaced: the set is as it was, and no second file of it is left about.
                QFile::remove(keptAs);
                QFile::remove(keptAs + QStringLiteral("-wal"));
                throw;
            }
            if (kept) *kept = keptAs;
            target.refreshStatistics();
            return compactRestoredFile(target);
        }
    }
    Connection from;
    from.openFileReadOnly(source);
    {
        // One transaction around both steps: tables the source lacks go too (the target becomes the
        // source, nothing of it stays), and a failed copy brings every dropped table back.
        Transaction tx(target);
        if (inside) inside();
        // Dropping a large set's tables, and writing the transaction out, are single calls of
        // seconds that count nothing: each runs aside while the window counts its seconds. The
        // program's thread only waits meanwhile, so the connection is the worker's alone.
        {
            progress::Step clearing(kClearingText, progress::kSecondsTaken, progress::Counts::Seconds);
            const QStringList old = target.tables();
            progress::runAside(clearing, [&] {
                for (const QString& t : old) target.exec(QStringLiteral("drop table %1").arg(ident(t)));
            });
        }
        const CopyResult r = copyDatabase(from, target);
        if (!r.ok) throw DbError(QStringLiteral("恢复文件的数据没能复制，当前数据没有改变：") + r.message, target.fileName());
        progress::Step writing(kWritingText, progress::kSecondsTaken, progress::Counts::Seconds);
        progress::runAside(writing, [&] {
            tx.commit();
            // The copy's own refresh ran inside the transaction, where it does nothing.
            target.refreshStatistics();
            // The restore's pages go into the file itself now, inside the step, and not at the
            // program's next idle moment, which they would hold up for seconds with nothing said.
            if (target.engine() == EngineKind::SQLite) {
                try {
                    copyBackWhole(target);
                } catch (const DbError&) {
                    // Committed and safe in the log: a later copy back takes it.
                }
            }
        });
    }
    return compactRestoredFile(target);
}

QString compactRestoredFile(Connection& target)
{
    if (target.engine() != EngineKind::SQLite) return {};
    const QString file = QDir::toNativeSeparators(target.fileName());
    bool loose = false;
    try {
        // A file with few pages free (a backup restored over a set of its size, or over a
        // smaller one) stays as it is: rewriting it would take as long as the restore's copy.
        Statement pages(target, QStringLiteral("select * from pragma_freelist_count, pragma_page_count"));
        loose = pages.next() && pages.integer(0) * kFreeShare > pages.integer(1);
    } catch (const DbError& e) {
        return notCompactedText(file, e.message());
    }
    if (!loose) return {};
    progress::Step step(kCompactingText, progress::kSecondsTaken, progress::Counts::Seconds);
    QString note;
    progress::runAside(step, [&] {
        try {
            target.exec(QStringLiteral("VACUUM"));
        } catch (const DbError& e) {
            note = notCompactedText(file, e.message());
        }
        // The file is cut to what it holds only as the rewrite is copied back into it.
        try {
            if (!copyBackWhole(target) && note.isEmpty())
                note = QStringLiteral("数据已经恢复并压缩，以后的备份是恢复后的大小；但另一个程序正在读取数据库文件 %1，"
                                      "文件本身暂时没能缩小，等它读完后，本程序保存数据或退出时会把文件缩小。")
                           .arg(file);
        } catch (const DbError& e) {
            if (note.isEmpty())
                note = QStringLiteral("数据已经恢复并压缩，但数据库文件 %1 暂时没能缩小：%2").arg(file, e.message());
        }
    });
    return note;
}

void dropDatabase(const QString& name)
{
    if (name.startsWith(QLatin1String("postgresql://")) || name.startsWith(QLatin1String("postgres://")))
        throw DbError(QStringLiteral("不能删除服务器数据库"), name);
    if (const auto& s = server()) {
        detail::dropPgDatabase(*s, s->databaseName(name));
        return;
    }
    detail::dropSqliteFile(name);
}

namespace {
int backupRoom = 0;  // pages; 0: the disk's own room
}  // namespace

void setBackupRoom(int pages) { backupRoom = pages; }

bool backupWithReason(Connection& source, const QString& target, QString* why, CopyFault* fault, qint32 setMark)
{
    if (fault) *fault = {};
    if (!source.isOpen() || target.isEmpty()) return false;
    // A copy made as part of a longer step (the working copy of a restore) keeps that step's text.
    progress::Step step(progress::current() ? QString() : QStringLiteral("正在备份数据…"));
    if (source.transactionDepth() > 0) {
        if (why) *why = QStringLiteral("有未完成的数据操作，请完成后再备份。");
        return false;
    }
    if (source.engine() == EngineKind::SQLite)
        return detail::sqliteBackup(source.fileName(), target, backupRoom, why, source.isReadOnly(), fault, setMark);
    return copyToNewFile(source, target, backupRoom, why, setMark);
}

qint32 copySetMark(const QString& file)
{
    try {
        Connection c;
        c.openFileReadOnly(file);
        Statement st(c, QStringLiteral("PRAGMA user_version"));
        return st.next() ? static_cast<qint32>(st.integer(0)) : 0;
    } catch (const DbError&) {
        return 0;
    }
}

bool copyToNewFile(Connection& source, const QString& target, int roomPages, QString* why, qint32 setMark)
{
    const QString tmp = target + QStringLiteral(".part");
    QString failure;
    try {
        // A folder that takes no file, or a disk with no room, said as a copy's failure is.
        if (const QString refused = detail::createCopyFile(tmp); !refused.isEmpty()) throw DbError(refused, tmp);
        Connection to;
        to.openFile(tmp);
        if (roomPages > 0) to.exec(QStringLiteral("PRAGMA max_page_count=%1").arg(roomPages));
        const CopyResult r = copyDatabase(source, to);
        if (!r.ok) failure = r.message;
        if (failure.isEmpty()) to.exec(QStringLiteral("PRAGMA user_version=%1").arg(setMark));
        // A single file that opens on its own, without a write-ahead log beside it.
        if (failure.isEmpty()) to.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (failure.isEmpty() && to.integrityCheck() != QLatin1String("ok")) failure = copyCheckFailedText();
    } catch (const DbError& e) {
        failure = e.message();
    }
    // The lock file its writing opened beside the copy: nobody else writes a copy in the making.
    QFile::remove(tmp + QStringLiteral("-holds"));
    if (failure.isEmpty()) failure = detail::moveCopyInPlace(tmp, target);
    if (failure.isEmpty()) return true;
    detail::removeSqliteFiles(tmp);
    if (why) *why = failure;
    return false;
}

}  // namespace jxc::db
