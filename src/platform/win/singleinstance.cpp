#include "platform/win/singleinstance.h"

#include <QDir>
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
    if (lock_ && lock_->isLocked()) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale, never its age
    if (lock_->tryLock(0)) return true;
    if (lock_->error() == QLockFile::LockFailedError) {
        // tryLock already removes a lock whose owner is gone; ask once more in case that raced.
        if (lock_->removeStaleLockFile() && lock_->tryLock(0)) return true;
    }
    lock_.reset();
    return false;
}

void SingleInstance::release()
{
    if (lock_) lock_->unlock();
    lock_.reset();
}

}  // namespace jxc::win
