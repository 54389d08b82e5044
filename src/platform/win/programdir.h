#pragma once
// The program folder: everything the system keeps sits beside its executable (data/, report/,
// Layout/, picture/, tmp/, skinfiles/, 模板文件/). Tests point it at a temporary folder.

#include <QString>

namespace jxc::win {

// The program folder, without a trailing '/'. Defaults to the executable's folder; the environment
// variable JXC_PROGRAM_DIR overrides it (used by tests that start the program).
QString programDir();
void setProgramDir(const QString& dir);

// programDir() + "/" + relative; names written with '\' are joined with '/'.
QString programPath(const QString& relative);
// programPath("data/" + file)
QString dataPath(const QString& file);

// The stand-in for the Windows folder (for the engine-library copy at start-up): a folder inside
// the program folder.
QString windowsDir();

// Makes a file writable by its owner (the read-only attribute cleared). Returns false on failure.
bool clearReadOnly(const QString& path);
bool isReadOnly(const QString& path);
// Whether the disk that holds `path` (or its nearest folder that exists) may only be read: a
// write-protected medium, a disk mounted read-only. No permission makes it writable.
bool onReadOnlyDisk(const QString& path);

// Creates the folder and its parents; true when it exists afterwards.
bool forceDirectories(const QString& dir);

// Whether `name` is a plain file name: no separators, no "..", no NUL, not empty.
bool isPlainFileName(const QString& name);

}  // namespace jxc::win
