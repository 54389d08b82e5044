#include "core/backup.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/schemacatalog.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/app/progress.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/fileprobe.h"
#include "platform/db/query.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/format/datetime.h"
#include "platform/win/filewrite.h"
#include "platform/win/programdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <cstring>

namespace jxc {

QString backupFileName(const QString& setName, const QDateTime& when)
{
    // The set's name is data: it names a file in the chosen folder and never a way out of it.
    QString name = setName;
    for (QChar& ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.unicode() < 0x20) ch = QLatin1Char('_');
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    return name + when.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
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

std::optional<FactoryBackupSettings> factoryBackupSettings()
{
    FactoryBackupSettings f;
    f.folder = defaultBackupFolder();
    if (isBuildFolder(f.folder)) return std::nullopt;
    return f;
}

bool hasBackupSettings() { return getSqlValue(QStringLiteral("select count(*) from jxc_backup")).toInt() > 0; }

QString backupFailedText(const QString& file, const QString& why, const QString& head)
{
    const QString text = head + QStringLiteral("\r\n") + file;
    return why.isEmpty() ? text : text + QStringLiteral("\r\n") + why;
}

namespace {

const QString kNoSetTables = QStringLiteral("没有帐套的数据表");

// Whether the database holds a set's tables; true when it cannot be told (a damaged directory),
// which the copy's own check then finds.
bool holdsSetTables(db::Connection& c)
{
    try {
        return c.tableExists(QStringLiteral("jxc_xtcs")) && c.tableExists(QStringLiteral("jxc_admin"));
    } catch (const db::DbError&) {
        return true;
    }
}

struct ListRow {
    QString sn;
    QString name;
    QString file;
};

// Every row of the set list, disabled sets too, read without writing into it.
std::vector<ListRow> setListRows()
{
    std::vector<ListRow> rows;
    try {
        db::Connection list;
        const QString path = win::dataPath(QStringLiteral("codeinfo.dll"));
        if (db::server()) list.open(path);
        else list.openFileReadOnly(path);
        db::Statement st(list, QStringLiteral("select zt_sn,zt_name,zt_dbname from jxc_xtzt"));
        while (st.next()) rows.push_back({st.text(0), st.text(1), st.text(2)});
    } catch (const db::DbError&) {
    }
    return rows;
}

// Whether `setPath` (a file, or a server connection's "<host>:<port>/<database>") is the database
// of the list's file `listed`.
bool isListedFile(const QString& setPath, const QString& listed)
{
    if (listed.isEmpty()) return false;
    const QString path = win::dataPath(listed);
    if (QDir::cleanPath(setPath).compare(QDir::cleanPath(path), Qt::CaseInsensitive) == 0) return true;
    const auto& server = db::server();
    return server && setPath.endsWith(QLatin1Char('/') + server->databaseName(path));
}

}  // namespace

bool backupSet(db::Connection& source, const QString& setName, const QString& target, const QString& backupFolder,
               QString* why, bool* setDamaged, db::DamagedSetRestore where)
{
    db::CopyFault fault;
    QString said;
    if (setDamaged) *setDamaged = false;
    // A copy of a set that holds nothing would pass its check and restore nothing.
    if (!holdsSetTables(source)) {
        if (setDamaged) *setDamaged = true;
        if (why) *why = db::damagedSetNotCopiedText(setName, source.fileName(), backupFolder, where, kNoSetTables);
        return false;
    }
    if (db::backupWithReason(source, target, &said, &fault, setMarkOf(listedSetCode(source.fileName())))) return true;
    if (fault.setDamaged) said = db::damagedSetNotCopiedText(setName, source.fileName(), backupFolder, where);
    if (setDamaged) *setDamaged = fault.setDamaged;
    if (why) *why = said;
    return false;
}

std::optional<QString> brokenSetFile(const QString& setPath)
{
    if (db::server()) return std::nullopt;
    const db::FileProbe probe = db::probeFile(setPath);
    switch (probe.kind) {
    case db::FileProbe::Kind::Empty:
        return QStringLiteral("文件是空的");
    case db::FileProbe::Kind::NotDatabase:
        return probe.error;
    case db::FileProbe::Kind::Database:
        if (!probe.hasTable(QStringLiteral("jxc_xtcs")) || !probe.hasTable(QStringLiteral("jxc_admin"))) return kNoSetTables;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString listedSetCode(const QString& setPath)
{
    for (const ListRow& row : setListRows())
        if (isListedFile(setPath, row.file)) return row.sn;
    return {};
}

qint32 setMarkOf(const QString& code)
{
    bool ok = false;
    const qint32 mark = code.trimmed().toInt(&ok);
    return ok && mark > 0 ? mark : 0;
}

QString otherSetBackupQuestion(const QString& file, const QString& setPath, const QString& setName)
{
    const qint32 mark = db::copySetMark(file);
    if (mark <= 0) return {};
    const std::vector<ListRow> rows = setListRows();
    QString code;
    for (const ListRow& row : rows)
        if (isListedFile(setPath, row.file)) code = row.sn;
    if (code.isEmpty() || setMarkOf(code) == mark) return {};
    // The set the backup was made of by its name in the list; a set deleted since by the name its
    // backup file was given.
    QString of;
    for (const ListRow& row : rows)
        if (setMarkOf(row.sn) == mark) of = row.name;
    const QString fileName = QFileInfo(file).fileName();
    if (of.isEmpty() && isBackupFileName(fileName)) of = fileName.chopped(21);
    // Two sets of one name are told apart by the backup's code.
    if (of.isEmpty()) of = QStringLiteral("编号 %1").arg(mark);
    else if (of == setName) of += QStringLiteral("（编号 %1）").arg(mark);
    return QStringLiteral("恢复文件 %1 是帐套“%2”的备份，不是帐套“%3”的备份。用它恢复，帐套“%3”现有的数据将全部换成帐套“%2”备份时的数据。"
                          "\r\n\r\n确定要用帐套“%2”的备份恢复帐套“%3”吗？")
        .arg(QDir::toNativeSeparators(file), of, setName);
}

QString setBackupsFilter(const QString& setName)
{
    // The name as backupFileName writes it; a character a filter reads as its own ("*", a space
    // between patterns, "|" and ";" between entries …) matches itself as any one character.
    QString prefix = backupFileName(setName, QDateTime(QDate(2000, 1, 1), QTime(0, 0))).chopped(21);
    for (QChar& ch : prefix)
        if (QStringLiteral(" ;|()[]*?").contains(ch)) ch = QLatin1Char('?');
    QString label = setName;
    label.replace(u'|', u'｜');
    return QStringLiteral("帐套“%1”的备份|%2??_??_??_??_??_??.dat|(*.dat)|*.dat|(*.*)|*.*").arg(label, prefix);
}

BackupResult backupDatabase(const QString& setName)
{
    BackupResult r;
    if (!hasBackupSettings()) {
        // Factory settings only for a database that never had any: settings a user stored (both
        // flags off included) are never replaced.
        const std::optional<FactoryBackupSettings> f = factoryBackupSettings();
        if (!f) return r;
        win::forceDirectories(f->folder);
        db::Transaction t(currentDb());
        execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) "
                               "values (?,?,?,?,?)"),
                {f->autoBackup ? -1 : 0, f->hours, f->days, f->folder, f->onExit ? -1 : 0});
        t.commit();
    }
    QString folder = getSqlValue(QStringLiteral("select back_path from jxc_backup order by id limit 1"));
    if (folder.isEmpty()) return r;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    r.path = folder + backupFileName(setName, fmt::now());
    r.done = backupSet(currentDb(), setName, r.path, folder, &r.message, &r.setDamaged);
    // Old copies are pruned only once a new one is safely there.
    if (r.done) deleteBackupFiles(folder);
    return r;
}

QString automaticBackup(const QString& setName, const QString& name, bool* setDamaged)
{
    BackupResult r;
    try {
        r = backupDatabase(setName);
    } catch (const db::DbError& e) {
        r.done = false;
        r.message = e.message();
        r.setDamaged = db::saysSetDamaged(r.message);
    }
    if (setDamaged) *setDamaged = r.setDamaged;
    if (r.done || (!r.failed() && r.message.isEmpty())) return {};
    try {
        writeLog(name + QStringLiteral("失败：") + (r.message.isEmpty() ? r.path : r.message));
    } catch (const db::DbError&) {
    }
    const QString head = name + QStringLiteral("失败！");
    // A database error before the copy was named has no file to name.
    return r.path.isEmpty() ? head + QStringLiteral("\r\n") + r.message : backupFailedText(r.path, r.message, head);
}

namespace {

const QStringList kSetTables{QStringLiteral("jxc_xtcs"), QStringLiteral("jxc_admin")};

int restores = 0;

// What a database lacks of this version's tables and columns, in words; empty when nothing.
QString missingLayout(db::Connection& c)
{
    for (const TableDef& t : schemaCatalog()) {
        if (!c.tableExists(t.name)) return QStringLiteral("缺少数据表 %1").arg(t.name);
        for (const ColumnDef& col : t.columns)
            if (!c.columnExists(t.name, col.name)) return QStringLiteral("数据表 %1 缺少字段 %2").arg(t.name, col.name);
    }
    return {};
}

}  // namespace

QString restoreSetFrom(db::Connection& target, const QString& file, QString* kept)
{
    progress::Step step(db::kRestoringText);
    // Another workstation's work since the backup would be gone under its feet, without a word.
    const auto refuseWhileHeld = [&target] {
        const QString held = setInUseElsewhere(target, QStringLiteral("恢复"), false);
        if (!held.isEmpty()) throw db::DbError(held, target.fileName(), db::kDatabaseInUse);
    };
    refuseWhileHeld();
    db::checkRestoreSource(target, file, kSetTables);
    // The backup is brought to this version's layout in a copy of its own first, and judged there:
    // the set is replaced only by data this version can work with, and the file stays as it was.
    errno = 0;
    QTemporaryDir work;
    const int workError = work.isValid() ? 0 : errno;
    const QString copy = work.filePath(QStringLiteral("restore.mdb"));
    {
        db::Connection from;
        from.openFileReadOnly(file);
        QString why;
        db::CopyFault fault;
        if (!work.isValid() || !db::backupWithReason(from, copy, &why, &fault)) {
            // The backup passed its check above: a folder that could not be made, or a write into
            // it that failed, is the system's temporary folder at fault, said as such with its
            // cause, and not as a backup that cannot be read.
            const int error = work.isValid() ? fault.writeError : workError;
            const win::WriteFault cause = win::writeFault(error);
            if (!work.isValid() || cause != win::WriteFault::Other)
                throw db::DbError(
                    win::writeFailureMessage(
                        QStringLiteral("恢复要先把恢复文件 %1 复制到系统的临时文件夹中整理，这一步没有完成，没有恢复。"
                                       "恢复文件本身没有问题，当前数据没有改变。")
                            .arg(QDir::toNativeSeparators(file)),
                        {cause, win::temporaryFolder(QDir::tempPath()),
                         error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : work.errorString()}),
                    target.fileName());
            throw db::DbError(QStringLiteral("恢复文件 %1 没能读出，当前数据没有改变").arg(file) +
                                  (why.isEmpty() ? QString() : QStringLiteral("：") + why),
                              target.fileName());
        }
    }
    {
        // The copy is opened, judged and brought up to date in calls that count nothing and, on a
        // large set, take seconds: aside, their seconds counted. The copy is this step's own.
        progress::Step upgrading({}, progress::kSecondsTaken, progress::Counts::Seconds);
        const QString setFile = target.fileName();
        progress::runAside(upgrading, [&] {
            db::Connection c;
            c.openFile(copy);
            const QString key = c.columnExists(QStringLiteral("jxc_xtcs"), QStringLiteral("cs_employdate"))
                                    ? db::scalarText(c, QStringLiteral("select max(cs_employdate) from jxc_xtcs"))
                                    : QString();
            if (key > kSchemaKey)
                throw db::DbError(QStringLiteral("恢复文件 %1 来自较新版本的程序（数据版本 %2，本程序的数据版本 %3），"
                                                 "本程序不能使用，请用新版本的程序恢复")
                                      .arg(file, key, kSchemaKey),
                                  setFile);
            bool upgraded = true;
            try {
                runUpgradeSteps(c);
                createMissingIndexes(c);
            } catch (const db::DbError&) {
                upgraded = false;
            }
            const QString missing = missingLayout(c);
            if (!missing.isEmpty())
                throw db::DbError(QStringLiteral("恢复文件 %1 不是本版本可用的数据（%2）").arg(file, missing), setFile);
            if (!upgraded)
                throw db::DbError(QStringLiteral("恢复文件 %1 的数据不能转换为本版本的数据结构").arg(file), setFile);
        });
    }
    // Looked at again inside the restore's transaction: a login that came in meanwhile.
    const QString note = db::restoreFrom(target, copy, kSetTables, refuseWhileHeld, kept);
    ++restores;
    return note;
}

int restoresMade() { return restores; }

QString restoreDoneText(const QString& note, const QString& kept)
{
    QString text = kRestoreDone;
    if (!note.isEmpty()) text += QStringLiteral("\r\n") + note;
    if (!kept.isEmpty()) text += QStringLiteral("\r\n") + db::damagedFileKeptText(kept);
    return text;
}

QString restoreFailedText(const QString& file, const QString& why)
{
    // Most reasons name the file themselves ("恢复文件 … 不存在"): the file is said once.
    if (why.isEmpty()) return QStringLiteral("恢复失败！\r\n") + file;
    if (why.contains(file)) return QStringLiteral("恢复失败！\r\n") + why;
    return QStringLiteral("恢复失败！\r\n") + file + QStringLiteral("\r\n") + why;
}

RestoreResult restoreSetFile(const QString& setPath, const QString& file)
{
    RestoreResult r;
    // A file that cannot be opened as a database (missing, or its first pages damaged) is made
    // afresh for the restore; the damaged one is kept, and put back when the restore is refused.
    bool made = false;
    bool wasEmpty = false;
    QString aside;
    const auto putBack = [&] {
        if (!made) return;
        try {
            db::dropDatabase(setPath);
        } catch (const db::DbError&) {
        }
        if (wasEmpty) QFile(setPath).open(QIODevice::WriteOnly);
        if (!aside.isEmpty()) {
            QFile::rename(aside, setPath);
            if (QFileInfo::exists(aside + QStringLiteral("-wal"))) QFile::rename(aside + QStringLiteral("-wal"), setPath + QStringLiteral("-wal"));
        }
    };
    try {
        if (db::server()) {
            // A database dropped on the server is made again for the restore, and dropped again
            // when the restore is refused.
            if (!db::Connection::databaseExists(setPath)) {
                made = true;
                db::Connection::createDatabase(setPath);
            }
        } else {
            const db::FileProbe probe = db::probeFile(setPath);
            // The set's file written over by another database is kept as a damaged one is: the
            // restore's drop of its tables would lose them.
            const bool foreign = probe.kind == db::FileProbe::Kind::Database && !probe.tables.isEmpty() &&
                                 !(probe.hasTable(QStringLiteral("jxc_xtcs")) && probe.hasTable(QStringLiteral("jxc_admin")));
            if (probe.kind == db::FileProbe::Kind::NotDatabase || foreign) {
                aside = db::keepDamagedFile(setPath);
                try {
                    // Refused while another workstation holds the set.
                    db::dropDatabase(setPath);
                } catch (const db::DbError&) {
                    QFile::remove(aside);
                    QFile::remove(aside + QStringLiteral("-wal"));
                    throw;
                }
                made = true;
                db::Connection::createDatabase(setPath);
            } else if (probe.kind == db::FileProbe::Kind::Missing || probe.kind == db::FileProbe::Kind::Empty) {
                // An empty file would be written into as it is opened: it is made afresh, and
                // left empty again when the restore is refused.
                wasEmpty = probe.kind == db::FileProbe::Kind::Empty;
                if (wasEmpty && !QFile::remove(setPath))
                    throw db::DbError(QStringLiteral("不能删除空的数据文件 %1").arg(QDir::toNativeSeparators(setPath)), setPath);
                made = true;
                db::Connection::createDatabase(setPath);
            }
        }
        db::Connection set;
        set.open(setPath);
        r.note = restoreSetFrom(set, file, &r.kept);
    } catch (const db::DbError& e) {
        putBack();
        r.message = e.message();
        return r;
    }
    if (!aside.isEmpty()) r.kept = aside;
    r.done = true;
    return r;
}

QString backupFolderOf(db::Connection& c)
{
    QString folder;
    try {
        folder = db::scalarText(c, QStringLiteral("select back_path from jxc_backup order by id limit 1")).trimmed();
    } catch (const db::DbError&) {
        // A set whose settings cannot be read backs up, by the factory settings, into the factory folder.
    }
    if (folder.isEmpty()) return defaultBackupFolder();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

QString backupFolderOfSet(const QString& setPath)
{
    try {
        db::Connection c;
        if (db::server()) c.open(setPath);
        else c.openFileReadOnly(setPath);
        return backupFolderOf(c);
    } catch (const db::DbError&) {
        return defaultBackupFolder();
    }
}

std::optional<FoundBackup> latestSoundBackup(const QString& folder, const QString& setName)
{
    // "默认帐套" + "yy_MM_dd_HH_mm_ss.DAT": the set's own, and not those of "默认帐套2".
    const QString stampFormat = QStringLiteral("yy_MM_dd_HH_mm_ss");
    const int stampLength = static_cast<int>(stampFormat.size()) + 4;
    const QString prefix = backupFileName(setName, QDateTime(QDate(2000, 1, 1), QTime(0, 0))).chopped(stampLength);
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.size() == prefix.size() + stampLength && name.startsWith(prefix, Qt::CaseInsensitive) && isBackupFileName(name))
            names << name;
    // The stamp sorts as the time does (within the century its two digits name).
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return a.mid(prefix.size()) > b.mid(prefix.size()); });
    progress::Step looking(QStringLiteral("正在查找最近的备份…"), progress::kSecondsTaken, progress::Counts::Seconds);
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        bool sound = false;
        progress::runAside(looking, [&] {
            const db::FileProbe probe = db::probeFile(path);
            sound = probe.kind == db::FileProbe::Kind::Database && probe.hasTable(QStringLiteral("jxc_xtcs")) &&
                    probe.hasTable(QStringLiteral("jxc_admin")) && db::quickCheckFile(path).isEmpty();
        });
        if (!sound) continue;
        QDateTime time = QDateTime::fromString(name.mid(prefix.size(), stampFormat.size()), stampFormat);
        if (time.isValid() && time.date().year() < 2000) time = time.addYears(100);
        return FoundBackup{path, time};
    }
    return std::nullopt;
}

RestoreResult restoreDatabase(const QString& file)
{
    RestoreResult r;
    try {
        r.note = restoreSetFrom(currentDb(), file, &r.kept);
    } catch (const db::DbError& e) {
        r.message = e.message();
        return r;
    }
    // The copy already has this version's tables; the settings of the copy apply now.
    loadSettings();
    r.done = true;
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
