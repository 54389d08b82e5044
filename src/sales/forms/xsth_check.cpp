#include "sales/forms/xsth_check.h"

#include "posting/forms/auditflow.h"
#include "sales/salesreturnpending.h"

namespace jxc {

TF_Xsth_Check::TF_Xsth_Check()
    : CheckDialog({.type = posting::DocType::XT,
                   .partnerCaption = QStringLiteral("客户："),
                   .payableCaption = QStringLiteral("应付金额："),
                   .paidCaption = QStringLiteral("实付金额："),
                   .restText = QStringLiteral("余款记入应收帐款"),
                   .restCaptioned = true,
                   .noteLength = 200})
{
    kh_name = partnerLabel();
}

cmd::Outcome TF_Xsth_Check::audit(const QString& number, double paid, int, const QString& note)
{
    const sales::SalesReturnCheck in{number, paid, note};
    return posting::runAudit(posting::DocType::XT, number, sales::checkedSalesReturnEdit(in));
}

}  // namespace jxc
