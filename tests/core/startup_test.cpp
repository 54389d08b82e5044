#include "core/forms/loading.h"
#include "core/forms/mainform.h"
#include "core/loginstate.h"
#include "core/product.h"
#include "core/startupdb.h"
#include "core/datamodule.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"
#include "support/diskfaults.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace jxc;

TEST(Loading, ThreeTextsThenCloseOnTheThirdTick)
{
    test::TempProgramDir dir;
    ui::ScriptedDialogs d;
    QStringList texts;
    d.onModal(QStringLiteral("TF_Loading"), [&](ui::Form* f) {
        auto* w = static_cast<TF_Loading*>(f);
        w->Timer1.setEnabled(false);  // the test is the clock
        texts << w->lMsg->text();
        for (int tick = 0; tick < 3 && w->isVisible(); ++tick) {
            w->Timer1Timer();
            texts << (w->isVisible() ? w->lMsg->text() : QStringLiteral("<closed>"));
        }
        EXPECT_EQ(w->windowTitle(), QStringLiteral("OrlentaKestrova管理系统"));
    });
    TF_Loading w;
    EXPECT_EQ(w.showModal(), QDialog::Accepted);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("正在装载系统......"), QStringLiteral("正在设置环境参数......"),
                                  QStringLiteral("系统即将启动......"), QStringLiteral("<closed>")}));
    EXPECT_EQ(w.size(), QSize(700, 323));
}

