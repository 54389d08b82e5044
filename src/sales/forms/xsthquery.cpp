#include "sales/forms/xsthquery.h"

#include "core/settings.h"

namespace jxc {

docframe::ReturnSide xsthSide()
{
    docframe::ReturnSide s;
    s.type = posting::DocType::XT;
    s.partner = QStringLiteral("客户");
    s.partnerPrefix = QStringLiteral("kh_");
    s.dateColumn = QStringLiteral("th_xsrq");
    s.rightColumn = QStringLiteral("xsgl");
    s.reportPrefix = QStringLiteral("xsth");
    s.payableCaption = QStringLiteral("应付金额");
    s.paidCaption = QStringLiteral("实付金额");
    s.dueName = QStringLiteral("lysje");
    s.paidName = QStringLiteral("tssje");
    // Prices, amounts and the list prints, the pending one too, go with the right to see sales prices.
    s.amountsShown = [] { return showSalePrice; };
    s.pendingPrintNeedsAmounts = true;
    return s;
}

}  // namespace jxc
