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
