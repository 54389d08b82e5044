#include "purchasing/forms/cgthquery.h"

#include "core/settings.h"
#include "posting/forms/cancelflow.h"
#include "purchasing/forms/cgth.h"

namespace jxc {

docframe::ReturnSide cgthSide()
{
    docframe::ReturnSide s;
    s.partner = QStringLiteral("供货商");
    s.codeColumn = QStringLiteral("ghs_sn");
    s.nameColumn = QStringLiteral("ghs_name");
    s.forbidColumn = QStringLiteral("ghs_forbid");
    s.dateColumn = QStringLiteral("th_thrq");
    s.rightColumn = QStringLiteral("cggl");
    s.reportPrefix = QStringLiteral("cgth");
    s.payableCaption = QStringLiteral("应收金额");
    s.paidCaption = QStringLiteral("实收金额");
    s.dueName = QStringLiteral("yfje");
    s.amountsShown = [] { return showCostPrice; };
    return s;
}

docframe::QueryTabSpec returnQueryTabSpec(TF_Cgth* window)
{
    docframe::QueryTabSpec s = docframe::returnQuerySpec(cgthSide());
    s.viewDocument = [window](const QString& number) { window->previewSaved(number); };
    s.cancelAudit = [](const QString& number) { return posting::cancelAuditPurchaseReturn(number); };
    return s;
}

}  // namespace jxc
