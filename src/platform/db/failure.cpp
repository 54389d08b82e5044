#include "platform/db/failure.h"

#include "platform/db/dberror.h"
#include "platform/win/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

namespace jxc::db {

namespace {

// Every cause the data layer tells of, each with its one sentence below.
enum class Cause {
    // A database file, with its places %1 the folder, %2 the file, %3 the system user the program
    // runs as, %4 the name that is in the way (a folder where the file should be, a file where a
    // folder should be).
    DiskFull,
    IoError,
    FileReadOnly,
    FolderNotWritable,
    ReadOnlyDisk,
    NoRight,
    Damaged,
    NotDatabase,
    NameIsFolder,
    PathNotFolder,
    TooManyFiles,
    Gone,
    NotOpened,
    OutOfMemory,
    Replaced,
    Missing,
    Other,
    // A server, %1 "host:port".
    ServerDiskFull,
    ServerIoError,
    ServerReadOnly,
    ServerNoRight,
    ServerTooManyConnections,
    // A server whose user %2 may not create databases (%3 the database not created).
    ServerNoCreateDb,
    // The lock file beside a database file: %1 the file, %2 the lock file, %3 the folder.
    LockNoRight,
    LockReadOnlyDisk,
    LockDiskFull,
    LockOther,
    // A copy: %1 the folder (or the file), %2 the file's name.
    CopyFolderRefused,
    CopyCheckFailed,
    CopyNotMoved,
    CopyNotReplaced,
    // A set found damaged by its backup: %1 the set's name, %2 its file, %3 the folder of its backups;
    // the set logged in to, and another set of the list (restored from the list window).
    DamagedSetNotCopied,
    DamagedOtherSetNotCopied,
    // A copy that failed its check of a set file %1 that could not be looked at then.
    CopyCheckNotRun,
    // The program's own fault.
    NotCompleted,
};

struct Sentence {
    Cause cause;
    bool saysWhy;  // a cause the clerk, or whoever looks after the computer, can do something about
    const char16_t* text;
};

constexpr Sentence kSentences[] = {
    {Cause::DiskFull, true, u"磁盘空间不足，刚才的操作没有完成。请清理文件夹 %1 所在磁盘的空间后再试。"},
    {Cause::IoError, true,
     u"读写文件夹 %1 中的数据文件时出错（磁盘故障，或网络上的文件夹断开了），刚才的操作没有完成。请检查磁盘和网络后再试。"},
    {Cause::FileReadOnly, true,
     u"数据文件是只读的，刚才的操作没有保存。请让管理员给本工作站的用户开放文件夹 %1 及其中数据文件的写权限后再试。"},
    {Cause::FolderNotWritable, true,
     u"本工作站的系统用户 %3 不能在文件夹 %1 中建立文件（数据库的日志文件、新帐套的数据文件都要建在这里），刚才的操作没有完成。"
     u"请让管理员给系统用户 %3 开放文件夹 %1 的写权限后再试。"},
    {Cause::ReadOnlyDisk, true,
     u"文件夹 %1 所在的磁盘只允许读取，刚才的操作没有保存。请把帐套数据放到可以写入的磁盘上，或请管理员让这个磁盘可以写入后再试。"},
    {Cause::NoRight, true,
     u"本工作站的系统用户 %3 没有读写文件夹 %1 中数据文件的权限，刚才的操作没有完成。"
     u"请让管理员给系统用户 %3 开放文件夹 %1 及其中数据文件的读写权限后再试。"},
    {Cause::Damaged, true,
     u"帐套数据已损坏，刚才的操作没有完成。请在“系统维护 → 备份恢复”中用最近的备份恢复帐套数据后再使用。"},
    {Cause::NotDatabase, false,
     u"文件不是本系统能读取的数据库（或已损坏得无法读取），刚才的操作没有完成。请选择正确的文件，或用备份恢复帐套数据。"},
    {Cause::NameIsFolder, true, u"%4 是一个文件夹，不是文件，刚才的操作没有完成。请把这个文件夹移走或改名后再试。"},
    {Cause::PathNotFolder, true, u"%4 是一个文件，不是文件夹，刚才的操作没有完成。请把这个文件移走或改名后再试。"},
    {Cause::TooManyFiles, true,
     u"打开的文件太多，不能再打开文件夹 %1 中的数据文件，刚才的操作没有完成。请关闭不用的窗口和其他程序后再试。"},
    {Cause::Gone, true,
     u"文件夹 %1 或其中的数据文件不存在（可能已被删除、移走，或网络上的文件夹断开了），刚才的操作没有完成。"
     u"请检查数据文件所在的文件夹后再试。"},
    {Cause::NotOpened, true, u"不能打开文件夹 %1 中的数据文件，刚才的操作没有完成。请检查这个文件夹和其中文件的权限后再试。"},
    {Cause::OutOfMemory, true,
     u"内存不足，刚才的操作没有完成。请关闭其他程序和不用的窗口，或缩小查询、导出的范围后再试。"},
    {Cause::Replaced, true, u"数据库文件 %2 已被删除或替换，不能再在其中保存，请重新登录"},
    {Cause::Missing, true, u"找不到数据库文件 %2"},
    {Cause::Other, false, u"数据库操作出错，刚才的操作没有完成。"},

    {Cause::ServerDiskFull, true,
     u"数据库服务器 %1 的磁盘空间不足，刚才的操作没有完成。请通知管理员清理服务器磁盘的空间后再试。"},
    {Cause::ServerIoError, true, u"数据库服务器 %1 读写数据文件时出错，刚才的操作没有完成。请通知管理员检查服务器的磁盘。"},
    {Cause::ServerReadOnly, true, u"数据库服务器 %1 只允许读取数据，刚才的操作没有保存。请通知管理员开放写入后再试。"},
    {Cause::ServerNoRight, true,
     u"数据库服务器 %1 不允许本工作站所用的数据库用户做这项操作，刚才的操作没有完成。请通知管理员授予写入权限后再试。"},
    {Cause::ServerTooManyConnections, true,
     u"数据库服务器 %1 的连接数已满。请关闭其他工作站上不用的本系统后再试，或请管理员调大服务器允许的连接数。"},
    {Cause::ServerNoCreateDb, true,
     u"数据库服务器 %1 的数据库用户 %2 没有建立数据库的权限（CREATEDB），数据库 %3 没有建立。"
     u"请通知管理员授予用户 %2 建立数据库的权限（ALTER ROLE %2 CREATEDB）后再试。"},

    {Cause::LockNoRight, true,
     u"本工作站的用户没有权限使用数据库文件 %1 旁的锁文件 %2，刚才的操作没有完成，请让管理员开放文件夹 %3 及其中文件的写权限后再试。"},
    {Cause::LockReadOnlyDisk, true,
     u"数据库文件 %1 所在的磁盘只能读取，不能在它旁边建立锁文件，刚才的操作没有完成，请把它放到可以写入的文件夹后再试。"},
    {Cause::LockDiskFull, true,
     u"磁盘空间不足，不能在数据库文件 %1 旁建立锁文件，刚才的操作没有完成，请清理文件夹 %3 所在磁盘的空间后再试。"},
    {Cause::LockOther, true, u"不能使用数据库文件 %1 旁的锁文件 %2，刚才的操作没有完成。"},

    {Cause::CopyFolderRefused, true, u"不能在文件夹 %1 中写入文件，请检查它的写权限后再试。"},
    {Cause::CopyCheckFailed, true, u"备份的副本没有通过检查，已删除，请再试一次。"},
    {Cause::CopyNotMoved, true, u"不能在文件夹 %1 中写入文件 %2，请检查它的写权限后再试。"},
    {Cause::CopyNotReplaced, true, u"不能替换同名的文件 %1，请检查它的权限后再试。"},
    {Cause::DamagedSetNotCopied, true,
     u"帐套“%1”的数据文件 %2 已损坏，这次没有做成备份。请立即停止在这个帐套中录入业务，"
     u"在“系统维护 → 备份恢复”中用备份文件夹 %3 中最近的一个备份恢复帐套数据后再使用；以前的备份都还保留着，一个也没有删除。"},
    {Cause::DamagedOtherSetNotCopied, true,
     u"帐套“%1”的数据文件 %2 已损坏，这次没有做成备份。请立即停止在这个帐套中录入业务，"
     u"在“帐套管理”中选中帐套“%1”，用“备份恢复 → 从帐套备份文件恢复数据”选择备份文件夹 %3 中最近的一个备份恢复后再使用；"
     u"以前的备份都还保留着，一个也没有删除。"},
    {Cause::CopyCheckNotRun, true,
     u"备份的副本没有通过检查，已删除；帐套的数据文件 %1 这时不能读取（可能正被其他用户占用），没能检查它本身是否已损坏。"
     u"请让其他用户退出这个帐套后再备份一次：如果副本仍然没有通过检查，帐套数据已损坏，"
     u"请在“系统维护 → 备份恢复”中用最近的备份恢复帐套数据。"},

    {Cause::NotCompleted, false, u"刚才的操作因程序内部的错误没有完成，请再试一次；如果仍然出错，请把括号中的内容告诉技术支持。"},
};

constexpr bool sentencesInCauseOrder()
{
    for (std::size_t i = 0; i < std::size(kSentences); ++i)
        if (static_cast<std::size_t>(kSentences[i].cause) != i) return false;
    return true;
}
static_assert(sentencesInCauseOrder(), "one sentence per cause, in the order of Cause");

// The sentence of `cause` with its places filled, positionally: "%4" is always places[3], whichever
// other places the sentence leaves out, and what is put in is never read for places again.
QString sentence(Cause cause, const std::vector<QString>& places)
{
    const QString text = QString::fromUtf16(kSentences[static_cast<std::size_t>(cause)].text);
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%' && i + 1 < text.size() && text[i + 1].isDigit()) {
            const auto n = static_cast<std::size_t>(text[i + 1].digitValue());
            if (n >= 1 && n <= places.size()) out += places[n - 1];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString withDetail(const QString& text, const QString& detail)
{
    return detail.isEmpty() ? text : text + QStringLiteral("（%1）").arg(detail);
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Why a new file cannot be made in `folder`: 0 when it can (or the folder is not there to ask),
// else the system's error (EACCES, EROFS …). Asked with the rights the thread has now.
int folderRefusal(const QString& folder)
{
    const QByteArray f = QFile::encodeName(folder);
    if (::faccessat(AT_FDCWD, f.constData(), W_OK | X_OK, AT_EACCESS) == 0) return 0;
    return errno == ENOENT ? 0 : errno;
}

// The name of the file or of one beside it that is a folder (the engine does not say which of
// them it could not open); the file itself when none is.
QString folderInTheWay(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-journal", "-shm", "-holds"}) {
        const QString name = file + QLatin1String(suffix);
        if (QFileInfo(name).isDir()) return name;
    }
    return file;
}

Cause systemCause(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT: return Cause::DiskFull;
    case EACCES:
    case EPERM: return Cause::NoRight;
    case EROFS: return Cause::ReadOnlyDisk;
    case EIO: return Cause::IoError;
    case EISDIR: return Cause::NameIsFolder;
    case ENOTDIR: return Cause::PathNotFolder;
    case EMFILE:
    case ENFILE: return Cause::TooManyFiles;
    case ENOENT: return Cause::Gone;
    case ENOMEM: return Cause::OutOfMemory;
    default: return Cause::Other;
    }
}

// A refusal to write, by where it lies: a disk that may only be read, a folder that may not be
// written, or else `otherwise` (the file itself).
Cause refusalCause(const QString& folder, Cause otherwise)
{
    switch (folderRefusal(folder)) {
    case EROFS: return Cause::ReadOnlyDisk;
    case EACCES:
    case EPERM: return Cause::FolderNotWritable;
    default: return otherwise;
    }
}

Cause fileCause(int code, int systemError, const QString& folder)
{
    switch (code) {
    case SQLITE_READONLY_DBMOVED: return Cause::Replaced;
    // No journal or log could be made beside the file.
    case SQLITE_READONLY_DIRECTORY: return refusalCause(folder, Cause::FolderNotWritable);
    case SQLITE_IOERR_NOMEM: return Cause::OutOfMemory;
    default: break;
    }
    switch (const Cause c = systemCause(systemError)) {
    case Cause::Other: break;
    case Cause::NoRight: return refusalCause(folder, Cause::NoRight);
    // A file the engine may not make it tries once more for reading, and reports that try's error
    // (no such file): the folder's own refusal says why, where it refuses.
    case Cause::Gone: return refusalCause(folder, Cause::Gone);
    default: return c;
    }
    switch (code & 0xff) {
    case SQLITE_FULL: return Cause::DiskFull;
    case SQLITE_IOERR: return Cause::IoError;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        // The plain code is a file the engine could only open for reading; the others are the
        // shared-memory file or a journal beside it that may not be written.
        if (code == SQLITE_READONLY || code == SQLITE_PERM)
            return folderRefusal(folder) == EROFS ? Cause::ReadOnlyDisk : Cause::FileReadOnly;
        return refusalCause(folder, Cause::FileReadOnly);
    case SQLITE_CORRUPT: return Cause::Damaged;
    case SQLITE_NOTADB: return Cause::NotDatabase;
    case SQLITE_CANTOPEN: return Cause::NotOpened;
    case SQLITE_NOMEM: return Cause::OutOfMemory;
    default: return Cause::Other;
    }
}

// The places of a file's sentences (see Cause).
std::vector<QString> filePlaces(const QString& file, Cause cause)
{
    const QString folder = native(QFileInfo(file).absolutePath());
    const QString user = cause == Cause::FolderNotWritable || cause == Cause::NoRight ? win::systemUser() : QString();
    const QString inTheWay = cause == Cause::NameIsFolder    ? native(folderInTheWay(file))
                             : cause == Cause::PathNotFolder ? native(win::fileInPlaceOf(QFileInfo(file).absolutePath()))
                                                             : QString();
    return {folder, native(file), user, inTheWay};
}

Cause serverCause(const QByteArray& state)
{
    if (state == "53100") return Cause::ServerDiskFull;
    if (state == "53300") return Cause::ServerTooManyConnections;
    // Class 58 is the server's own system and disk errors; XX001/XX002 a damaged data or index page.
    if (state.startsWith("58") || state == "XX001" || state == "XX002") return Cause::ServerIoError;
    if (state == "25006") return Cause::ServerReadOnly;  // a standby server, or one set to read only
    if (state == "42501") return Cause::ServerNoRight;
    return Cause::Other;
}

// Whether `message` holds the sentence `pattern` with anything in its places: its fixed words, in
// their order.
bool holds(const QString& message, const QString& pattern)
{
    static const QRegularExpression place(QStringLiteral("%\\d"));
    qsizetype from = 0;
    for (const QString& words : pattern.split(place, Qt::SkipEmptyParts)) {
        const qsizetype at = message.indexOf(words, from);
        if (at < 0) return false;
        from = at + words.size();
    }
    return true;
}

}  // namespace

bool systemErrorSaysWhy(int systemError) { return systemCause(systemError) != Cause::Other; }

QString fileFailureText(int code, const QString& detail, const QString& file, int systemError)
{
    const Cause cause = fileCause(code, systemError, QFileInfo(file).absolutePath());
    return withDetail(sentence(cause, filePlaces(file, cause)), detail);
}

QString sqliteFailureMessage(int code, const QString& detail, const QString& file, int systemError)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return busyText(detail);
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件 %1 无法使用：%2").arg(file, fileFailureText(code, detail, file, systemError));
    default: return fileFailureText(code, detail, file, systemError);
    }
}

