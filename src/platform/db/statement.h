#pragma once
// A prepared statement of the connection, bound and stepped without QVariant round trips: the
// recompute and the balance chain run one per ledger row. By default it comes from the connection's
// cache and every run is seen by the statement hook; a Quiet statement is prepared for itself alone
// and unseen by the hook (checks that must not disturb what they check).

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

namespace jxc::db {

// Where a result column comes from: its table and column when it is a plain column of a table.
struct ColumnOrigin {
    QString name;
    QString table;
    QString origin;
    bool declaredBool = false;  // declared with a yes/no type of the engine
};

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
    // Binds as Connection::exec does: QString as text, numbers as integer or real, bool as -1/0
    // (the stored form of yes/no), QByteArray as bytes, a null QVariant as NULL.
    Statement& bindValue(int index, const QVariant& v);
    // Binds every placeholder in order; throws DbError when the counts differ.
    Statement& bindAll(const Params& params);

    bool next();   // steps once; true while a row is there
    void run();    // steps to the end (a write)
    // run() for a write rebound in full each time, whose outcome is not read: the server engine
    // sends a series of them in one batch (an error surfaces at the connection's next call, inside
    // the same transaction).
    void runAgain();
    // Starts a read whose rows are read later with next(): on a server it goes out with the
    // connection's next statement whose answer is waited for (often another read), so reads that
    // do not depend on each other cost one round trip instead of one each. Writes queued before
    // it go first, as they would with next(). On a file it runs at the first next() as usual, so
    // nothing it reads may be written in between. An error surfaces at the call that waits,
    // inside the same transaction.
    void send();
    void reset();  // ready for new bindings
    int changes() const;  // rows changed by the last run

    int columnCount() const;
    QString columnName(int col) const;
    ColumnOrigin column(int col) const;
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
    std::unique_ptr<detail::Cursor> own_;
    detail::Cursor* cur_;
};

}  // namespace jxc::db
