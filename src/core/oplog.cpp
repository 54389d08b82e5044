#include "core/oplog.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "platform/format/datetime.h"

namespace jxc {

void writeLog(const QString& note)
{
    constexpr int kNoteLength = 200;
    // Never keep half of a character that needs two UTF-16 units.
    const int cut = note.size() > kNoteLength && note.at(kNoteLength - 1).isHighSurrogate() ? kNoteLength - 1 : kNoteLength;
    db::Transaction t(currentDb());
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
            {fmt::dateTimeText(fmt::now()), adminName, note.left(cut)});
    t.commit();
}

}  // namespace jxc
