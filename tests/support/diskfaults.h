#pragma once
// Places a file cannot be written to, as a clerk meets them: a disk with little room left, and a
// folder or file the operator may not write (the superuser giving up its override for the test).

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <linux/capability.h>

namespace jxc::test {

// A disk of `kib` KiB of its own (a tmpfs), seen by the calling thread alone: it is mounted in a
// mount namespace that only this thread enters, so nothing else on the machine sees it, and it
// goes with the test (or with the process, should the test die). Where the system lets no one
// mount (no superuser), ready() is false and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kib = 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return mounted_; }
    QString path() const { return mountPoint_.path(); }
    QString file(const QString& name) const { return mountPoint_.filePath(name); }
    // Fills the disk with a file of no meaning until about `bytes` are left.
    void leaveRoom(qint64 bytes);
    // Takes every byte still free, to the last one.
    void fill();
    // Lets the disk be read only from now on, as a write-protected medium; false where it cannot.
    bool makeReadOnly();
    qint64 room() const;

private:
    QTemporaryDir mountPoint_;
    int ownNamespace_ = -1;  // the namespace the thread came from
    QString ownFolder_;      // and its working folder there
    bool entered_ = false;
    bool mounted_ = false;
};

// The superuser's rights to write any file, given up by this thread while it lives, so that a
// file's permissions bind as they bind a clerk. Nothing to give up for anyone else.
class WithoutOverride {
public:
    WithoutOverride();
    ~WithoutOverride();
    WithoutOverride(const WithoutOverride&) = delete;
    WithoutOverride& operator=(const WithoutOverride&) = delete;
    bool binding() const;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// A file's whole content; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Makes the file with `bytes` as its content, the test failing where it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace jxc::test

#define JXC_NEEDS_SMALL_DISK(disk) \
    if (!(disk).ready()) GTEST_SKIP() << "no disk of its own can be mounted here"
