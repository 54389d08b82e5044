#pragma once
// The start-up databases: data/jxc.mdb (the start-up account set) and data/codeinfo.dll (the
// account-set list). A new install has neither, and they are created, so the program starts
// instead of failing. Before anything writes to a file that exists, it is looked at read-only: a
// file that is not ours (another program's database) is refused and left as it was, a read-only
// mark is cleared before the first connection, and a folder or file that cannot be written is
// named in one clear box.

#include <QString>

namespace jxc {

// Checks and creates what the program needs in data/. Returns the text of the one box that ends
// the start ("" when the databases are ready).
QString prepareStartupDatabases();

// prepareStartupDatabases() without its text: true when the databases are ready.
inline bool ensureStartupDatabases() { return prepareStartupDatabases().isEmpty(); }

// The box texts of a data folder and a data file that cannot be written.
QString dataFolderNotWritableText(const QString& folder);
QString dataFileReadOnlyText(const QString& file);
QString dataFileUnreadableText(const QString& file, const QString& why);

}  // namespace jxc
