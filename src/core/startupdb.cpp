#include "core/startupdb.h"

#include "core/createtable.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/win/programdir.h"

namespace jxc {

namespace {

// Creates the file when missing and gives it its tables when it has none yet (a file made empty
// by an earlier start counts as new). A file that holds tables is left as it is.
bool ensureDatabase(const QString& name, const std::function<bool(db::Connection&)>& isNew,
                    const std::function<void(db::Connection&)>& fill)
{
    const QString path = win::dataPath(name);
    try {
        if (!db::Connection::databaseExists(path)) db::Connection::createDatabase(path);
        db::Connection c;
        c.open(path);
        if (isNew(c)) fill(c);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

}  // namespace

bool ensureStartupDatabases()
{
    bool ok = win::forceDirectories(win::programPath(QStringLiteral("data")));
    ok = ensureDatabase(
             QStringLiteral("jxc.mdb"),
             [](db::Connection& c) {
                 return c.tables().isEmpty();
             },
             [](db::Connection& c) { createAllTables(c); }) &&
         ok;
    ok = ensureDatabase(
             QStringLiteral("codeinfo.dll"),
             [](db::Connection& c) { return !c.tableExists(QStringLiteral("jxc_xtzt")); },
             [](db::Connection& c) { createAccountSetList(c); }) &&
         ok;
    return ok;
}

}  // namespace jxc
