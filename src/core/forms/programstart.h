#pragma once
// The program's start and end, as main() runs them around the application's loop. main() keeps
// what only it can do (one instance, the application object, registering every module's
// windows); the order in between lives here, where a test runs it on a temporary program folder.

namespace jxc {

namespace win {
class SingleInstance;
}

// The exception route, the loading window, the program folders, the start-up databases (a
// problem ends the start with one box), the data module and the main window with its login.
// False when the program ends here; programExitCode() then holds its exit code.
bool startProgram();

// The one-instance guard that could not be made (SingleInstance::refused: its folder missing, not
// to be written, on a disk that only reads): said in one box, as every other end of the start;
// programExitCode() then holds the exit code. Another instance running is no refusal and ends
// the start without a word in main().
void refuseStart(const win::SingleInstance& guard);

// Closes the windows and every connection, so that no journal file stays beside a database.
void endProgram();

}  // namespace jxc
