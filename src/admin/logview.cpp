/*
 * Reads the operation log for a period and a search text, and empties it as a command gated by a
 * right and a question.
 */
#include "admin/logview.h"

#include "core/datepreset.h"
#include "core/dbo.h"
#include "core/rights.h"
#include "core/textsafe.h"
#include "core/windowregistry.h"
#include "platform/db/likepattern.h"

namespace jxc::admin {

void openLog(db::Query& q, const QDate& from, const QDate& to, const QString& key)
{
    // The one pattern is bound twice, for note and operator name; the brackets around the or keep
    // the period applied to both.
    const QString pattern = db::likeContains(safeSqlText(key.trimmed()));
    openSql(q,
            QStringLiteral("select * from jxc_log where log_time>=? and log_time<=? and "
                           "(log_note like ? escape '\\' or a_name like ? escape '\\') order by id desc"),
            {periodStartText(from), periodEndText(to), pattern, pattern});
}

cmd::Outcome clearLog(const cmd::Answers& answers)
{
    if (!hasRight(QStringLiteral("qtcz"), 16)) return cmd::Outcome::refused(refusalText(kClearLogRight));
    // Asked before the transaction opens, so none stays open while the user decides.
    if (auto q = answers.ask(kClearLogQuestion)) return *q;
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_log"));
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::admin
