#pragma once
// The two repair dialogs over the stock ledger: the outbound cost-price sync "出库成本价同步"
// (TF_Jxctj_Tb), opened from the stock ledger detail, and the difference check "进销存差额核对"
// (TF_Jxctj_Cehd), opened from the purchase-sales-stock summary. Each is created for one use,
// shown modally and freed; the work is the commands of reports/costsync.h.

#include "platform/ui/form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace jxc::reports {

class TF_Jxctj_Tb : public ui::Form {
    Q_OBJECT
public:
    TF_Jxctj_Tb();
    QString className() const override { return QStringLiteral("TF_Jxctj_Tb"); }

    void FormActivate() override;
    void btnSaveClick();
    void btnExitClick() { closeForm(); }

    QDateEdit* tdate1 = nullptr;
    QCheckBox* chkJg = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
};

// The note both dialogs show under the caption "出库成本价同步说明".
QWidget* costSyncNote(QWidget* parent, const QStringList& lines);

}  // namespace jxc::reports
