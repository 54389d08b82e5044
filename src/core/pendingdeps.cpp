#include "core/pendingdeps.h"

#include "core/dbo.h"

namespace jxc {

bool verifyPassword(const QString& name, const QString& typed)
{
    const QString stored = getSqlValue(QStringLiteral("select a_pwd from jxc_admin where a_name=? order by id limit 1"), {name});
    return stored == typed.trimmed();  // case-sensitive, unlike the column's collation
}

}  // namespace jxc
