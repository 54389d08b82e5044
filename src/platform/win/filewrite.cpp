#include "platform/win/filewrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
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
    if (f.place.temporary) {
        switch (f.fault) {
        case WriteFault::DiskFull:
            return QStringLiteral("磁盘空间不足，文件没有写入。请清理系统的临时文件夹 %1 所在磁盘的空间后再试。").arg(folder);
        case WriteFault::NoRight:
            return QStringLiteral("没有写入系统的临时文件夹 %1 的权限，文件没有写入。请管理员开放它的写权限后再试。").arg(folder);
        case WriteFault::ReadOnly:
            return QStringLiteral("系统的临时文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员为系统另设一个可以写入的"
                                  "临时文件夹后再试。")
                .arg(folder);
        default: return {};
        }
    }
    switch (f.fault) {
    case WriteFault::DiskFull:
        return QStringLiteral("磁盘空间不足，文件没有写入。请清理文件夹 %1 所在磁盘的空间后再试。").arg(folder);
    case WriteFault::NoRight:
        return QStringLiteral("没有写入文件夹 %1 的权限，文件没有写入。请另选一个文件夹保存，或请管理员开放它的写权限后再试。")
            .arg(folder);
    case WriteFault::ReadOnly:
        return QStringLiteral("文件夹 %1 所在的磁盘只能读取，文件没有写入。请另选一个文件夹保存。").arg(folder);
    default: return {};
    }
}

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
    default: return WriteFault::Other;
    }
}

QString writeFailureText(const WriteFailure& failure, const QString& otherwise)
{
    const QString sentence = causeSentence(failure);
    return withWords(sentence.isEmpty() ? otherwise : sentence, failure.words);
}

QString writeFailureMessage(const QString& head, const WriteFailure& failure)
{
    const QString sentence = causeSentence(failure);
    if (sentence.isEmpty()) return withWords(head, failure.words);
    return head + QStringLiteral("\r\n\r\n") + withWords(sentence, failure.words);
}

WriteFailure saveWhole(const QString& path, const std::function<QByteArray()>& chunk)
{
    QSaveFile out(path);
    const auto failed = [&](int error) {
        return WriteFailure{writeFault(error), targetFolder(QFileInfo(path).absolutePath()),
                            error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : out.errorString()};
    };
    // Unbuffered: a failed write is seen with its own error number, not at a later flush.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(errno);
    for (QByteArray bytes = chunk(); !bytes.isEmpty(); bytes = chunk()) {
        errno = 0;
        if (out.write(bytes) != bytes.size()) return failed(errno);
    }
    errno = 0;
    if (!out.commit()) return failed(errno);
    return {};
}

WriteFailure saveWhole(const QString& path, QByteArray bytes)
{
    return saveWhole(path, [&bytes] { return std::exchange(bytes, QByteArray()); });
}

}  // namespace jxc::win