TEST(Loading, FixesTheProcessFormatsOnlyWhenTheyDiffer)
{
    fmt::FormatSettings& f = fmt::formatSettings();
    const fmt::FormatSettings saved = f;
    fmt::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)); });
    f.shortDateFormat = QStringLiteral("M/d/yyyy");
    f.longTimeFormat = QStringLiteral("h:mm:ss AP");
    {
        test::TempProgramDir dir;
        TF_Loading w;
        w.FormActivate();
        w.Timer1.setEnabled(false);
    }
    EXPECT_EQ(f.shortDateFormat, QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(f.longTimeFormat, QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(f.dateSeparator, QLatin1Char('-'));
    EXPECT_EQ(fmt::defaultDateTimeText(fmt::now()), QStringLiteral("2024-03-05 09:05:07"));
    f = saved;
    fmt::setClock({});
}

TEST(Loading, RegistryValueAndLibraryCopyNeverOverwrite)
{
    test::TempProgramDir dir;
    const QString exe = QCoreApplication::applicationFilePath();
    win::registryWrite(kRegLayersKey, exe, QStringLiteral("Something else"));
    QDir().mkpath(win::windowsDir() + QStringLiteral("/SysWOW64"));
    QDir().mkpath(win::windowsDir() + QStringLiteral("/system32"));
    auto write = [](const QString& p, const QByteArray& b) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    write(win::dataPath(QStringLiteral("msjet64.dll")), "64");
    write(win::dataPath(QStringLiteral("msjet32.dll")), "32");
    TF_Loading w;
    w.FormActivate();
    w.Timer1.setEnabled(false);
    EXPECT_EQ(win::registryRead(kRegLayersKey, exe), QStringLiteral("Something else"));
    QFile copied(win::windowsDir() + QStringLiteral("/SysWOW64/msjet40.dll"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("64"));  // the 64-bit source where SysWOW64 exists
    EXPECT_FALSE(QFile::exists(win::windowsDir() + QStringLiteral("/system32/msjet40.dll")));
    copied.close();
    write(win::dataPath(QStringLiteral("msjet64.dll")), "new");
    w.copyEngineLibrary();
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("64"));
}

TEST(MainFormFirstShow, CaptionsSkinFallbackAndLogin)
{
    test::TempProgramDir dir;
    ui::ScriptedDialogs d;
    setProductConstants();
    ASSERT_TRUE(ensureStartupDatabases());
    createDataModule();
    F_DataModule->DataModuleCreate();
    QString skin;
    int logins = 0;
    TF_MainForm::applySkinHook() = [&](const QString& s) { skin = s; };
    TF_MainForm::loginHook() = [&] { return ++logins > 0; };
    {
        TF_MainForm w;
        w.show();
        // The activation right after the login puts the company's short name into the caption.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("OrlentaKestrova管理系统 [") + companyShortName + QStringLiteral("] 2023V1"));
        EXPECT_EQ(w.homeUrl->text(), QStringLiteral("　OrlentaKestrova"));
        EXPECT_EQ(skin, QStringLiteral("iMaginary"));  // no skin table yet
        EXPECT_EQ(logins, 1);
        EXPECT_TRUE(w.Timer1.enabled());
        EXPECT_EQ(w.Timer1.interval(), 200);
        w.hide();
        w.show();
        EXPECT_EQ(logins, 1);  // only the first show logs in
    }
    TF_MainForm::applySkinHook() = {};
    TF_MainForm::loginHook() = {};
    destroyDataModule();
}

#ifdef JXC_APP_BINARY
TEST(Program, ASecondStartEndsAtOnceWithoutAWindow)
{
    QTemporaryDir lockDir;
    QTemporaryDir appDir;
    QDir(appDir.path()).mkpath(QStringLiteral("data"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JXC_INSTANCE_DIR"), lockDir.path());
    env.insert(QStringLiteral("JXC_PROGRAM_DIR"), appDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(JXC_APP_BINARY), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first instance holds the guard once its lock file exists.
    for (int i = 0; i < 100 && !QFile::exists(lockDir.path() + QStringLiteral("/dnmavro.lock")); ++i) {
        QThread::msleep(50);
    }
    ASSERT_TRUE(QFile::exists(lockDir.path() + QStringLiteral("/dnmavro.lock")));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(JXC_APP_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(5000)) << "the second instance kept running";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    EXPECT_EQ(first.state(), QProcess::Running);
    // After the loading window (about three seconds) the first creates the start-up databases.
    const QString mdb = appDir.path() + QStringLiteral("/data/codeinfo.dll");
    for (int i = 0; i < 200 && !QFile::exists(mdb); ++i) QThread::msleep(50);
    first.kill();
    first.waitForFinished(5000);
    // The start-up databases of a new install were created by the first instance.
    EXPECT_TRUE(QFile::exists(appDir.path() + QStringLiteral("/data/jxc.mdb")));
    EXPECT_TRUE(QFile::exists(appDir.path() + QStringLiteral("/data/codeinfo.dll")));
}

// A start where the system's temporary folder cannot be used (a file in its place, a folder that is
// not there) or can, from a folder of its own: the program comes up to its login with its skin on
// (the skin's images are made then), and writes nothing outside its own folders: nothing into the
// folder it was started in, the temporary folder or the root of the disk.
class StartWithTemporaryFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(StartWithTemporaryFolder, WritesNothingOutsideTheProgramsFolders)
{
    const std::string name = GetParam();
    QTemporaryDir lockDir, appDir, started, around, session;
    QDir(appDir.path()).mkpath(QStringLiteral("skinfiles"));
    const QDir skins(QStringLiteral(JXC_TEST_SOURCE_DIR "/../assets/skinfiles"));
    for (const QString& f : skins.entryList({QStringLiteral("*.skinres")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(skins.filePath(f), appDir.path() + QStringLiteral("/skinfiles/") + f));
    QString temp = around.path() + QStringLiteral("/tmp");
    if (name == "AFileInItsPlace") test::writeFile(temp, "not a folder");
    if (name == "Sound") {
        ASSERT_TRUE(QDir().mkpath(temp));
    }
    const auto everything = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList rootBefore = everything(QStringLiteral("/"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JXC_INSTANCE_DIR"), lockDir.path());
    env.insert(QStringLiteral("JXC_PROGRAM_DIR"), appDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), temp);
    // The session's own folder, as a desktop login gives one: without it the toolkit makes one of
    // its own in the temporary folder (in "/" where that folder is missing), which is not the
    // program's doing.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(started.path());
    program.start(QStringLiteral(JXC_APP_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The skin goes on right after the start-up databases are opened, before the login window: the
    // program is given ample time past the set list's creation to get there.
    const QString list = appDir.path() + QStringLiteral("/data/codeinfo.dll");
    for (int i = 0; i < 300 && !QFile::exists(list); ++i) QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(list));
    QThread::msleep(2000);
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(5000);

    EXPECT_EQ(everything(started.path()), QStringList()) << "the folder the program was started in";
    EXPECT_EQ(everything(lockDir.path()), QStringList{QStringLiteral("dnmavro.lock")});
    if (name == "AFileInItsPlace") EXPECT_EQ(test::readFile(temp), QByteArray("not a folder"));
    else if (name == "Missing") EXPECT_FALSE(QFileInfo::exists(temp));
    else EXPECT_EQ(everything(temp), QStringList()) << "the temporary folder";
    for (const QString& entry : everything(QStringLiteral("/")))
        EXPECT_TRUE(rootBefore.contains(entry)) << "written into /: " << entry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, StartWithTemporaryFolder, ::testing::Values("Sound", "AFileInItsPlace", "Missing"),
                         [](const auto& info) { return std::string(info.param); });
#endif
