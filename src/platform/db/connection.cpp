/*
 * Opens a database by name and runs SQL on it through one detail::Engine, so that callers use the
 * same calls for SQLite and PostgreSQL. A server URI goes to that server, another name to the
 * server given to setServer, or to a local file when none is set. Prepared cursors are lent from a
 * cache keyed by the SQL text, and begin, commit and rollback share a nesting depth whose inner
 * levels are savepoints. Server settings, waits and the statement hook are held once for the
 * program; engine, cache and depth belong to each connection.
 */
#include "platform/db/connection.h"

#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/engine.h"
#include "platform/db/pgengine.h"
#include "platform/db/sqliteengine.h"
#include "platform/db/statement.h"

#include <QFileInfo>

#include <unordered_map>

namespace jxc::db {

namespace {

Connection::StatementHook& hookSlot()
{
    static Connection::StatementHook hook;
    return hook;
}
int hookCount = 0;

std::optional<ServerConfig>& serverSlot()
{
    static std::optional<ServerConfig> s;
    return s;
}

ServerSettingsReader& readerSlot()
{
    static ServerSettingsReader reader;
    return reader;
}

bool isServerUri(const QString& name)
{
    return name.startsWith(QLatin1String("postgresql://")) || name.startsWith(QLatin1String("postgres://"));
}

}  // namespace

QString ServerConfig::databaseName(const QString& filePath) const
{
    // completeBaseName cuts only the last suffix: with the prefix "jxc_", "D:/data/Shop.2024.db"
    // becomes "jxc_shop.2024". The folder is dropped, so files of the same name in two folders
    // mean the same server database.
    return (prefix + QFileInfo(filePath).completeBaseName()).toLower();
}

namespace {
ServerWaits waits;
}

const ServerWaits& serverWaits() { return waits; }
void setServerWaits(const ServerWaits& w) { waits = w; }

void setServer(std::optional<ServerConfig> server) { serverSlot() = std::move(server); }

const std::optional<ServerConfig>& server() { return serverSlot(); }

void setServerSettingsReader(ServerSettingsReader reader) { readerSlot() = std::move(reader); }

namespace detail {

// Looks for a newer login after `refused` was turned down: asks the settings reader and returns
// `refused` with the new user and password, or nullopt when there is nothing new to try.
std::optional<ServerConfig> credentialsReadAgain(const ServerConfig& refused)
{
    const std::optional<ServerConfig>& set = serverSlot();
    // Only the login in force on the server the program works on: a copy between two named
    // servers, or a login as another user, has no settings file of its own.
    if (!set || !readerSlot() || set->host != refused.host || set->port != refused.port || set->user != refused.user ||
        set->password != refused.password)
        return std::nullopt;
    const std::optional<ServerConfig> now = readerSlot()();
    // Settings that now name another host, port or prefix lead to other databases; their login
    // must not be used for this one.
    if (!now || now->host != set->host || now->port != set->port || now->prefix != set->prefix) return std::nullopt;
    // The same login would only be refused again.
    if (now->user == refused.user && now->password == refused.password) return std::nullopt;
    ServerConfig fresh = refused;
    fresh.user = now->user;
    fresh.password = now->password;
    return fresh;
}

// Puts a login that worked into the settings in force, so that later opens start with it. Host and
// port must match, or the login of some other server would replace the program's own.
void keepCredentials(const ServerConfig& taken)
{
    std::optional<ServerConfig>& set = serverSlot();
    if (!set || set->host != taken.host || set->port != taken.port) return;
    set->user = taken.user;
    set->password = taken.password;
}

}  // namespace detail

void pingServer(const ServerConfig& server) { detail::pingPg(server); }

void dropServerDatabases(const ServerConfig& server) { detail::dropPgDatabases(server); }

void copyServerDatabase(const ServerConfig& server, const QString& source, const QString& target)
{
    detail::copyPgDatabase(server, source, target);
}

// Prepared cursors by SQL text. `users` is 0 or 1, because acquire() lends a cached cursor to one
// holder at a time. The cursor sits behind a pointer, so the address lent out stays valid when the
// map grows.
struct Connection::Cache {
    struct Entry {
        std::unique_ptr<detail::Cursor> cursor;
        int users = 0;
    };
    std::unordered_map<QString, Entry> entries;

