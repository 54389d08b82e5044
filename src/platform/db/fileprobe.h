#pragma once
// A look into a database file before anything opens it for writing: what it is and which tables it
// holds. Nothing is written to the file or beside it (no journal, no shared-memory file, no change
// of journal mode), so a file that turns out to be somebody else's is left byte for byte as it was.

#include <QString>
#include <QStringList>

namespace jxc::db {

class Connection;

struct FileProbe {
    enum class Kind {
        Missing,      // no such file
        Folder,       // a folder where the file should be
        Empty,        // zero bytes: a database not yet begun
        Unreadable,   // the file cannot be read (permissions, a failing disk)
        NotDatabase,  // not a database of our engine, or damaged
        Database,     // a database; `tables` lists its tables
    };
    Kind kind = Kind::Missing;
    QStringList tables;
    QString error;  // why it is Unreadable or NotDatabase
    bool damaged = false;  // NotDatabase: our engine's file whose pages cannot be read

    bool hasTable(const QString& name) const { return tables.contains(name, Qt::CaseInsensitive); }
};

FileProbe probeFile(const QString& path);

// The engine's quick check of a database file, read as probeFile reads it: of `tables` and their
// indexes, or of the whole file when `tables` is empty. "" when sound, else the engine's report
// (its first lines). Reads through the engine only, so it may run while this program has the file
// open on another connection (a plain open and close of the file would drop that connection's
// locks). `unreadable`, when given, is set when the report is not of damage but that the file could
// not be read (gone meanwhile, permissions, a failing disk).
QString quickCheckFile(const QString& path, const QStringList& tables = {}, bool* unreadable = nullptr);

// Whether the engine could write the database file: it opens a file that the system will not let
// it write (permissions, an immutable file, a read-only medium) for reading only. Opens the file
// without reading or writing a page, through the engine, as quickCheckFile does.
bool databaseFileWritable(const QString& path);

// Whether the open connection `c` may add and change rows of `tables`: not when its file is one the
// engine could open for reading only, nor on a server database that is read-only (a standby, a
// read-only default) or whose tables the role may not change. Writes nothing.
bool mayWrite(Connection& c, const QStringList& tables);

}  // namespace jxc::db
