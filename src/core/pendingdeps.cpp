#include "core/pendingdeps.h"

#include "core/dbo.h"

namespace jxc {

QString fromMenuFlag, toThDjh, toBmlyDjh;

bool verifyPassword(const QString& name, const QString& typed)
{
    return getSqlValue(QStringLiteral("select count(*) from jxc_admin where a_name=? and a_pwd=?"),
                       {name, typed.trimmed()}) != QStringLiteral("0");
}

}  // namespace jxc
