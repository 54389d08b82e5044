/*
 * Sets up the purchase audit dialog with a return's receivable captions.
 */
#include "purchasing/forms/cgth_check.h"

namespace jxc {

TF_Cgth_Check::TF_Cgth_Check()
    : PurchaseCheckDialog(posting::DocType::CT, QStringLiteral("应收金额："), QStringLiteral("实收金额："), false)
{
}

}  // namespace jxc
