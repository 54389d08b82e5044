#pragma once
// Connection to one database, the stand-in for an ADO connection. Two engines stand behind it:
// SQLite (one file per database, the default, nothing to set up) and PostgreSQL (databases on a
// server, for several workstations on a network), chosen per connection.
//
// A database is named by its file path. When a server is set (setServer), every file name maps to
// the server's database <prefix><file's base name> ("data/jxc_001.mdb" -> "<prefix>jxc_001");
// a "postgresql://" URI always names a server database, openFile() always a file.
//
// Statements are prepared once and cached by their text. Transactions nest: the outermost one
// serialises the writers of the database (BEGIN IMMEDIATE on SQLite, an advisory lock on the
// server), inner ones are savepoints, so a routine can open its own scope whether or not its
// caller already has one.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace jxc::db {

using Params = QVariantList;  // bound in order to the statement's "?" placeholders

enum class EngineKind { SQLite, PostgreSQL };

// The column types of the schema; each engine declares them its own way. Text compares without
// regard to case (also in LIKE); the id is filled by the engine and never reused.
enum class ColumnType { Id, Text, Real, Integer };

struct ServerConfig {
    QString host;
    int port = 5432;
    QString user;
    QString prefix;    // of every database name
    QString password;  // empty: the user's libpq password file
    // The server database a data file maps to: <prefix><base name>, in lower case.
    QString databaseName(const QString& filePath) const;
};

// How long a command waits on the server. `writer`: for the set's writer lock while another
// workstation's command holds it (the command is then refused as busy, nothing written). `answer`:
// for any one answer of the server, and for a connection to it; past it the connection is given up
// (a stalled or vanished server whose machine still acknowledges, which keepalives never notice),
// the command rolled back and said as a lost connection. Both waits show the busy cursor and, after
// a moment, a window counting the seconds. Tests shorten them; a new value holds from the next
// command on.
struct ServerWaits {
    std::chrono::milliseconds writer{40000};
    std::chrono::milliseconds answer{60000};
};
const ServerWaits& serverWaits();
void setServerWaits(const ServerWaits& waits);

// Where the databases the program opens by file name live; nullopt: files.
void setServer(std::optional<ServerConfig> server);
const std::optional<ServerConfig>& server();
// Where the server's settings can be read again (the program's settings file): nullopt when they
// cannot be read now. When the server refuses a login to the server that is set, the settings are
// read again, and a user or password changed there since the program started (the password
// changed on the server, and then in the settings) is taken at once: the connection is tried once
// more with it and it stays in force. The server, port and prefix are never changed while the
// program runs.
using ServerSettingsReader = std::function<std::optional<ServerConfig>()>;
void setServerSettingsReader(ServerSettingsReader reader);
// Throws DbError naming the host when the server cannot be reached or refuses the login.
void pingServer(const ServerConfig& server);
// Drops every database of the server whose name starts with the server's prefix (a test's sets).
void dropServerDatabases(const ServerConfig& server);
// Creates the server database `target` as a copy of `source`, which nobody may be connected to
// (a database kept as a pattern); throws DbError when it cannot.
void copyServerDatabase(const ServerConfig& server, const QString& source, const QString& target);

// The other connections to a database, as one connection sees them (it leaves itself out).
struct OtherUsers {
    std::vector<qint64> holds;  // the keys other connections hold (tryHold), ascending
    bool writing = false;       // another connection is inside a write, or is removing the database
    // Another connection is open, with or without a hold. A server knows every session; of a file
    // only its holds and its writers are seen.
    bool connected = false;
};

struct TableSum;
struct TableShape;
struct CopyResult;
using DatabaseSums = std::map<QString, TableSum>;

