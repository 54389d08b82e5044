/*
 * Gives the shared return query source the customer return's tables, date column, partner table,
 * captions and two extra goods columns.
 */
#include "sales/salesreturnquery.h"

namespace jxc::sales {

SalesReturnQuery::SalesReturnQuery()
    : ReturnQuerySource({QStringLiteral("jxc_xsthd"), QStringLiteral("jxc_xsthsp"), QStringLiteral("th_xsrq"), QStringLiteral("jxc_khxx"),
                         QStringLiteral("kh"), QStringLiteral("销售退货"), QStringLiteral("xt"), false, QStringLiteral(",g.g_kc,g.g_bz")})
{
}

}  // namespace jxc::sales
