#include "purchasing/forms/cgth_check.h"

#include "posting/forms/auditflow.h"
#include "purchasing/returnpending.h"

namespace jxc {

TF_Cgth_Check::TF_Cgth_Check()
    : PurchaseCheckDialog(posting::DocType::CT, QStringLiteral("应收金额："), QStringLiteral("实收金额："), false)
{
}

// The stock question or refusal comes from the audit command, before anything is written.
cmd::Outcome TF_Cgth_Check::audit(const QString& number, double paid, int, const QString& note)
{
    purchasing::ReturnCheckInput in;
    in.number = number;
    in.paid = paid;
    in.note = note;
    return posting::runAudit(posting::DocType::CT, number, purchasing::checkedReturnHeaderEdit(in));
}

}  // namespace jxc
