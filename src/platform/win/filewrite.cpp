/*
 * Writes files whole or not at all and turns a failed write into a sentence the clerk can act on.
 * The saving functions catch the system's error number right after the failing call, sort it into
 * a WriteFault and pair it with the folder concerned and the system's own words. The text
 * functions then choose a sentence by the fault and by the kind of folder, since the advice
 * differs for a temporary folder, one of the program's own and one the clerk chose. A probe can
 * also ask a folder directly why it takes no files.
 */
#include "platform/win/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <utility>

namespace jxc::win {

namespace {

QString withWords(const QString& text, const QString& words)
{
    return words.isEmpty() ? text : text + QStringLiteral("（%1）").arg(words);
}

// The sentence of a cause that has one, "" for any other.
QString causeSentence(const WriteFailure& f)
{
    const QString folder = QDir::toNativeSeparators(f.place.folder);
    // A file where a folder should be is not a missing folder: it has to be moved out of the way
    // (creating the folder, as the missing folder's advice says, cannot work while it stands).
    if (f.fault == WriteFault::FileInPlace) {
        const QString file = QDir::toNativeSeparators(fileInPlaceOf(f.place.folder));
        switch (f.place.kind) {
        case WritePlace::Kind::Temporary:
            // Equal paths mean the temporary folder itself is the file; otherwise a folder above
            // it is, and the sentence has to name both.
            if (file == folder)
                return QStringLiteral("系统的临时文件夹 %1 是一个文件，不是文件夹，文件没有写入。请管理员为系统另设一个可以写入的"
                                      "临时文件夹后再试。")
                    .arg(folder);
            // Both values go in through one arg() call, so a "%2" inside the folder's name is not
            // taken for a placeholder.
            return QStringLiteral("系统的临时文件夹 %1 不能使用：%2 是一个文件，不是文件夹，文件没有写入。请管理员把这个文件"
                                  "移走，或为系统另设一个可以写入的临时文件夹后再试。")
                .arg(folder, file);
        case WritePlace::Kind::Own:
            return QStringLiteral("%1 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名后再试。").arg(file);
        case WritePlace::Kind::Target:
            return QStringLiteral("%1 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名，或另选一个文件夹保存。")
                .arg(file);
        }
    }
    switch (f.place.kind) {
    case WritePlace::Kind::Temporary:
        switch (f.fault) {
        case WriteFault::DiskFull:
            return QStringLiteral("磁盘空间不足，文件没有写入。请清理系统的临时文件夹 %1 所在磁盘的空间后再试。").arg(folder);
        case WriteFault::NoRight:
            return QStringLiteral("没有写入系统的临时文件夹 %1 的权限，文件没有写入。请管理员开放它的写权限后再试。").arg(folder);
        case WriteFault::ReadOnly:
            return QStringLiteral("系统的临时文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员为系统另设一个可以写入的"
                                  "临时文件夹后再试。")
                .arg(folder);
        case WriteFault::NoFolder:
            return QStringLiteral("系统的临时文件夹 %1 不存在，文件没有写入。请管理员为系统另设一个可以写入的临时文件夹后再试。")
                .arg(folder);
        default: return {};
        }
    case WritePlace::Kind::Own:
        // The clerk chose none of these folders: only room made there, or the administrator, helps.
        switch (f.fault) {
        case WriteFault::NoRight:
            return QStringLiteral("本工作站的系统用户 %2 没有写入文件夹 %1 的权限，文件没有写入。请管理员给系统用户 %2 "
                                  "开放这个文件夹的写权限后再试。")
                .arg(folder, systemUser());
        case WriteFault::ReadOnly:
            return QStringLiteral("文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员让这个磁盘可以写入后再试。").arg(folder);
        case WriteFault::NoFolder:
            return QStringLiteral("文件夹 %1 不存在，也不能建立，文件没有写入。请管理员建立这个文件夹，并给系统用户 %2 "
                                  "开放它的写权限后再试。")
                .arg(folder, systemUser());
        // A full disk leaves this switch for the shared sentence below, whose advice to make room
        // fits here too.
        default: break;
        }
        break;
    case WritePlace::Kind::Target: break;
    }
    // Reached by every fault of a chosen folder except a file in place, and from the program's own
    // folders by a full disk or a fault without a sentence.
    switch (f.fault) {
    case WriteFault::DiskFull:
        return QStringLiteral("磁盘空间不足，文件没有写入。请清理文件夹 %1 所在磁盘的空间后再试。").arg(folder);
    case WriteFault::NoRight:
        return QStringLiteral("没有写入文件夹 %1 的权限，文件没有写入。请另选一个文件夹保存，或请管理员开放它的写权限后再试。")
            .arg(folder);
    case WriteFault::ReadOnly:
        return QStringLiteral("文件夹 %1 所在的磁盘只能读取，文件没有写入。请另选一个文件夹保存。").arg(folder);
    case WriteFault::NoFolder:
        return QStringLiteral("文件夹 %1 不存在，文件没有写入。请另选一个文件夹保存。").arg(folder);
    default: return {};
    }
}

QString systemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

WriteFault writeFault(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:  // the operator's quota: as full as a full disk to the operator
#endif
        return WriteFault::DiskFull;
    case EACCES:
    case EPERM: return WriteFault::NoRight;
    case EROFS: return WriteFault::ReadOnly;
    case ENOENT: return WriteFault::NoFolder;
    // The system gives ENOTDIR when a part of the path that should be a folder is a file;
    // fileInPlaceOf() finds which part.
    case ENOTDIR: return WriteFault::FileInPlace;
    default: return WriteFault::Other;
    }
}

QString writeFailureText(const WriteFailure& failure, const QString& otherwise)
{
    const QString sentence = causeSentence(failure);
    return withWords(sentence.isEmpty() ? otherwise : sentence, failure.words);
}

// Without a sentence for the cause, the system's words go straight behind the head, so no empty
// paragraph follows it.
QString writeFailureMessage(const QString& head, const WriteFailure& failure)
{
    const QString sentence = causeSentence(failure);
    if (sentence.isEmpty()) return withWords(head, failure.words);
    return head + QStringLiteral("\r\n\r\n") + withWords(sentence, failure.words);
}

// Calls `chunk` until it returns an empty array, so an empty piece in mid-stream would end the
// file early. The bytes go to a temporary file that takes the name `path` only at commit(); a
// return before that discards it and leaves an earlier file as it was.
WriteFailure saveWhole(const QString& path, const std::function<QByteArray()>& chunk)
{
    QSaveFile out(path);
    // The error number comes in by value, before the calls in here can change errno. Zero means no
    // system call gave a reason, so Qt's own text is used.
    const auto failed = [&](int error) {
        return WriteFailure{writeFault(error), targetFolder(QFileInfo(path).absolutePath()),
                            error != 0 ? systemWords(error) : out.errorString()};
    };
    // Unbuffered: a failed write is seen with its own error number, not at a later flush.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(errno);
    for (QByteArray bytes = chunk(); !bytes.isEmpty(); bytes = chunk()) {
        // A successful call does not clear errno, and `chunk` may have left a number of its own
        // there.
        errno = 0;
        if (out.write(bytes) != bytes.size()) return failed(errno);
    }
    errno = 0;
    if (!out.commit()) return failed(errno);
    return {};
}

WriteFailure saveWhole(const QString& path, QByteArray bytes)
{
    // The first call hands over all the bytes and leaves an empty array, which ends the loop at
    // the second. Empty `bytes` still commit an empty file.
    return saveWhole(path, [&bytes] { return std::exchange(bytes, QByteArray()); });
}

WriteFailure saveOwnFile(const QString& path, QByteArray bytes)
{
    const WritePlace place = ownFolder(QFileInfo(path).absolutePath());
    WriteFailure failed;
    // mkpath() only says that it failed, so the probe looks for the cause; if it finds none, the
    // write is tried after all.
    if (!QDir().mkpath(place.folder)) failed = whyNotWritable(place);
    if (!failed.failed()) failed = saveWhole(path, std::move(bytes));
    // saveWhole() fills in the place as a chosen folder, which would advise picking another one;
    // this must therefore come after it.
    failed.place = place;
    return failed;
}

}  // namespace jxc::win

