#pragma once
// A prepared statement of the connection, bound and stepped without QVariant round trips: the
// recompute and the balance chain run one per ledger row. By default it comes from the connection's
// cache and every run is seen by the statement hook; a Quiet statement is prepared for itself alone
// and unseen by the hook (checks that must not disturb what they check).

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace jxc::db {

class Statement {
public:
    enum Mode { Cached, Quiet };
    Statement(Connection& c, const QString& sql, Mode mode = Cached);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, double v);
    Statement& bind(int index, qint64 v);
    Statement& bind(int index, const QString& v);
    Statement& bind(int index, const QByteArray& utf8);
    // Binds as Connection::exec does (bool as -1/0, null QVariant as NULL).
    Statement& bindValue(int index, const QVariant& v);

    bool next();   // steps once; true while a row is there
    void run();    // steps to the end (a write)
    void runAgain();  // run() for a statement rebound in full each time: keeps no bindings to clear
    void reset();  // ready for new bindings

    int columnCount() const;
    QString columnName(int col) const;
    bool isNull(int col) const;
    double real(int col) const;  // NULL and '' read as 0
    double real(int col, bool* null) const;
    // The column's UTF-8 bytes, valid until the next step.
    const char* utf8(int col, int* size) const;
    qint64 integer(int col) const;
    QString text(int col) const;
    // The value as stored: qlonglong, double, QString, QByteArray, or a null QVariant.
    QVariant value(int col) const;

private:
    Connection& c_;
    QString sql_;
    Mode mode_;
    sqlite3_stmt* st_;
};

}  // namespace jxc::db
