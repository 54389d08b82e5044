#pragma once
// What differs between the two database engines, behind one interface: opening, preparing,
// binding and reading values, transactions, schema probes, column types, the backup copy. Only
// the data layer's own files include this; everything above it sees Connection, Query, Statement.

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace jxc::db::detail {

// One prepared statement: bound, stepped, read. A cursor of the connection's cache is shared by
// turns: a Statement holds it from construction to destruction.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int parameterCount() const = 0;
    virtual void bindNull(int index) = 0;
    virtual void bindReal(int index, double v) = 0;
    virtual void bindInteger(int index, qint64 v) = 0;
    virtual void bindText(int index, const QByteArray& utf8) = 0;
    virtual void bindBlob(int index, const QByteArray& bytes) = 0;
    virtual void clearBindings() = 0;

    virtual bool started() const = 0;  // a run began and was not reset
    virtual bool step() = 0;           // true while a row is there; throws DbError
    virtual void reset() = 0;          // ends the run, keeps the bindings
    // A write whose outcome nobody reads, rebound in full for each run: an engine may send it
    // later, in a batch, within the same transaction (its errors then surface at the next call).
    virtual void runBatched() = 0;
    // Whether send() would put a read on its way ahead of its first step now (an engine with
    // round trips, inside a transaction).
    virtual bool sendsAhead() const { return false; }
    // Starts the run of a read without waiting for its rows: it goes out with the next statement
    // whose answer is waited for, and step() then reads its rows (see Statement::send).
    virtual void send() {}
    virtual int changes() const = 0;   // rows changed by the last run

    virtual int columnCount() const = 0;
    virtual ColumnOrigin column(int col) = 0;
    virtual bool isNull(int col) const = 0;
    virtual double real(int col, bool* null) const = 0;
    virtual qint64 integer(int col) const = 0;
    virtual const char* utf8(int col, int* size) const = 0;
    virtual QVariant value(int col) const = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<Cursor> prepare(const QString& sql) = 0;
    // Several statements separated by ';', no parameters; returns the rows changed by the last.
    virtual int execScript(const QString& sql) = 0;
    virtual qint64 lastInsertId() = 0;

    // The outermost transaction; writers of one database are serialised from its start.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // False when the engine has already ended the transaction on its own.
    virtual bool inTransaction() = 0;
    // Called before each command or statement outside a transaction: replaces a connection the
    // server has ended by a new one, and lets statements prepared long enough ago go (each is
    // prepared again as it is used); throws DbError when it cannot connect.
    virtual void revive() {}
    // See Connection::checkpoint; outside a transaction. An engine without a log file has nothing to copy.
    virtual bool checkpoint() { return true; }
    // A lock on `key` (0 .. 2^31-1) for as long as the connection lives or until released: no other
    // connection to the database, of this process or another, gets the same key meanwhile.
    virtual bool tryHold(qint64 key) = 0;
    virtual void releaseHold(qint64 key) = 0;
    virtual OtherUsers otherUsers() = 0;

    virtual bool tableExists(const QString& table) = 0;
    virtual bool columnExists(const QString& table, const QString& column) = 0;
    virtual QStringList tables() = 0;
    virtual QString columnDecl(ColumnType type) const = 0;
    // The columns of a table with their schema types, in table order.
    virtual std::vector<std::pair<QString, ColumnType>> columns(const QString& table) = 0;
    // The indexes of a table other than its key: name and column list ("g_sn, gl_kdrq, id").
    virtual std::vector<std::pair<QString, QString>> indexes(const QString& table) = 0;
    // The last id handed out for a table (0 when none), and setting it after a copy.
    virtual qint64 lastId(const QString& table) = 0;
    virtual void setLastId(const QString& table, qint64 id) = 0;
    virtual QString integrityCheck() = 0;
    // A file's every page written over by those of the SQLite file `source` (see
    // Connection::replaceWholeFrom); an engine without files refuses.
    virtual void replaceWith(const QString& source, const std::function<void()>& inside);
    // Lets the planner learn what the tables hold now (see Connection::refreshStatistics).
    virtual void refreshStatistics(const QStringList& tables) = 0;

    virtual QString displayName() const = 0;
    virtual EngineKind kind() const = 0;
    // How often this connection has waited for an answer from across a network (0 for a file).
    virtual qint64 roundTrips() const { return 0; }
};

}  // namespace jxc::db::detail
