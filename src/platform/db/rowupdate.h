#pragma once
// Many rows of one table rewritten by their key in one command: for each row added,
// "update <table> set <columns>=... where <key>=...". On SQLite each row runs at once as one
// prepared statement (a statement costs no round trip there); on a server the rows are collected
// and written by one set-based statement per slice, since a statement per row would cost a round
// trip per row.
//
// The rows reach the database when a slice is full, at send(), and at the latest when the object
// goes out of scope (not when it is left by an exception: the caller's transaction rolls back).
// Read rows it updates only after send(). On a server a slice's statement travels with the next
// read or the commit, so a failed write is reported there, inside the same transaction. A key added twice is written twice in order, as the
// prepared loop does: the later values win.

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <unordered_set>
#include <vector>

namespace jxc::db {

class Statement;

struct RowColumn {
    QString name;
    ColumnType type;  // Real, Integer or Text; the key Id, Integer or Text
};

class RowUpdate {
public:
    // The most rows one statement of the server writes.
    static constexpr int kSlice = 2048;

    RowUpdate(Connection& c, const QString& table, std::vector<RowColumn> set,
              RowColumn key = {QStringLiteral("id"), ColumnType::Id});
    ~RowUpdate() noexcept(false);
    RowUpdate(const RowUpdate&) = delete;
    RowUpdate& operator=(const RowUpdate&) = delete;

    // The values of the next row: 1..n the set columns in order, n+1 the key. Every value is bound
    // anew for each row, as a number for a number column and a text for a text column.
    RowUpdate& bind(int index, double v);
    RowUpdate& bind(int index, qint64 v);
    RowUpdate& bind(int index, const QString& v);
    RowUpdate& bindNull(int index);
    // Adds the row bound.
    void add();
    // Writes the rows added and not yet written.
    void send();

private:
    void bindValue(int index, QByteArray text, bool null);

    Connection& c_;
    std::vector<RowColumn> columns_;  // the set columns, then the key
    std::unique_ptr<Statement> row_;  // SQLite: the row's own statement
    // The server: one array literal per column being built ("{1.5,NULL,\"a\"" ...), the row bound,
    // and the keys of the slice (folded as the server compares them).
    QString sliceSql_;
    std::vector<QByteArray> arrays_;
    std::vector<QByteArray> current_;
    std::vector<char> currentNull_;
    std::unordered_set<QByteArray> keys_;
    int pending_ = 0;
    int unwinding_ = 0;  // exceptions in flight when the object was made
};

}  // namespace jxc::db
