#include "core/oplog.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "platform/db/statement.h"
#include "platform/format/datetime.h"

namespace jxc {

void writeLog(db::Connection& c, const QString& operatorName, const QString& note)
{
    constexpr int kNoteLength = 200;
    // Never keep half of a character that needs two UTF-16 units.
    const int cut = note.size() > kNoteLength && note.at(kNoteLength - 1).isHighSurrogate() ? kNoteLength - 1 : kNoteLength;
    // One statement: it needs no transaction (or savepoint) of its own. Nobody reads its outcome,
    // so inside a command's transaction on a server it goes with the command's next statement
    // (often the COMMIT) rather than in a round trip of its own; a failure surfaces there.
    db::Statement(c, QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"))
        .bindAll({fmt::dateTimeText(fmt::now()), operatorName, note.left(cut)})
        .runAgain();
}

void writeLog(const QString& note)
{
    writeLog(currentDb(), adminName, note);
}

}  // namespace jxc