    // Drops the cursors no statement holds; a held one stays until its holder lets it go.
    void trim()
    {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.users == 0) it = entries.erase(it);
            else ++it;
        }
    }
};

Connection::Connection() : cache_(std::make_unique<Cache>()) {}

Connection::~Connection() { close(); }

// Callers build the engine as the argument, after close(): if opening throws, this is not reached
// and the connection stays closed.
void Connection::attach(std::unique_ptr<detail::Engine> engine, const QString& name)
{
    engine_ = std::move(engine);
    name_ = name;
    depth_ = 0;
    readOnly_ = false;
}

void Connection::open(const QString& name)
{
    close();
    if (isServerUri(name)) {
        attach(detail::openPgUri(name), detail::pgDisplayName(name));
    } else if (const auto& s = server()) {
        const QString db = s->databaseName(name);
        attach(detail::openPg(*s, db), detail::pgDisplayName(*s, db));
    } else {
        attach(detail::openSqlite(name), name);
    }
}

void Connection::openFile(const QString& path)
{
    close();
    attach(detail::openSqlite(path), path);
}

void Connection::openFileReadOnly(const QString& path)
{
    close();
    attach(detail::openSqliteReadOnly(path), path);
    // Set after attach(), which resets it.
    readOnly_ = true;
}

void Connection::close()
{
    if (!engine_) return;
    // Cursors were prepared by the engine, so they go before it.
    cache_->entries.clear();
    engine_.reset();
    depth_ = 0;
}

EngineKind Connection::engine() const
{
    requireOpen();
    return engine_->kind();
}

bool Connection::rowsTravel() const { return engine() == EngineKind::PostgreSQL; }

bool Connection::plannerKnowsSpreads() const { return engine() == EngineKind::PostgreSQL; }

void Connection::requireOpen() const
{
    if (!engine_) throw DbError(QStringLiteral("数据库未连接"), name_);
}

// The engine is revived only at depth 0: an open transaction lives in its session and could not go
// on in a new one.
void Connection::requireLive()
{
    requireOpen();
    if (depth_ == 0) engine_->revive();
}

void Connection::createDatabase(const QString& name)
{
    if (isServerUri(name)) {
        detail::createPgDatabaseUri(name);
    } else if (const auto& s = server()) {
        detail::createPgDatabase(*s, s->databaseName(name));
    } else {
        detail::createSqliteFile(name);
    }
}

bool Connection::databaseExists(const QString& name)
{
    if (isServerUri(name)) return detail::pgDatabaseExistsUri(name);
    if (const auto& s = server()) return detail::pgDatabaseExists(*s, s->databaseName(name));
    return QFileInfo::exists(name);
}

void Connection::setStatementHook(StatementHook hook)
{
    hookSlot() = std::move(hook);
    hookCount = 0;
}

void Connection::beforeStatement(const QString& sql) const
{
    // Counted before the call, so the first statement after setStatementHook is number 1. A hook
    // that throws keeps the statement from reaching the engine.
    if (auto& hook = hookSlot()) hook(++hookCount, sql);
}

// Lends a cursor for `sql`. `own` stays empty when the cursor is the cached one, and only then is
// a release(sql) due: releasing after an own cursor would take away the count of the statement
// that holds the cached one.
detail::Cursor* Connection::acquire(const QString& sql, std::unique_ptr<detail::Cursor>& own)
{
    requireLive();
    auto it = cache_->entries.find(sql);
    if (it == cache_->entries.end()) {
        auto cursor = engine_->prepare(sql);
        // A soft limit: when all 512 cursors are held, trim() drops none and the map grows past
        // it. The new cursor is prepared first, so SQL that fails to prepare costs no cached one.
        if (cache_->entries.size() >= 512) cache_->trim();
        it = cache_->entries.emplace(sql, Cache::Entry{std::move(cursor), 0}).first;
    } else if (it->second.users > 0) {
        // The same text run again while an earlier run is still being read (a walk that writes
        // with the statement it reads by): a cursor of its own, kept beside the cached one.
        own = engine_->prepare(sql);
        return own.get();
    }
    ++it->second.users;
    return it->second.cursor.get();
}

