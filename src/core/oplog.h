#pragma once
// The operation log: one jxc_log row per logged action (logins, exits, document commands, ...).

#include <QString>

namespace jxc {

// Appends a row with the current time, the logged-in operator and the first 200 characters of
// `note`. Errors reach the caller.
void writeLog(const QString& note);

}  // namespace jxc
