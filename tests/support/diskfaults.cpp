/*
 * Makes the system itself refuse storage, through Linux mount namespaces, capabilities, ownership
 * and resource limits. Guard classes change that state in a constructor or in shut() and put it
 * back in the destructor. Mounts and capabilities change for the calling thread, so such a guard
 * has to be destroyed on the thread that made it, whereas the file handle limit covers the whole
 * process.
 */
#include "support/diskfaults.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace jxc::test {

SmallDisk::SmallDisk(int kib)
{
    if (!mountPoint_.isValid()) return;
    // Taken before the unshare, since afterwards the same path would name the new namespace and
    // there would be no way back.
    ownNamespace_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (ownNamespace_ < 0) return;
    ownFolder_ = QDir::currentPath();
    if (::unshare(CLONE_NEWNS) != 0) return;
    // Set before the mounts, so that the destructor goes back even when one of them fails.
    entered_ = true;
    // Nothing mounted from here on reaches the namespace the thread came from.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0777";
    mounted_ = ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Detaching works even while a file on the disk is still open; a plain unmount would be
    // refused as busy.
    if (mounted_) ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    // Joining a namespace moves the working folder to its root.
    if (entered_ && ::setns(ownNamespace_, CLONE_NEWNS) == 0) QDir::setCurrent(ownFolder_);
    if (ownNamespace_ >= 0) ::close(ownNamespace_);
}

qint64 SmallDisk::room() const
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(path()).constData(), &s) != 0) return 0;
    return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
}

void SmallDisk::leaveRoom(qint64 bytes)
{
    QFile filler(file(QStringLiteral("filler")));
    if (!filler.open(QIODevice::Append)) return;
    // Each round is flushed so that room() sees it. Whole blocks go in while more than `bytes` is
    // free, so the end may lie below it: from 12288 free and 10000 asked, one block leaves 8192.
    const QByteArray block(4096, 'x');
    while (room() > bytes && filler.write(block) == block.size()) filler.flush();
}

void SmallDisk::fill()
{
    QFile filler(file(QStringLiteral(".filler")));
    // Without a buffer, write() reports what the disk itself took, and a short count ends the loop
    // for that piece size.
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered)) return;
    // Large pieces first, then ever smaller ones, until not one byte more fits.
    for (qint64 piece = 1 << 16; piece >= 1; piece /= 2) {
        const QByteArray block(piece, 'f');
        while (filler.write(block) == piece) {
        }
    }
}

bool SmallDisk::makeReadOnly()
{
    // A remount sets the flags anew, hence the two repeated from the first mount. It is refused
    // while a file on the disk is open for writing.
    return mounted_ && ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs",
                               MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

bool SmallDisk::makeWritable()
{
    return mounted_ && ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
                               nullptr) == 0;
}

WithoutOverride::WithoutOverride()
{
    if (geteuid() != 0) return;
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2];
    std::copy(std::begin(saved_), std::end(saved_), lowered);
    // Only the effective set is lowered: the permitted one keeps the rights, so the destructor can
    // raise them again. CAP_FOWNER is 3, so word 0 loses bit 3, the mask 8.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) lowered[cap / 32].effective &= ~(1u << (cap % 32));
    lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
}

WithoutOverride::~WithoutOverride()
{
    if (lowered_) syscall(SYS_capset, &header_, saved_);
}

bool WithoutOverride::binding() const { return geteuid() != 0 || lowered_; }

bool damagePage(const QString& path, qint64 page, int pageSize)
{
    QFile f(path);
    if (page < 1 || pageSize <= 0 || !f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize)) return false;
    const QByteArray garbage(pageSize, '\x7f');
    return f.write(garbage) == garbage.size() && f.flush();
}

bool damageTable(db::Connection& c, const QString& table)
{
    const qint64 root = db::scalarText(c, QStringLiteral("select rootpage from sqlite_master where name=?"), {table}).toLongLong();
    const int pageSize = db::scalarText(c, QStringLiteral("PRAGMA page_size")).toInt();
    // A newer copy of the page in the log or the cache would hide the damage. Page 1 is refused
    // below, as it holds the file header and the schema.
    db::scalarText(c, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db::scalarText(c, QStringLiteral("PRAGMA shrink_memory"));
    return root > 1 && damagePage(c.fileName(), root, pageSize);
}

FolderOfAnother::FolderOfAnother() = default;

FolderOfAnother::~FolderOfAnother() { open(); }

void FolderOfAnother::open()
{
    asAClerk_.reset();
    // Back to the test's own (for QTemporaryDir to remove it, at the end).
    const QByteArray p = QFile::encodeName(path());
    [[maybe_unused]] const int owned = ::chown(p.constData(), ::geteuid(), ::getegid());
    ::chmod(p.constData(), 0700);
}

bool FolderOfAnother::shut()
{
    if (!dir_.isValid()) return false;
    const QByteArray p = QFile::encodeName(path());
    if (::geteuid() != 0) return ::chmod(p.constData(), 0555) == 0;
    // The superuser's own folder it could still write without its override: the folder becomes
    // another user's ("nobody").
    if (::chown(p.constData(), 65534, 65534) != 0 || ::chmod(p.constData(), 0755) != 0) return false;
    // Only now, since changing the mode of another user's folder needs CAP_FOWNER, which this
    // takes away.
    asAClerk_ = std::make_unique<WithoutOverride>();
    return asAClerk_->binding();
}

NoFileHandlesLeft::NoFileHandlesLeft()
{
    if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) return;
    // The limit just above the highest handle now open; the free ones below it are taken.
    int highest = 2;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        highest = std::max(highest, name.toInt());
    rlimit lowered = saved_;
    // With 7 as the highest handle the limit becomes 8, so no number above 7 is given out. The
    // hard limit stays, which lets the destructor raise the soft one again.
    lowered.rlim_cur = static_cast<rlim_t>(highest) + 1;
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return;
    lowered_ = true;
    for (;;) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            ready_ = errno == EMFILE;
            break;
        }
        fillers_.push_back(fd);
    }
}

NoFileHandlesLeft::~NoFileHandlesLeft()
{
    for (const int fd : fillers_) ::close(fd);
    if (lowered_) ::setrlimit(RLIMIT_NOFILE, &saved_);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // The flush brings out errors that a buffered write would keep until the close.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << f.errorString().toStdString();
    }
}

}  // namespace jxc::test
