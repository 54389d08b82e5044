#include "platform/win/programdir.h"
#include "platform/win/registry.h"
#include "platform/win/singleinstance.h"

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

TEST(Registry, ValueNamedAfterAPathRoundTrips)
{
    QTemporaryDir dir;
    setProgramDir(dir.path());
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
    bool found = true;
    registryRead(key, QStringLiteral("/opt/jxc/jxc"), &found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(registryWrite(key, QStringLiteral("/opt/jxc/jxc"), QStringLiteral("DisableNXShowUI")));
    EXPECT_EQ(registryRead(key, QStringLiteral("/opt/jxc/jxc"), &found), QStringLiteral("DisableNXShowUI"));
    EXPECT_TRUE(found);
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