void Connection::release(const QString& sql)
{
    // The entry may be gone, since close() empties the cache even while a cursor is lent.
    auto it = cache_->entries.find(sql);
    if (it != cache_->entries.end() && it->second.users > 0) --it->second.users;
}

int Connection::exec(const QString& sql, const Params& params)
{
    requireLive();
    // Only the text is looked at, so a semicolon inside a quoted literal also leads here. With
    // parameters the text is run as one statement.
    if (params.isEmpty() && sql.contains(QLatin1Char(';'))) {
        // A script of several statements (schema creation); run each in turn.
        guardAutocommitWrite();
        beforeStatement(sql);
        return engine_->execScript(sql);
    }
    Statement st(*this, sql);
    st.bindAll(params);
    st.run();
    return st.changes();
}

void Connection::runWriteGuard()
{
    // The guard may run SQL on this same connection; the flag keeps that SQL from calling the
    // guard again. It is cleared on a throw too, or later writes would go unguarded.
    guarding_ = true;
    try {
        writeGuard_();
    } catch (...) {
        guarding_ = false;
        throw;
    }
    guarding_ = false;
}

void Connection::guardAutocommitWrite()
{
    // Inside a transaction begin() has already run the guard.
    if (depth_ > 0 || !writeGuard_ || guarding_) return;
    runWriteGuard();
}

qint64 Connection::lastInsertId() const { return engine_ ? engine_->lastInsertId() : 0; }

void Connection::begin()
{
    requireLive();
    if (depth_ == 0) {
        beforeStatement(QStringLiteral("BEGIN IMMEDIATE"));
        engine_->begin();
        // Raised only once the engine has begun, so a failed begin leaves the depth at 0. The
        // guard then runs inside the transaction, and its refusal undoes it before reaching the
        // caller.
        ++depth_;
        if (writeGuard_ && !guarding_) {
            try {
                runWriteGuard();
            } catch (...) {
                rollback();
                throw;
            }
        }
        return;
    }
    // Savepoints are named by the depth before the step: the second begin() finds depth 1, makes
    // sp1 and goes to 2. commit() at depth 2 releases sp1, and rollback() lowers the depth first
    // and undoes the same sp1.
    exec(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    ++depth_;
}

void Connection::commit()
{
    if (depth_ <= 0) return;
    if (depth_ == 1) {
        beforeStatement(QStringLiteral("COMMIT"));
        engine_->commit();
    } else {
        exec(QStringLiteral("RELEASE sp%1").arg(depth_ - 1));
    }
    // Lowered only after the engine succeeded: a commit that throws leaves the depth as it was, so
    // that the rollback in ~Transaction still applies.
    --depth_;
    // Only the outermost commit makes the work lasting. The depth is already 0 here, so the
    // callback may itself call checkpoint() or begin().
    if (depth_ == 0 && afterCommit_) afterCommit_();
}

bool Connection::checkpoint()
{
    if (!engine_) return true;
    // False tells the caller to try again later; a closed connection has nothing left to copy and
    // counts as whole.
    if (depth_ > 0) return false;
    return engine_->checkpoint();
}

void Connection::rollback()
{
    if (depth_ <= 0 || !engine_) return;
    --depth_;
    if (!engine_->inTransaction()) {
        // The engine has already rolled the whole transaction back (after some I/O or busy errors).
        depth_ = 0;
        return;
    }
    try {
        if (depth_ == 0) {
            engine_->rollback();
        } else {
            // ROLLBACK TO undoes the work but keeps the savepoint, so RELEASE has to remove it.
            // From depth 3 this undoes sp2 and leaves depth 2 open.
            engine_->execScript(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(depth_));
        }
    } catch (const DbError&) {
        // A rollback that fails leaves nothing more to undo here; the caller's error stands.
    }
}

bool Connection::tableExists(const QString& table)
{
    requireLive();
    return engine_->tableExists(table);
}

bool Connection::columnExists(const QString& table, const QString& column)
{
    requireLive();
    return engine_->columnExists(table, column);
}

QStringList Connection::tables()
{
    requireLive();
    return engine_->tables();
}

QString Connection::columnDecl(ColumnType type) const
{
    requireOpen();
    return engine_->columnDecl(type);
}

std::vector<std::pair<QString, ColumnType>> Connection::columns(const QString& table)
{
    requireLive();
    return engine_->columns(table);
}

std::vector<std::pair<QString, QString>> Connection::indexes(const QString& table)
{
    requireLive();
    return engine_->indexes(table);
}

QString Connection::upsertSql(const QString& table, const QStringList& columns, const QString& key) const
{
    requireOpen();
    // Both engines read the same clause, the row that would have been inserted named "excluded".
    QStringList marks, sets;
    // For table t, columns id and name, key id: "insert into t (id,name) values (?,?) on conflict
    // (id) do update set name=excluded.name". Values are bound in column order. At least one
    // column besides the key is needed, or the set list would be empty.
    for (const QString& c : columns) {
        marks << QStringLiteral("?");
        if (c.compare(key, Qt::CaseInsensitive) != 0) sets << c + QStringLiteral("=excluded.") + c;
    }
    return QStringLiteral("insert into %1 (%2) values (%3) on conflict (%4) do update set %5")
        .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), key, sets.join(QLatin1Char(',')));
}