QString openFailureText(const QString& file, int code, const QString& detail, int systemError)
{
    return QStringLiteral("无法打开数据库文件 %1：%2").arg(file, fileFailureText(code, detail, file, systemError));
}

QString createFailureText(const QString& file, int code, const QString& detail, int systemError)
{
    return QStringLiteral("无法创建数据库文件 %1：%2").arg(file, fileFailureText(code, detail, file, systemError));
}

QString serverFailureText(const QByteArray& state, const QString& detail, const QString& host)
{
    return withDetail(sentence(serverCause(state), {host}), detail);
}

QString serverNoCreateDbText(const QString& host, const QString& user, const QString& database, const QString& detail)
{
    return withDetail(sentence(Cause::ServerNoCreateDb, {host, user, database}), detail);
}

int serverFailureCode(const QByteArray& state)
{
    switch (serverCause(state)) {
    case Cause::ServerDiskFull: return kServerDiskFull;
    case Cause::ServerIoError: return kServerIoError;
    case Cause::ServerReadOnly:
    case Cause::ServerNoRight: return kServerReadOnly;
    case Cause::ServerTooManyConnections: return kServerTooManyConnections;
    default: return 0;
    }
}

QString serverAnswerWaitText(const QString& host) { return QStringLiteral("正在等待数据库服务器 %1 答复…").arg(host); }

