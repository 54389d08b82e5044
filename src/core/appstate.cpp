#include "core/appstate.h"

#include <QCoreApplication>
#include <QThread>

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
    ending = false;
    exitCode = 0;
}

}  // namespace jxc
