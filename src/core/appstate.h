#pragma once
// Ending the program from deep inside (the global exception handler, a cancelled start-up login).

namespace jxc {

// Asks the program to end: stops the event loop when it runs, and makes main() return before it
// starts one. The main window's exit question and exit backup do not run.
void requestProgramEnd(int exitCode = 0);
bool programEnding();
int programExitCode();
// Tests reset the request between cases.
void resetProgramEnd();

}  // namespace jxc