QString serverConnectWaitText(const QString& host) { return QStringLiteral("正在连接数据库服务器 %1…").arg(host); }

QString writerWaitText() { return QStringLiteral("另一台工作站正在处理本帐套的数据，正在等待它完成…"); }

QString serverSilentText(const QString& host, int seconds, SilentDuring when)
{
    const QString silent = QStringLiteral("数据库服务器 %1 超过 %2 秒没有答复，已断开与它的连接").arg(host).arg(seconds);
    switch (when) {
    case SilentDuring::Commit:
        return QStringLiteral("提交时") + silent + QStringLiteral("，不能确定刚才的操作是否已保存，请确认服务器正常后查看再继续。");
    case SilentDuring::Transaction:
        return silent + QStringLiteral("：刚才的操作没有保存，已全部撤销，请确认服务器正常后重新操作。");
    case SilentDuring::Idle: break;
    }
    return silent + QStringLiteral("，请确认服务器正常后重新操作。");
}

QString lockFileFailureText(const QString& path, int err)
{
    const QString lock = path + QStringLiteral("-holds");
    const QString folder = QFileInfo(path).absolutePath();
    const QString detail = QString::fromLocal8Bit(std::strerror(err));
    const std::vector<QString> places{native(path), native(lock), native(folder)};
    switch (const Cause cause = systemCause(err)) {
    case Cause::NoRight:
        // No lock file yet in a folder that takes no new file: the folder is what to open.
        if (!QFileInfo::exists(lock) && refusalCause(folder, Cause::NoRight) == Cause::FolderNotWritable)
            return withDetail(sentence(Cause::FolderNotWritable, filePlaces(path, Cause::FolderNotWritable)), detail);
        return withDetail(sentence(Cause::LockNoRight, places), detail);
    case Cause::ReadOnlyDisk: return withDetail(sentence(Cause::LockReadOnlyDisk, places), detail);
    case Cause::DiskFull: return withDetail(sentence(Cause::LockDiskFull, places), detail);
    case Cause::Other: return withDetail(sentence(Cause::LockOther, places), detail);
    default:
        // A folder in the lock file's place, too many open files, a failing disk …: as of any file.
        return withDetail(sentence(cause, filePlaces(cause == Cause::NameIsFolder ? lock : path, cause)), detail);
    }
}