QString Connection::integrityCheck()
{
    requireLive();
    return engine_->integrityCheck();
}

void Connection::replaceWholeFrom(const QString& source, const std::function<void()>& inside)
{
    requireOpen();
    // The whole content is exchanged, so no transaction may be open whose work and savepoints
    // refer to the old one.
    if (depth_ > 0) throw DbError(QStringLiteral("有未完成的数据操作，不能恢复数据"), name_);
    engine_->replaceWith(source, inside);
}

void Connection::refreshStatistics(const QStringList& tables)
{
    if (depth_ > 0) return;
    try {
        requireLive();
        engine_->refreshStatistics(tables);
    } catch (const DbError&) {
        // What filled the tables has been committed and stands; the planner learns of it later
        // by itself, and the caller's command is not reported failed for this.
    }
}

bool Connection::tryHold(qint64 key)
{
    requireLive();
    return engine_->tryHold(key);
}

void Connection::releaseHold(qint64 key)
{
    // Does nothing on a closed connection instead of throwing, so it can be called while cleaning
    // up.
    if (engine_) engine_->releaseHold(key);
}

OtherUsers Connection::otherUsers()
{
    requireLive();
    return engine_->otherUsers();
}

qint64 Connection::roundTrips() const { return engine_ ? engine_->roundTrips() : 0; }

bool Connection::backupTo(const QString& target) { return backupWithReason(*this, target, nullptr); }

Transaction::Transaction(Connection& c) : c_(c) { c_.begin(); }

Transaction::~Transaction()
{
    // Leaving the scope without commit(), by return or exception, undoes the work of this level
    // only.
    if (!done_) c_.rollback();
}

void Transaction::commit()
{
    c_.commit();
    // Reached only when the commit did not throw; otherwise the destructor rolls back.
    done_ = true;
}

void detail::Engine::replaceWith(const QString&, const std::function<void()>&)
{
    // The answer of an engine that brings no replaceWith of its own; `inside` is not called.
    throw DbError(QStringLiteral("服务器数据库不能整个替换"), displayName());
}

}  // namespace jxc::db
