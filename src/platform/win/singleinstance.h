#pragma once
// The single-instance guard (a named mutex in the original). A lock file that the operating system
// knows the owner of: an instance that crashed leaves no lock behind that blocks the next start.

#include "platform/win/filewrite.h"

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
    // True when this process now holds the guard; false when another running instance holds it,
    // or when the lock file cannot be made at all (refused() then says why).
    bool acquire();
    void release();
    QString lockPath() const { return path_; }
    // The last acquire() failed not for another instance but because the lock file cannot be made
    // (its folder missing, not to be written, on a disk that only reads, full): no instance can
    // run, and the program says so rather than end without a word.
    bool refused() const { return refusal_.failed(); }
    // The box of a refusal: the lock file and its folder named, the cause in the program's words
    // with the system's own in brackets.
    QString refusalText() const;

private:
    QString path_;
    WriteFailure refusal_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace jxc::win
