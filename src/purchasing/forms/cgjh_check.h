#pragma once
// The purchase audit dialogs "单据审核确认": the frame's audit confirmation for one pending receipt
// (TF_Cgjh_Check, with its settlement box) or return (TF_Cgth_Check, the rest always to the
// payable), the paid amount rounded as the purchase totals are before the audit.

#include "docframe/forms/checkdialog.h"

namespace jxc {

class PurchaseCheckDialog : public docframe::CheckDialog {
    Q_OBJECT
public:
    QLabel* ghs_name = nullptr;

protected:
    // `settlementBox`: the receipt's settlement box; false: the fixed text "余款记入应付帐款".
    PurchaseCheckDialog(posting::DocType type, const QString& payableCaption, const QString& paidCaption, bool settlementBox);
    double checkedPaid(double paid) const override;
};

class TF_Cgjh_Check : public PurchaseCheckDialog {
    Q_OBJECT
public:
    TF_Cgjh_Check();
    QString className() const override { return QStringLiteral("TF_Cgjh_Check"); }

protected:
    cmd::Outcome audit(const QString& number, double paid, int settlement, const QString& note) override;
};

}  // namespace jxc
