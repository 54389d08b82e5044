#pragma once
// The operation log as the log viewer reads and clears it.

#include "platform/app/command.h"

#include <QDate>
#include <QString>

namespace jxc::db {
class Query;
}

namespace jxc::admin {

inline const QString kClearLogRight = QStringLiteral("清除日志！");
inline const QString kClearLogQuestion = QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？");

// Opens `q` on the entries logged from the start of `from` to the end of `to` (its last second
// included) whose note or operator contains `key` (typed text, sanitised here; empty: all), the
// newest first.
void openLog(db::Query& q, const QDate& from, const QDate& to, const QString& key);

// Deletes every entry of the log, whatever a list shows, after the question. Refused without the
// right 其它操作 16 ("您没有权限进行清除日志！").
cmd::Outcome clearLog(const cmd::Answers& answers);

}  // namespace jxc::admin
