#include "core/appstate.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace jxc {

namespace {
bool ending = false;
int exitCode = 0;
}  // namespace

void requestProgramEnd(int code)
{
    ending = true;
    exitCode = code;
    // Only a running loop is told to stop: Qt's exit() outside any loop would make every later
    // modal loop return at once, while main() checks programEnding() before it starts one.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(code);
}

bool programEnding() { return ending; }

int programExitCode() { return exitCode; }

void resetProgramEnd()
{
    const bool wasEnding = ending;
    ending = false;
    exitCode = 0;
    // Qt remembers an exit() asked inside a loop and makes every later loop return at once,
    // until the application's own loop runs again: run it once, empty.
    if (wasEnding && QCoreApplication::instance() && QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

}  // namespace jxc
