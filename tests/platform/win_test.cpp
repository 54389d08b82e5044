#include "platform/win/programdir.h"
#include "platform/win/registry.h"
#include "platform/win/singleinstance.h"
#include "support/diskfaults.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace jxc::win;

TEST(ProgramDir, JoinsNamesWrittenWithBackslashes)
{
    QTemporaryDir dir;
    setProgramDir(dir.path());
    EXPECT_EQ(dataPath(QStringLiteral("jxc.mdb")), dir.path() + QStringLiteral("/data/jxc.mdb"));
    EXPECT_EQ(programPath(QStringLiteral("report\\cgjh.fr3")), dir.path() + QStringLiteral("/report/cgjh.fr3"));
    setProgramDir({});
}

TEST(ProgramDir, PlainFileNames)
{
    EXPECT_TRUE(isPlainFileName(QStringLiteral("10000001.jpg")));
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "x..jpg"}) {
        EXPECT_FALSE(isPlainFileName(QString::fromUtf8(bad))) << bad;
    }
}

TEST(ProgramDir, ReadOnlyAttributeCleared)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/f");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFileDevice::ReadOwner);
    EXPECT_TRUE(isReadOnly(p));
    EXPECT_TRUE(clearReadOnly(p));
    EXPECT_FALSE(isReadOnly(p));
}

namespace {
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

// Each name and value is written, the file read again from scratch, and the text checked for
// readability: a registry key or a path stands in the file as itself, never as "%252F…".
TEST(Registry, NamesAndValuesRoundTripReadably)
{
    struct Case {
        const char* key;
        const char* name;
        const char* data;
        bool readable;  // the name stands in the file as written
    };
    const Case cases[] = {
        {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers", "/opt/jxc/jxc", "DisableNXShowUI", true},
        {"软件\\进销存\\设置", "/home/张三/进销存/jxc", "中文值，带逗号, 与\"引号\"", true},
        {"软件\\进销存\\设置", "a=b", "x=y", false},
        {"键]名", "; 像注释", "  两边有空格  ", false},
        {"百分号", "100%", "50%25 off", false},
        {"换行", "多行", "第一行\r\n第二行", true},
        {"空值", "空", "", true},
    };
    QTemporaryDir dir;
    setProgramDir(dir.path());
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key), name = QString::fromUtf8(c.name);
        bool found = true;
        registryRead(key, name, &found);
        EXPECT_FALSE(found) << c.name;
        EXPECT_TRUE(registryWrite(key, name, QString::fromUtf8(c.data))) << c.name;
    }
    const QString text = readAll(dir.path() + QStringLiteral("/registry.ini"));
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key), name = QString::fromUtf8(c.name);
        bool found = false;
        EXPECT_EQ(registryRead(key, name, &found), QString::fromUtf8(c.data)) << c.name;
        EXPECT_TRUE(found) << c.name;
        if (c.readable) {
            EXPECT_TRUE(text.contains(QLatin1Char('[') + key + QLatin1Char(']'))) << c.key;
            EXPECT_TRUE(text.contains(QLatin1Char('\n') + name + QLatin1Char('='))) << c.name;
        }
    }
    // Writing again replaces the value in place.
    EXPECT_TRUE(registryWrite(QStringLiteral("空值"), QStringLiteral("空"), QStringLiteral("有了")));
    EXPECT_EQ(registryRead(QStringLiteral("空值"), QStringLiteral("空")), QStringLiteral("有了"));
    EXPECT_EQ(readAll(dir.path() + QStringLiteral("/registry.ini")).count(QStringLiteral("空=")), 1);
    setProgramDir({});
}

