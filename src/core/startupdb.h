#pragma once
// The start-up databases: data/jxc.mdb (the start-up account set) and data/codeinfo.dll (the
// account-set list). A new install has neither, and they are created, so the program starts
// instead of failing. Before anything writes to a file that exists, it is looked at read-only: a
// file that is not ours (another program's database) is refused and left as it was, a read-only
// mark is cleared before the first connection, and a folder or file that cannot be written is
// named in one clear box. An account set chosen at login is looked at the same way.

#include <QString>

#include <vector>

namespace jxc {

namespace db {
class Connection;
class DbError;
}

// Checks and creates what the program needs in data/. Returns the text of the one box that ends
// the start ("" when the databases are ready).
QString prepareStartupDatabases();

// The start-up set data/jxc.mdb lost from an installed program: deleted, emptied or no longer a
// set (its first page written over) while the set list names it, or damaged so that its tables
// cannot be read; on a server, its database dropped or holding no table while the list there names
// it. It is neither made afresh nor
// opened at the start; the login says so and offers its restore from a backup.
bool startupSetLost();

// On a server (data/server.ini), the question asked before the start makes anything there: the
// server and the databases the start would make (or fill, found without tables), and
// where the settings that named them are, so that a misspelt prefix is not answered with new
// empty books. "" when nothing is to be made (a lost start-up set is not made afresh), on files
// (a new install makes its own), and when the server does not answer (the start says that).
QString serverStartupQuestion();

// prepareStartupDatabases() without its text: true when the databases are ready.
inline bool ensureStartupDatabases() { return prepareStartupDatabases().isEmpty(); }

// Where a data file is refused: at start-up, which then ends, or when an account set is chosen
// at login, where another set can still be chosen.
enum class DataFileUse { Startup, Login };

// The box texts of a data folder and a data file that cannot be written.
QString dataFolderNotWritableText(const QString& folder, DataFileUse use = DataFileUse::Startup);
QString dataFileReadOnlyText(const QString& file, DataFileUse use = DataFileUse::Startup);
QString dataFileUnreadableText(const QString& file, const QString& why, DataFileUse use = DataFileUse::Startup);
// A folder where the data file `file` should be: no permission is at fault, the folder is in the way.
QString folderInFilesPlaceText(const QString& file, DataFileUse use = DataFileUse::Startup);

// Why an account set's file cannot be logged in to: the box, and the short note the login window
// keeps under its fields.
struct SetRefusal {
    QString text;
    QString note;
    // A file missing, empty or damaged: what its backups are for, and the box offers the restore.
    bool restorable = false;
    bool refused() const { return !text.isEmpty(); }
};

// One enabled set of the account-set list, as the login offers it. The list row's id is never given
// to another row: a set deleted and made again under its code, name and file is another row.
struct ListedSet {
    qint64 id = 0;
    QString sn;
    QString name;
    QString file;  // zt_dbname: the file under data/, or the database it maps to on a server
};

// The enabled sets of the account-set list open on `list`: the default set first, the others by
// code.
std::vector<ListedSet> readSetList(db::Connection& list);

// The set `chosen` from an earlier reading of the list, read again on `list`: refused when its row
// is gone (the set was deleted, and another may have been made under its code and file since) or
// no longer names it as it was chosen (renamed, disabled, another file), so that nothing is done in
// another set than the one on the screen.
SetRefusal checkSetStillListed(db::Connection& list, const ListedSet& chosen);

// Looks at the file of an account set (a file name under data/) read-only before a login opens it
// for writing: a file that is missing, empty, not a database, another program's database, or whose
// tables the login writes are damaged is refused and left byte for byte as it was, with nothing
// made beside it. The list names the file, so one that is not a set is this set damaged (its first
// page written over), and every such refusal offers the restore. A sound set has its read-only mark cleared, as the start-up files do, and is
// refused when it still cannot be written. On a server there is no file to look at. Each refusal is
// one sentence: the one cause, what to do, and at most a short text of the engine in brackets.
SetRefusal checkAccountSet(const QString& file);

// The set connected on `c` refused when the login could not write it (on a server: a read-only
// database, or a role that may not change the tables a login writes).
SetRefusal checkAccountSetWritable(db::Connection& c);

// A set whose database the login could not open (`e` the connection's error).
SetRefusal unopenedSet(const db::DbError& e);

// The whole file of the set connected on `c` checked, before an upgrade rewrites a set made by an
// earlier release: a damaged set is refused before any step writes into it. The server keeps its
// files sound itself.
SetRefusal checkAccountSetWhole(db::Connection& c);

}  // namespace jxc
