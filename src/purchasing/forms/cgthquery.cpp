/*
 * Supplies the supplier-side values that the return window, its pending tab and its query tab
 * share, so that captions, rights and field prefixes agree among them.
 */
#include "purchasing/forms/cgthquery.h"

#include "core/settings.h"

namespace jxc {

docframe::ReturnSide cgthSide()
{
    docframe::ReturnSide s;
    s.type = posting::DocType::CT;
    s.partner = QStringLiteral("供货商");
    s.partnerPrefix = QStringLiteral("ghs_");
    s.dateColumn = QStringLiteral("th_thrq");
    s.rightColumn = QStringLiteral("cggl");
    s.reportPrefix = QStringLiteral("cgth");
    s.payableCaption = QStringLiteral("应收金额");
    s.paidCaption = QStringLiteral("实收金额");
    s.dueName = QStringLiteral("yfje");
    s.amountsShown = [] { return showCostPrice; };
    return s;
}

}  // namespace jxc
