#pragma once
// The one exception type of the data layer.

#include <QString>
#include <stdexcept>

namespace jxc::db {

// A database error. `message()` is what the user is shown. Errors that concern the file itself
// (missing, not a database, damaged) name the file in the message, as the provider's did, so the
// global handler can tell "the start-up database is unusable" from an ordinary statement error;
// `fileName()` always names it.
// Codes of the server engine's failures to connect (the SQLite codes are below 10000).
enum ServerErrorCode : int {
    kServerUnreachable = 100001,
    kServerLoginRefused = 100002,
    kServerDatabaseMissing = 100003,
    kServerConnectionLost = 100004,
    kServerBusy = 100005,
    // The server ended the session of a workstation that sat inside a transaction for too long
    // (frozen, asleep, cut off): the transaction was rolled back whole.
    kServerSessionEnded = 100006,
};

// What the clerk is told when the account set stays locked by another workstation's command for
// longer than a command may wait; `detail` is the engine's own text.
QString busyText(const QString& detail);

// A database that is not removed because another connection is in it (logged in, writing, or on
// a server connected at all), and what the clerk is told then; a caller that knows who says more.
constexpr int kDatabaseInUse = 100100;
QString databaseInUseText(const QString& name);

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& fileName = {}, int code = 0, const QString& sql = {});

    const QString& message() const { return message_; }
    const QString& fileName() const { return fileName_; }
    const QString& sql() const { return sql_; }
    int code() const { return code_; }

private:
    QString message_;
    QString fileName_;
    QString sql_;
    int code_;
};

}  // namespace jxc::db
