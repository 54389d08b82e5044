#pragma once
// The operation log: one jxc_log row per logged action (logins, exits, document commands, ...).

#include <QString>

namespace jxc {

namespace db {
class Connection;
}

// Appends a row with the current time, the logged-in operator and the first 200 characters of
// `note`. Errors reach the caller.
void writeLog(const QString& note);
// The same row on `c` for `operatorName`, inside the caller's transaction when there is one.
void writeLog(db::Connection& c, const QString& operatorName, const QString& note);

}  // namespace jxc
