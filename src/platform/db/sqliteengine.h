#pragma once
// The embedded engine: one SQLite file per database.

#include "platform/db/engine.h"

namespace jxc::db::detail {

// Opens an existing file; throws DbError naming it when it is missing, not a database or damaged.
std::unique_ptr<Engine> openSqlite(const QString& path);
// Creates an empty database file (owner and group only); fails if it exists.
void createSqliteFile(const QString& path);
// Removes the file with the journal and lock files beside it, unless another connection holds a
// key of it or is writing (DbError with kDatabaseInUse).
void dropSqliteFile(const QString& path);
// The page-level copy of an SQLite database into a checked file (see Connection::backupTo).
bool sqliteBackup(Engine& source, const QString& target);

}  // namespace jxc::db::detail
