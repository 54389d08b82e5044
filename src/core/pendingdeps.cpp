#include "core/pendingdeps.h"

#include "core/dbo.h"
#include "platform/format/datetime.h"

namespace jxc {

QString adminName, adminRole, ztName, ztDbName;
QString backAuto, backExit, mailDue, csMryt, csTx, csWxzf, companyShortName;
int backHours = 0, uiFontSize = 9;
QString fromMenuFlag, toThDjh, toBmlyDjh, dlgFlag;

void loadSettings() {}

bool hasRight(const QString& column, int position)
{
    if (!isSqlIdentifier(column) || position < 1) return false;
    const QString r = getSqlValue(QStringLiteral("select ") + column + QStringLiteral(" from jxc_role where r_sn=?"),
                                  {adminRole});
    return position <= r.size() && r.at(position - 1) == QLatin1Char('1');
}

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

namespace jxc {
bool isTrueFlag(const QString& flag)
{
    return !flag.isEmpty() && flag != QStringLiteral("0") && flag != QStringLiteral("False");
}
}  // namespace jxc
