#pragma once
// TF_Cgjh_Check "单据审核确认": the audit of one pending purchase receipt with the amount actually
// paid, the settlement and the note as the operator confirms them. The audit is one transaction:
// the header's values, the discount and the posting go together or not at all. Created per use;
// it always closes after "审核通过(F5)", whatever happened.

#include "platform/ui/form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

class TF_Cgjh_Check : public ui::Form {
    Q_OBJECT
public:
    TF_Cgjh_Check();
    QString className() const override { return QStringLiteral("TF_Cgjh_Check"); }

    // The selected pending receipt's values.
    struct Receipt {
        QString number, supplierName, date, maker, note;
        double payable = 0;
        double paid = 0;
        int settlement = 0;
    };
    void setReceipt(const Receipt& r);

    void FormActivate() override;
    void btnOKClick();
    // Whether the receipt was audited and posted by this dialog.
    bool audited() const { return audited_; }

    QLabel* gl_djh = nullptr;
    QLabel* sh_rq = nullptr;
    QLabel* sh_yfje = nullptr;
    QLabel* ghs_name = nullptr;
    QLabel* a_name = nullptr;
    grid::CurrencyEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    Receipt receipt_;
    bool audited_ = false;
};

}  // namespace jxc
