#pragma once
// TF_ModiDateXs "修改开单日期" of a pending sale or customer return: the frame's change dialog with
// the customer, and for a sale also the amount due, the amount paid and the settlement (the
// amounts shown only to a role that may see cost prices). It writes nothing; the caller reads
// the values back after a save (dateDlgFlag "1"). Created for one use.

#include "docframe/forms/modidatejh.h"

class QComboBox;
class QLabel;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

class TF_ModiDateXs : public docframe::TF_ModiDateJh {
    Q_OBJECT
public:
    TF_ModiDateXs();
    QString className() const override { return QStringLiteral("TF_ModiDateXs"); }

    // The sale's amounts and settlement index; without this call the dialog has none.
    void setAmounts(double due, double paid, int settlement);
    double paid() const;
    int settlement() const;

    void FormActivate() override;

    QLabel* lYf = nullptr;
    grid::CurrencyEdit* tyfje = nullptr;
    QLabel* lSf = nullptr;
    grid::CurrencyEdit* tsfje = nullptr;
    QLabel* lJsfs = nullptr;
    QComboBox* comJsfs = nullptr;

private:
    bool withAmounts_ = false;
};

}  // namespace jxc
