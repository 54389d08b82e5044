#include "core/pendingdeps.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "platform/format/datetime.h"

namespace jxc {

QString fromMenuFlag, toThDjh, toBmlyDjh, dlgFlag;

void writeLog(const QString& note)
{
    execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
            {fmt::dateTimeText(fmt::now()), adminName, note.left(200)});
}

bool verifyPassword(const QString& name, const QString& typed)
{
    return getSqlValue(QStringLiteral("select count(*) from jxc_admin where a_name=? and a_pwd=?"),
                       {name, typed.trimmed()}) != QStringLiteral("0");
}

}  // namespace jxc
