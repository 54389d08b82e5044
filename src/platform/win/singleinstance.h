#pragma once
// The single-instance guard (a named mutex in the original). A lock file that the operating system
// knows the owner of: an instance that crashed leaves no lock behind that blocks the next start.

#include <QString>

#include <memory>

class QLockFile;

namespace jxc::win {

class SingleInstance {
public:
    // `name` becomes the lock file's name in the user's runtime folder; the environment variable
    // JXC_INSTANCE_DIR moves that folder (tests).
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    // True when this process now holds the guard; false when another running instance holds it.
    bool acquire();
    void release();
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace jxc::win
