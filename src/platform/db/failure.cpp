#include "platform/db/failure.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace jxc::db {

namespace {

// The failures that are no fault of the command and that the clerk, or whoever looks after the
// computer, can do something about.
enum class Fault { Other, DiskFull, IoError, ReadOnly, NoRight, TooManyConnections };

Fault systemFault(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT: return Fault::DiskFull;
    case EACCES:
    case EPERM: return Fault::NoRight;
    case EROFS: return Fault::ReadOnly;
    default: return Fault::Other;
    }
}

Fault fileFault(int code, int systemError)
{
    if (const Fault f = systemFault(systemError); f != Fault::Other) return f;
    switch (code & 0xff) {
    case SQLITE_FULL: return Fault::DiskFull;
    case SQLITE_IOERR: return Fault::IoError;
    case SQLITE_READONLY:
    case SQLITE_PERM: return Fault::ReadOnly;
    default: return Fault::Other;
    }
}

Fault serverFault(const QByteArray& state)
{
    if (state == "53100") return Fault::DiskFull;
    if (state == "53300") return Fault::TooManyConnections;
    // Class 58 is the server's own system and disk errors; XX001/XX002 a damaged data or index page.
    if (state.startsWith("58") || state == "XX001" || state == "XX002") return Fault::IoError;
    if (state == "25006") return Fault::ReadOnly;  // a standby server, or one set to read only
    if (state == "42501") return Fault::NoRight;
    return Fault::Other;
}

QString withDetail(const QString& text, const QString& detail)
{
    return detail.isEmpty() ? text : text + QStringLiteral("（%1）").arg(detail);
}

QString otherFailureText(const QString& detail)
{
    return withDetail(QStringLiteral("数据库操作出错，刚才的操作没有完成。"), detail);
}

}  // namespace

bool systemErrorSaysWhy(int systemError) { return systemFault(systemError) != Fault::Other; }

QString fileFailureText(int code, const QString& detail, const QString& folder, int systemError)
{
    switch (fileFault(code, systemError)) {
    case Fault::DiskFull:
        return withDetail(QStringLiteral("磁盘空间不足，刚才的操作没有完成。请清理文件夹 %1 所在磁盘的空间后再试。").arg(folder),
                          detail);
    case Fault::IoError:
        return withDetail(QStringLiteral("读写文件夹 %1 中的数据文件时出错（磁盘故障，或网络上的文件夹断开了），刚才的操作没有完成。"
                                         "请检查磁盘和网络后再试。")
                              .arg(folder),
                          detail);
    case Fault::ReadOnly:
        return withDetail(QStringLiteral("数据文件是只读的，刚才的操作没有保存。请让管理员给本工作站的用户开放文件夹 %1 "
                                         "及其中数据文件的写权限后再试。")
                              .arg(folder),
                          detail);
    case Fault::NoRight:
        return withDetail(QStringLiteral("本工作站的用户没有写入文件夹 %1 中数据文件的权限，刚才的操作没有完成。"
                                         "请让管理员给本工作站的用户开放文件夹 %1 及其中数据文件的写权限后再试。")
                              .arg(folder),
                          detail);
    default:
        return otherFailureText(detail);
    }
}

QString serverFailureText(const QByteArray& state, const QString& detail, const QString& host)
{
    switch (serverFault(state)) {
    case Fault::DiskFull:
        return withDetail(
            QStringLiteral("数据库服务器 %1 的磁盘空间不足，刚才的操作没有完成。请通知管理员清理服务器磁盘的空间后再试。").arg(host),
            detail);
    case Fault::IoError:
        return withDetail(
            QStringLiteral("数据库服务器 %1 读写数据文件时出错，刚才的操作没有完成。请通知管理员检查服务器的磁盘。").arg(host),
            detail);
    case Fault::ReadOnly:
        return withDetail(
            QStringLiteral("数据库服务器 %1 只允许读取数据，刚才的操作没有保存。请通知管理员开放写入后再试。").arg(host), detail);
    case Fault::NoRight:
        return withDetail(QStringLiteral("数据库服务器 %1 不允许本工作站所用的数据库用户做这项操作，刚才的操作没有完成。"
                                         "请通知管理员授予写入权限后再试。")
                              .arg(host),
                          detail);
    case Fault::TooManyConnections:
        return withDetail(QStringLiteral("数据库服务器 %1 的连接数已满。请关闭其他工作站上不用的本系统后再试，"
                                         "或请管理员调大服务器允许的连接数。")
                              .arg(host),
                          detail);
    default:
        return otherFailureText(detail);
    }
}

int serverFailureCode(const QByteArray& state)
{
    switch (serverFault(state)) {
    case Fault::DiskFull: return kServerDiskFull;
    case Fault::IoError: return kServerIoError;
    case Fault::ReadOnly:
    case Fault::NoRight: return kServerReadOnly;
    case Fault::TooManyConnections: return kServerTooManyConnections;
    default: return 0;
    }
}

QString lockFileFailureText(const QString& path, int err)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString lock = QDir::toNativeSeparators(path + QStringLiteral("-holds"));
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    const QString detail = QString::fromLocal8Bit(std::strerror(err));
    switch (err) {
    case EACCES:
    case EPERM:
        return withDetail(QStringLiteral("本工作站的用户没有权限使用数据库文件 %1 旁的锁文件 %2，刚才的操作没有完成，"
                                         "请让管理员开放文件夹 %3 及其中文件的写权限后再试。")
                              .arg(file, lock, folder),
                          detail);
    case EROFS:
        return withDetail(QStringLiteral("数据库文件 %1 所在的磁盘只能读取，不能在它旁边建立锁文件，刚才的操作没有完成，"
                                         "请把它放到可以写入的文件夹后再试。")
                              .arg(file),
                          detail);
    case ENOSPC:
    case EDQUOT:
        return withDetail(QStringLiteral("磁盘空间不足，不能在数据库文件 %1 旁建立锁文件，刚才的操作没有完成，"
                                         "请清理文件夹 %2 所在磁盘的空间后再试。")
                              .arg(file, folder),
                          detail);
    default:
        return withDetail(QStringLiteral("不能使用数据库文件 %1 旁的锁文件 %2，刚才的操作没有完成。").arg(file, lock), detail);
    }
}

bool saysFileCause(const QString& message)
{
    // The sentences of fileFailureText, and the data layer's own of a lock file and of a file
    // replaced under an open connection (sqliteengine.cpp).
    static const QString causes[] = {
        QStringLiteral("磁盘空间不足"),      QStringLiteral("中的数据文件时出错"), QStringLiteral("数据文件是只读的"),
        QStringLiteral("中数据文件的权限"),  QStringLiteral("锁文件"),         QStringLiteral("已被删除或替换"),
    };
    for (const QString& c : causes)
        if (message.contains(c)) return true;
    return false;
}

QString fileNotReplacedText(const QString& target)
{
    return QStringLiteral("不能替换同名的文件 %1，请检查它的权限后再试。").arg(QDir::toNativeSeparators(target));
}

}  // namespace jxc::db
