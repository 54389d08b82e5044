#pragma once
// A look into a database file before anything opens it for writing: what it is and which tables it
// holds. Nothing is written to the file or beside it (no journal, no shared-memory file, no change
// of journal mode), so a file that turns out to be somebody else's is left byte for byte as it was.

#include <QString>
#include <QStringList>

namespace jxc::db {

struct FileProbe {
    enum class Kind {
        Missing,      // no such file
        Empty,        // zero bytes: a database not yet begun
        Unreadable,   // the file cannot be read at all (permissions)
        NotDatabase,  // not a database of our engine, or damaged
        Database,     // a database; `tables` lists its tables
    };
    Kind kind = Kind::Missing;
    QStringList tables;
    QString error;  // why it is Unreadable or NotDatabase

    bool hasTable(const QString& name) const { return tables.contains(name, Qt::CaseInsensitive); }
};

FileProbe probeFile(const QString& path);

}  // namespace jxc::db