namespace detail {
class Engine;
class Cursor;
}

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database (a file, or the server database the name maps to); throws DbError
    // naming it when it is missing, not a database, damaged or the server cannot be reached. An
    // open connection is closed first.
    void open(const QString& name);
    // Opens an SQLite file whatever server is set.
    void openFile(const QString& path);
    // Opens an SQLite file for reading only, whatever server is set: nothing is written into the
    // file or beside it (no change of journal mode, no lock file), so a file that is only read (a
    // backup being restored) keeps its bytes and its time, and a file on a medium or in a folder
    // that may only be read opens too. Statements that write fail; transactions read one state.
    void openFileReadOnly(const QString& path);
    // Whether it was opened by openFileReadOnly.
    bool isReadOnly() const { return readOnly_; }
    void close();
    bool isOpen() const { return engine_ != nullptr; }
    // The file, or "<host>:<port>/<database>" on a server.
    const QString& fileName() const { return name_; }
    EngineKind engine() const;
    // Whether the rows a statement reads travel over a network to the program (a server) or come
    // straight from a file inside this process. A routine that needs a few figures of a million
    // rows has a server sum them; from a file it may read the rows itself, which costs no more than
    // the engine's own summing and lets it work out each row's kind once instead of once per sum.
    bool rowsTravel() const;
    // Whether the engine's planner knows how a table's rows spread over an index's values: a
    // server gathers statistics and weighs a range of dates by the rows it holds; a file has none,
    // and its planner takes any range of an index for a small share of the table, so a statement
    // that lists a large share of a table in the table's own order has to lead it there itself.
    bool plannerKnowsSpreads() const;

    // Creates an empty database (the file with the mode the data files get, or the server
    // database); fails if it exists.
    static void createDatabase(const QString& name);
    static bool databaseExists(const QString& name);

    // Runs one statement (or several separated by ';' when `params` is empty); returns the number
    // of rows changed by the last one.
    int exec(const QString& sql, const Params& params = {});
    qint64 lastInsertId() const;

    // Transactions. Prefer the Transaction scope below.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    // Called after each commit of an outermost transaction, once its work is in (a command has
    // finished). Empty: none.
    void setAfterCommit(std::function<void()> hook) { afterCommit_ = std::move(hook); }
    // Called before the writes of each command: inside each outermost transaction as soon as it
    // has begun (what it throws rolls the transaction back and leaves begin() with it), and before
    // a statement run outside any transaction (what it throws leaves the statement unrun). Reads
    // outside a transaction do not call it. Empty: none.
    void setWriteGuard(std::function<void()> hook) { writeGuard_ = std::move(hook); }

    // A file writes its commits into a log beside it first; this copies what the log holds back
    // into the file itself, so that the file alone (copied elsewhere without its log) holds every
    // committed change. It never waits for another connection: a reader of an earlier state of
    // the file keeps the later changes in the log. True when the file alone is whole now; false
    // inside a transaction, while a statement of this connection is still being read, or when
    // some changes had to stay in the log. Always true on a server (no such file), and when closed.
    // Closing a connection copies back the same way.
    bool checkpoint();

    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    // The tables of the database, in name order.
    QStringList tables();
    // The engine's declaration of a schema column type.
    QString columnDecl(ColumnType type) const;
    // The columns of a table with their schema types, in table order.
    std::vector<std::pair<QString, ColumnType>> columns(const QString& table);
    // The indexes of a table other than its key: name and column list ("g_sn, gl_kdrq, id").
    std::vector<std::pair<QString, QString>> indexes(const QString& table);
    // "insert ... values (?,...)" that updates the row with the same `key` instead when one exists
    // (the key must be unique).
    QString upsertSql(const QString& table, const QStringList& columns, const QString& key) const;
    // The engine's consistency check of the whole database: "ok" when sound.
    QString integrityCheck();
    // Writes every page of the SQLite file `source` over this file's own, without reading its
    // tables: a set whose pages are damaged is replaced whole, where dropping its tables one by one
    // fails on the damage. Under this connection's writer's turn, `inside` first (what it throws
    // replaces nothing). The source is only read. Outside a transaction; a server refuses.
    // Throws DbError.
    void replaceWholeFrom(const QString& source, const std::function<void()>& inside = {});
    // Lets the engine's planner learn the sizes and spreads of `tables` (every table when empty),
    // after they filled at once (a new set, a copy, a large import): a planner that knows nothing
    // of a table reads it whole where an index would find a few rows. Runs after the transaction
    // that filled them (inside one it does nothing, so as not to hold the set longer).
    void refreshStatistics(const QStringList& tables = {});

    // A hold on `key` (0 .. 2^31-1) for as long as this connection stays open, or until released:
    // no other connection to the database gets the same key meanwhile, from this program or from
    // another workstation. The server, or the operating system for a file, drops it with a
    // connection or a process that dies. False when another connection holds it.
    bool tryHold(qint64 key);
    void releaseHold(qint64 key);
    // Who else is in the database now, besides this connection: see OtherUsers.
    OtherUsers otherUsers();

    // Copies the whole database into the SQLite file `target` (replacing it) and checks the copy:
    // it opens, passes the quick check and holds what this one holds. The copy is written under a
    // temporary name and moved into place only when it passed, so a failed copy leaves no file and
    // an earlier copy of the same name untouched. No copy is taken inside a transaction of this
    // connection (it would hold work that may still be rolled back). Returns true when the copy is
    // in place.
    bool backupTo(const QString& target);

    // How often this connection has waited for the server's answer since it opened: a statement
    // sent alone, a batch of statements sent together, a statement prepared. Always 0 on a file.
    // A command's cost on a network is its round trips, far more than its statements.
    qint64 roundTrips() const;

    // Test hook: called before each statement is stepped, with the running count of statements
    // since the hook was set; throwing from it makes the statement fail. Empty = no hook.
    using StatementHook = std::function<void(int count, const QString& sql)>;
    static void setStatementHook(StatementHook hook);
    void beforeStatement(const QString& sql) const;

private:
    friend class Statement;
    friend DatabaseSums databaseSums(Connection&, const QStringList&);
    friend TableShape tableShape(Connection&, const QString&);
    friend CopyResult copyDatabase(Connection&, Connection&);
    // A cursor of the cache for `sql`; one of its own in `own` when the cached one is in use.
    detail::Cursor* acquire(const QString& sql, std::unique_ptr<detail::Cursor>& own);
    void release(const QString& sql);
    void requireOpen() const;
    // requireOpen, and outside a transaction a session the server ended is replaced first.
    void requireLive();
    void attach(std::unique_ptr<detail::Engine> engine, const QString& name);

    struct Cache;
    std::unique_ptr<detail::Engine> engine_;
    QString name_;
    int depth_ = 0;
    bool readOnly_ = false;
    std::unique_ptr<Cache> cache_;
    std::function<void()> afterCommit_;
    std::function<void()> writeGuard_;
    bool guarding_ = false;  // the guard's own statements are not guarded again
    // The guard for a write outside a transaction.
    void guardAutocommitWrite();
    // Runs the guard once, its own statements unguarded.
    void runWriteGuard();
};

// One command's transaction: begins on construction; commit() makes it stick; leaving the scope
// without commit() (an exception, an early return) rolls back everything done inside.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& c_;
    bool done_ = false;
};

}  // namespace jxc::db
