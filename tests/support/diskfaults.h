#pragma once
// Places a file cannot be written to, as a clerk meets them: a disk with little room left, and a
// folder or file the operator may not write (the superuser giving up its override for the test).

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

namespace jxc::db {
class Connection;
}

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
    // Lets it be written again, as once the administrator has seen to it; false where it cannot.
    bool makeWritable();
    qint64 room() const;

private:
    QTemporaryDir mountPoint_;
    int ownNamespace_ = -1;  // the namespace the thread came from
    QString ownFolder_;      // and its working folder there
    bool entered_ = false;
    bool mounted_ = false;
};

// The superuser's rights to read and write any file, given up by this thread while it lives, so
// that a file's permissions bind as they bind a clerk. Nothing to give up for anyone else.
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

// Writes bytes of no meaning over page `page` (from 1, of `pageSize` bytes) of the database file
// `path`, as a failing disk or a copy cut short leaves one. False when it could not.
bool damagePage(const QString& path, qint64 page, int pageSize);

// Writes bytes of no meaning over the first page of `table` in the SQLite file `c` has open, its
// log copied into the file first and nothing of the table kept in the connection's memory: the
// engine's check (and a backup's) finds the set damaged, while what never reads the table (a
// login) works on. False when it could not.
bool damageTable(db::Connection& c, const QString& table);

// A folder the calling thread may not make files in once shut, as another user's folder that the
// operator may only read and enter: the files already in it stay writable. The superuser gives up
// its override for the time (WithoutOverride); where it cannot, shut() is false and the test skips.
class FolderOfAnother {
public:
    FolderOfAnother();
    ~FolderOfAnother();
    FolderOfAnother(const FolderOfAnother&) = delete;
    FolderOfAnother& operator=(const FolderOfAnother&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    bool shut();
    // The folder the operator's own again, as once the administrator has opened it.
    void open();

private:
    QTemporaryDir dir_;
    std::unique_ptr<WithoutOverride> asAClerk_;
};

// No file handle left for the process while it lives: the next open fails with "too many open
// files", as on a machine whose program has reached its limit. Other threads of the process meet
// it too, so it is held only around the one call a test looks at.
class NoFileHandlesLeft {
public:
    NoFileHandlesLeft();
    ~NoFileHandlesLeft();
    NoFileHandlesLeft(const NoFileHandlesLeft&) = delete;
    NoFileHandlesLeft& operator=(const NoFileHandlesLeft&) = delete;
    bool ready() const { return ready_; }

private:
    rlimit saved_{};
    bool lowered_ = false;
    bool ready_ = false;
    std::vector<int> fillers_;
};

// A file's whole content; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Makes the file with `bytes` as its content, the test failing where it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace jxc::test

#define JXC_NEEDS_SMALL_DISK(disk) \
    if (!(disk).ready()) GTEST_SKIP() << "no disk of its own can be mounted here"
