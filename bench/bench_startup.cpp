// The start of the program, from the loading window closing to the login window shown and
// filled (the account sets, the operators of the first set, the password hint): the start-up
// databases checked, the data module, the skin, the main window built and shown, the login window
// made and activated. Goal 200 ms. Its floor: the two start-up files opened and the few rows the
// login window shows read by plain statements.
//
// Each start runs in a program folder of its own making, with the shipped skins beside it, as a
// program that has started before (its databases exist); the skin in force is cleared between
// starts, as a new process has none.

#include "benchdata.h"

#include "core/appstate.h"
#include "core/forms/programstart.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/win/programdir.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

// The program folder's skins, copied from the built program's folder.
void copySkins(const QString& to)
{
    const QString from = QStringLiteral(JXC_APP_DIR "/skinfiles");
    QDir().mkpath(to + QStringLiteral("/skinfiles"));
    QDirIterator it(from, QDir::Files);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile::copy(f, to + QStringLiteral("/skinfiles/") + it.fileName());
    }
}

// One start up to the login window, which is then cancelled (the program ends as it would).
// Returns the seconds from the loading window's end to the login window shown.
double startToLogin()
{
    resetProgramEnd();
    qApp->setStyleSheet(QString());
    ui::ScriptedDialogs dialogs;
    Clock::time_point loadingEnd{}, loginShown{};
    dialogs.onModal(QStringLiteral("TF_Loading"), [&](ui::Form* f) {
        f->accept();
        loadingEnd = Clock::now();
    });
    dialogs.onModal(QStringLiteral("TF_Login"), [&](ui::Form* f) {
        QApplication::processEvents();  // what the window shows is painted
        loginShown = Clock::now();
        f->reject();
    });
    startProgram();
    endProgram();
    if (loginShown == Clock::time_point{}) return -1;
    return std::chrono::duration<double>(loginShown - loadingEnd).count();
}

void startBench(benchmark::State& state)
{
    for (auto _ : state) {
        const double s = startToLogin();
        if (s < 0) {
            state.SkipWithError("the login window never showed");
            return;
        }
        state.SetIterationTime(s);
    }
}

// The least a login window needs: both files opened, the account sets and the first set's
// operators read.
void floorBench(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        db::Connection list, set;
        list.open(win::dataPath(QStringLiteral("codeinfo.dll")));
        set.open(win::dataPath(QStringLiteral("jxc.mdb")));
        int rows = 0;
        for (db::Statement st(list, QStringLiteral("select zt_name,zt_dbname from jxc_xtzt")); st.next();) ++rows;
        for (db::Statement st(set, QStringLiteral("select a_name,a_pwd from jxc_admin")); st.next();) ++rows;
        benchmark::DoNotOptimize(rows);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    QTemporaryDir folder;
    win::setProgramDir(folder.path());
    copySkins(folder.path());
    // The first start of a new install makes the start-up databases; the starts measured find them.
    if (startToLogin() < 0) {
        std::fprintf(stderr, "the login window never showed\n");
        return 1;
    }

    bench::FloorReporter reporter;
    bench::registerRoutine(reporter, "程序启动/loading window to login window", startBench, floorBench, 10, 200000, 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