namespace jxc::win {

WriteFailure whyNotWritable(const WritePlace& place)
{
    const QByteArray folder = QFile::encodeName(place.folder);
    const auto failed = [&place](int error) { return WriteFailure{writeFault(error), place, systemWords(error)}; };
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0) {
        const int error = errno;
        // A folder that is not there could not be made where it should be: on a disk that only
        // reads, that disk is the cause, not the folder.
        if (error == ENOENT) {
            // Climbs to the nearest folder that exists: for /mnt/a/b with only /mnt there, it
            // tests /mnt.
            QString at = QFileInfo(place.folder).absolutePath();
            while (!QFileInfo::exists(at) && !QDir(at).isRoot()) at = QFileInfo(at).absolutePath();
            if (::faccessat(AT_FDCWD, QFile::encodeName(at).constData(), W_OK, AT_EACCESS) != 0 && errno == EROFS)
                return failed(EROFS);
        }
        return failed(error);
    }
    if (!S_ISDIR(st.st_mode)) return failed(ENOTDIR);
    // Making a file in a folder takes both write and search rights. AT_EACCESS asks for the
    // effective user, the same one systemUser() names.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) return failed(errno);
    // Room: a work file of a few KB, as a small file of the program needs, written and removed.
    QByteArray name = folder + "/.jxc-room-XXXXXX";
    // mkstemp() writes the final name into `name`, which the unlink below relies on.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return failed(errno);
    const QByteArray bytes(4096, '\0');
    int error = 0;
    if (::write(fd, bytes.constData(), bytes.size()) != bytes.size()) error = errno != 0 ? errno : ENOSPC;
    // Some file systems report a full disk or quota only when the data is flushed. The number is
    // kept in `error` because close and unlink may change errno.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    ::unlink(name.constData());
    return error != 0 ? failed(error) : WriteFailure{};
}

QString systemUser()
{
    std::array<char, 1024> buffer{};
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    // Reached when the account has no entry or the entry does not fit the buffer; the bare user
    // number is the last resort.
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::geteuid()) : user;
}

QString fileInPlaceOf(const QString& folder)
{
    // Goes from the folder upwards: for /a/b/c where /a/b is a file, c does not exist and /a/b is
    // returned.
    for (QString at = QDir::cleanPath(QDir(folder).absolutePath()); !QDir(at).isRoot();
         at = QFileInfo(at).absolutePath()) {
        const QFileInfo here(at);
        if (here.exists() && !here.isDir()) return at;
    }
    return folder;
}

}  // namespace jxc::win
