#pragma once
// The registry stand-in: an INI file in the program folder ("registry.ini"), keys as sections,
// written readably (see inifile.h).

#include <QString>

namespace jxc::win {

// Reads a string value; `found` tells whether it exists.
QString registryRead(const QString& key, const QString& name, bool* found = nullptr);
// Writes a string value; false when the file cannot be written.
bool registryWrite(const QString& key, const QString& name, const QString& data);

// Opens a file or a web address with the desktop's handler (help pages, template workbooks).
bool shellOpen(const QString& pathOrUrl);
// shellOpen, and when the page is missing or nothing can open it, a box that names the page.
bool openPage(const QString& pathOrUrl);

}  // namespace jxc::win