QString missingFileText(const QString& path) { return sentence(Cause::Missing, filePlaces(path, Cause::Missing)); }

QString replacedFileText(const QString& path) { return sentence(Cause::Replaced, filePlaces(path, Cause::Replaced)); }

QString copyFolderRefusedText(const QString& folder, const QString& detail)
{
    return withDetail(sentence(Cause::CopyFolderRefused, {native(folder)}), detail);
}

QString copyCheckFailedText() { return sentence(Cause::CopyCheckFailed, {}); }

QString damagedSetNotCopiedText(const QString& setName, const QString& file, const QString& backupFolder,
                                DamagedSetRestore where, const QString& detail)
{
    const std::vector<QString> places{setName, native(file), native(QDir::cleanPath(backupFolder))};
    const Cause cause = where == DamagedSetRestore::FromSetList ? Cause::DamagedOtherSetNotCopied : Cause::DamagedSetNotCopied;
    return withDetail(sentence(cause, places), detail.isEmpty() ? QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)) : detail);
}

QString copyCheckNotRunText(const QString& file, const QString& detail)
{
    return withDetail(sentence(Cause::CopyCheckNotRun, {native(file)}), detail);
}

QString copyNotMovedText(const QString& target)
{
    const QFileInfo t(target);
    return sentence(Cause::CopyNotMoved, {native(t.absolutePath()), t.fileName()});
}

QString fileNotReplacedText(const QString& target) { return sentence(Cause::CopyNotReplaced, {native(target)}); }

QString outOfMemoryText(const QString& detail) { return withDetail(sentence(Cause::OutOfMemory, {}), detail); }

QString notCompletedText(const QString& detail)
{
    // The sentence asks for what is in its brackets: there always are some.
    const QString d = detail.trimmed();
    return withDetail(sentence(Cause::NotCompleted, {}), d.isEmpty() ? QStringLiteral("未知错误") : d);
}

bool saysSetDamaged(const QString& message)
{
    for (const Cause c : {Cause::Damaged, Cause::DamagedSetNotCopied, Cause::DamagedOtherSetNotCopied})
        if (holds(message, QString::fromUtf16(kSentences[static_cast<std::size_t>(c)].text))) return true;
    return false;
}

bool saysFileCause(const QString& message)
{
    for (const Sentence& s : kSentences)
        if (s.saysWhy && holds(message, QString::fromUtf16(s.text))) return true;
    return false;
}

}  // namespace jxc::db
