#pragma once
// A cached prepared statement of the connection, bound and stepped without QVariant round trips:
// the recompute and the balance chain run one per ledger row.

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>

struct sqlite3_stmt;

namespace jxc::posting {

class Statement {
public:
    Statement(db::Connection& c, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, double v);
    Statement& bind(int index, qint64 v);
    Statement& bind(int index, const QString& v);
    Statement& bind(int index, const QByteArray& utf8);

    bool next();   // steps once; true while a row is there
    void run();    // steps to the end (a write)
    void runAgain();  // run() for a statement rebound in full each time: keeps no bindings to clear
    void reset();  // ready for new bindings

    bool isNull(int col) const;
    double real(int col) const;  // NULL and '' read as 0
    double real(int col, bool* null) const;
    // The column's UTF-8 bytes, valid until the next step.
    const char* utf8(int col, int* size) const;
    qint64 integer(int col) const;
    QString text(int col) const;

private:
    db::Connection& c_;
    QString sql_;
    sqlite3_stmt* st_;
};

}  // namespace jxc::posting
