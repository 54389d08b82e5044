#include "core/appstate.h"

#include <QCoreApplication>

namespace jxc {

namespace {
bool ending = false;
int exitCode = 0;
}  // namespace

void requestProgramEnd(int code)
{
    ending = true;
    exitCode = code;
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

bool programEnding() { return ending; }

int programExitCode() { return exitCode; }

void resetProgramEnd()
{
    ending = false;
    exitCode = 0;
}

}  // namespace jxc
