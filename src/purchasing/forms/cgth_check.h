#pragma once
// TF_Cgth_Check "单据审核确认" of a pending purchase return: the amounts shown positive, no
// settlement box (the rest always goes to the payable), the stock question or refusal of the
// audit before anything is written; th_sfje takes minus the confirmed paid amount, th_yfje stays.

#include "purchasing/forms/cgjh_check.h"

namespace jxc {

class TF_Cgth_Check : public PurchaseCheckDialog {
    Q_OBJECT
public:
    TF_Cgth_Check();
    QString className() const override { return QStringLiteral("TF_Cgth_Check"); }
};

}  // namespace jxc
