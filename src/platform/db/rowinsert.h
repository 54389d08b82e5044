#pragma once
// Many rows added to one table in one command: collected and written as multi-row inserts
// ("insert into t (a,b) values (?,?),(?,?),...") with every value bound, a slice of rows per
// statement. A server answers each statement with a round trip, so thousands of rows written one
// statement each cost seconds there; a slice costs one.
//
// The rows reach the database when a slice is full, at send(), and at the latest when the object
// goes out of scope (not when it is left by an exception: the caller's transaction rolls back).
// Read the rows it adds only after send(). On a server a slice's statement travels with the next
// read or the commit, so a failed write is reported there, inside the same transaction. Rows are
// written in the order they were added, so ids follow that order.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace jxc::db {

class Statement;

class RowInsert {
public:
    // The most values one statement binds: below what any SQLite build refuses (999 in builds
    // before 3.32, 32766 since) and far below the server's 65535.
    static constexpr int kMaxValues = 999;

    RowInsert(Connection& c, const QString& table, const QStringList& columns);
    ~RowInsert() noexcept(false);
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    // Adds a row: one value per column, in the columns' order, bound as Connection::exec binds
    // them (QString as text, numbers as numbers, a null QVariant as NULL). Throws DbError when
    // the count differs.
    void add(const Params& row);
    // Writes the rows added and not yet written.
    void send();

    // Rows per statement for this many columns.
    int sliceRows() const { return slice_; }

private:
    QString sql(int rows) const;

    Connection& c_;
    QString table_;
    QStringList columns_;
    int slice_ = 1;
    Params pending_;  // the values of the rows not yet written
    int rows_ = 0;
    std::unique_ptr<Statement> full_;  // the statement of a full slice, kept for the next ones
    int unwinding_ = 0;                // exceptions in flight when the object was made
};

}  // namespace jxc::db