// A file as the earlier QSettings-based writer left it: every name percent-encoded by us, then
// its '%' escaped again by QSettings. Its values are read, kept on the next write, and the file
// is rewritten readably.
TEST(Registry, FileWrittenTheOldWayIsReadAndRewrittenReadably)
{
    QTemporaryDir dir;
    setProgramDir(dir.path());
    const QString path = dir.path() + QStringLiteral("/registry.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"([%25E8%25BD%25AF%25E4%25BB%25B6%255C%25E8%25BF%259B%25E9%2594%2580%25E5%25AD%2598]
%252Fhome%252F%25E5%25BC%25A0%25E4%25B8%2589%252Fjxc="中文 值;=\"x\\y"
a%2520b%253Dc="  lead, comma"

[SOFTWARE%255CMicrosoft%255CWindows%2520NT%255CCurrentVersion%255CAppCompatFlags%255CLayers]
%252Fopt%252Fjxc%252Fjxc=DisableNXShowUI
)");
    f.close();
    const QString layers = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
    const QString ours = QStringLiteral("软件\\进销存");
    struct Expect {
        QString key, name, data;
    };
    const Expect stored[] = {
        {layers, QStringLiteral("/opt/jxc/jxc"), QStringLiteral("DisableNXShowUI")},
        {ours, QStringLiteral("/home/张三/jxc"), QStringLiteral("中文 值;=\"x\\y")},
        {ours, QStringLiteral("a b=c"), QStringLiteral("  lead, comma")},
    };
    for (const Expect& e : stored) EXPECT_EQ(registryRead(e.key, e.name), e.data) << qPrintable(e.name);

    ASSERT_TRUE(registryWrite(layers, QStringLiteral("/usr/bin/新"), QStringLiteral("DisableNXShowUI")));
    for (const Expect& e : stored) EXPECT_EQ(registryRead(e.key, e.name), e.data) << qPrintable(e.name);
    const QString text = readAll(path);
    // Past the first line (which describes the format), no name is encoded twice.
    EXPECT_FALSE(text.section(QLatin1Char('\n'), 1).contains(QStringLiteral("%25"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QLatin1Char('[') + layers + QStringLiteral("]\n/opt/jxc/jxc=DisableNXShowUI\n"))) << qPrintable(text);
    setProgramDir({});
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstReleases)
{
    QTemporaryDir dir;
    qputenv("JXC_INSTANCE_DIR", dir.path().toLocal8Bit());
    SingleInstance first(QStringLiteral("dnmavro"));
    SingleInstance second(QStringLiteral("dnmavro"));
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.refused());  // another instance: nothing to say, the start ends silently
    first.release();
    EXPECT_TRUE(second.acquire());
    qunsetenv("JXC_INSTANCE_DIR");
}

TEST(SingleInstance, ALockLeftByADeadProcessDoesNotBlock)
{
    QTemporaryDir dir;
    qputenv("JXC_INSTANCE_DIR", dir.path().toLocal8Bit());
    // A lock file as a crashed instance leaves it: a process id that no longer runs.
    QFile f(dir.path() + QStringLiteral("/dnmavro.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("999999\njxc\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    SingleInstance guard(QStringLiteral("dnmavro"));
    EXPECT_TRUE(guard.acquire());
    qunsetenv("JXC_INSTANCE_DIR");
}

// The lock file's folder as it fails on a clerk's machine: no instance can run, and the guard says
// why in Chinese with the folder named, the system's own words in brackets. Another instance is no
// such case (above).
struct FailingLockFolder {
    const char* name;
    const char* said;   // %1 the folder, %2 the system user, %3 a file in the way
    const char* words;  // the system's own
};
void PrintTo(const FailingLockFolder& f, std::ostream* os) { *os << f.name; }

class LockFolder : public ::testing::TestWithParam<FailingLockFolder> {};

TEST_P(LockFolder, IsRefusedWithItsTrueCause)
{
    const FailingLockFolder& p = GetParam();
    const std::string name = p.name;
    jxc::test::SmallDisk disk(1024);
    JXC_NEEDS_SMALL_DISK(disk);
    jxc::test::FolderOfAnother another;
    QString folder = disk.file(QStringLiteral("运行"));
    if (name == "FolderNotWritable") folder = another.path();  // another user's, that the operator may only read
    // A file where the folder, or one on its way, should be: that file is named (%3), not the folder.
    if (name == "AFileOnTheWay" || name == "AFileInThePlace") {
        QFile file(disk.file(QStringLiteral("运行")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        folder = disk.file(name == "AFileOnTheWay" ? QStringLiteral("运行/锁") : QStringLiteral("运行"));
    } else if (name == "FolderMissing") {
        // Another user's folder, where the lock's folder is not there and the operator may not make it.
        folder = another.file(QStringLiteral("运行"));
    } else {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    if (name == "DiskReadOnly" && !disk.makeReadOnly()) GTEST_SKIP() << "the disk cannot be made read-only here";
    if ((name == "FolderNotWritable" || name == "FolderMissing") && !another.shut())
        GTEST_SKIP() << "the superuser's rights cannot be given up here";
    if (name == "DiskFull") disk.fill();
    qputenv("JXC_INSTANCE_DIR", QFile::encodeName(folder));
    SingleInstance guard(QStringLiteral("dnmavro"));
    qunsetenv("JXC_INSTANCE_DIR");

    EXPECT_FALSE(guard.acquire());
    EXPECT_TRUE(guard.refused());
    const QString said = QString::fromUtf8(p.said)
                             .replace(QStringLiteral("%1"), QDir::toNativeSeparators(folder))
                             .replace(QStringLiteral("%2"), systemUser())
                             .replace(QStringLiteral("%3"), QDir::toNativeSeparators(disk.file(QStringLiteral("运行")))) +
                         QStringLiteral("（%1）").arg(QString::fromUtf8(p.words));
    EXPECT_EQ(guard.refusalText(), QStringLiteral("不能建立本系统的运行锁文件 %1，本系统不能启动。\r\n\r\n%2\r\n\r\n系统将退出！")
                                       .arg(QDir::toNativeSeparators(guard.lockPath()), said));
    EXPECT_FALSE(QFile::exists(guard.lockPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LockFolder,
    ::testing::Values(
        FailingLockFolder{"DiskReadOnly", "文件夹 %1 所在的磁盘只能读取，文件没有写入。请管理员让这个磁盘可以写入后再试。",
                          "Read-only file system"},
        FailingLockFolder{"FolderNotWritable",
                          "本工作站的系统用户 %2 没有写入文件夹 %1 的权限，文件没有写入。请管理员给系统用户 %2 "
                          "开放这个文件夹的写权限后再试。",
                          "Permission denied"},
        FailingLockFolder{"FolderMissing",
                          "文件夹 %1 不存在，也不能建立，文件没有写入。请管理员建立这个文件夹，并给系统用户 %2 "
                          "开放它的写权限后再试。",
                          "No such file or directory"},
        FailingLockFolder{"AFileOnTheWay", "%3 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名后再试。",
                          "Not a directory"},
        FailingLockFolder{"AFileInThePlace", "%3 是一个文件，不是文件夹，文件没有写入。请把这个文件移走或改名后再试。",
                          "Not a directory"},
        FailingLockFolder{"DiskFull", "磁盘空间不足，文件没有写入。请清理文件夹 %1 所在磁盘的空间后再试。",
                          "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });
