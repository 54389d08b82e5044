#pragma once
// Connection to one account-set database file (SQLite), the stand-in for an ADO connection.
//
// Opens existing files only: a missing file is an error that names it. Statements are prepared
// once and cached by their text. Transactions nest: the outermost is BEGIN IMMEDIATE, inner ones
// are savepoints, so a routine can open its own scope whether or not its caller already has one.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace jxc::db {

using Params = QVariantList;  // bound in order to the statement's "?" placeholders

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file; throws DbError naming the file when it is missing, not a
    // database or damaged. An open connection is closed first.
    void open(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& fileName() const { return path_; }

    // Creates an empty database file (with the file mode the data files get); fails if it exists.
    static void createFile(const QString& path);

    // Runs one statement (or several separated by ';' when `params` is empty); returns the number
    // of rows changed by the last one.
    int exec(const QString& sql, const Params& params = {});
    qint64 lastInsertId() const;

    // Transactions. Prefer the Transaction scope below.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);

    // Copies the whole database into the file `target` (replacing it) and checks the copy: it
    // opens, passes the engine's quick check and holds as many schema objects as this one. The copy
    // is written under a temporary name and moved into place only when it passed, so a failed copy
    // leaves no file and an earlier copy of the same name untouched. No copy is taken inside a
    // transaction of this connection (it would hold work that may still be rolled back). Returns
    // true when the copy is in place.
    bool backupTo(const QString& target);

    // Throws DbError for `rc` with the connection's message; for the file errors the message
    // names the file.
    [[noreturn]] void raise(int rc, const QString& sql = {}) const;

    // Test hook: called before each statement is stepped, with the running count of statements
    // since the hook was set; throwing from it makes the statement fail. Empty = no hook.
    using StatementHook = std::function<void(int count, const QString& sql)>;
    static void setStatementHook(StatementHook hook);
    void beforeStatement(const QString& sql) const;

private:
    friend class Statement;
    friend class Query;
    friend QString scalarText(Connection&, const QString&, const Params&, bool*);

    // A prepared statement from the cache, reset and with its bindings cleared; bound with `params`.
    // Throws DbError on a preparation error.
    sqlite3_stmt* prepare(const QString& sql, const Params& params = {});
    // A statement prepared for its caller alone, who finalizes it.
    sqlite3_stmt* prepareOwn(const QString& sql);
    // Binds one value to a statement parameter (1-based): QString as text, numbers as integer or
    // real, bool as -1/0 (the stored form of yes/no), null QVariant as NULL.
    static void bindValue(sqlite3_stmt* st, int index, const QVariant& v);
    // A column of the current row as stored: qlonglong, double, QString, QByteArray or null.
    static QVariant columnValue(sqlite3_stmt* st, int col);

    struct Cache;
    sqlite3* db_ = nullptr;
    QString path_;
    int depth_ = 0;
    std::unique_ptr<Cache> cache_;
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
