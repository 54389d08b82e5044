#include "platform/win/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace jxc::win {

SingleInstance::SingleInstance(const QString& name)
{
    QString dir = QString::fromLocal8Bit(qgetenv("JXC_INSTANCE_DIR"));
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    path_ = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::acquire()
{
    refusal_ = {};
    if (lock_ && lock_->isLocked()) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale, never its age
    if (lock_->tryLock(0)) return true;
    if (lock_->error() == QLockFile::LockFailedError) {
        // tryLock already removes a lock whose owner is gone; ask once more in case that raced.
        if (lock_->removeStaleLockFile() && lock_->tryLock(0)) return true;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
        // The lock keeps the system's error to itself: the folder is asked why.
        const WritePlace folder = ownFolder(QFileInfo(path_).absolutePath());
        refusal_ = whyNotWritable(folder);
        if (!refusal_.failed()) refusal_ = {WriteFault::Other, folder, {}};
    }
    lock_.reset();
    return false;
}

QString SingleInstance::refusalText() const
{
    const QString head = QStringLiteral("不能建立本系统的运行锁文件 %1，本系统不能启动。").arg(QDir::toNativeSeparators(path_));
    return writeFailureMessage(head, refusal_) + QStringLiteral("\r\n\r\n系统将退出！");
}

void SingleInstance::release()
{
    if (lock_) lock_->unlock();
    lock_.reset();
}

}  // namespace jxc::win
