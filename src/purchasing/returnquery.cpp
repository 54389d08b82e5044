#include "purchasing/returnquery.h"

namespace jxc::purchasing {

ReturnQuery::ReturnQuery()
    : ReturnQuerySource({QStringLiteral("jxc_thd"), QStringLiteral("jxc_thsp"), QStringLiteral("th_thrq"), QStringLiteral("jxc_ghsxx"),
                         QStringLiteral("ghs"), QStringLiteral("采购退货"), QStringLiteral("ct"), true, QString()})
{
}

}  // namespace jxc::purchasing
