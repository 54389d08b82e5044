#pragma once
// The two repair dialogs over the stock ledger: the outbound cost-price sync "出库成本价同步"
// (TF_Jxctj_Tb), opened from the stock ledger detail, and the difference check "进销存差额核对"
// (TF_Jxctj_Cehd), opened from the purchase-sales-stock summary. Each is created for one use,
// shown modally and freed; the work is the commands of reports/costsync.h.

#include "platform/app/command.h"
#include "platform/ui/form.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace jxc::reports {

// What both dialogs are: a start date, the box "修改原始单据的价格（销售单修改成本价）", what a
// dialog adds, its note, and "确定(F5)" / "退出(Esc)".
class RepairDialog : public ui::Form {
    Q_OBJECT
public:
    virtual void btnSaveClick() = 0;
    void btnExitClick() { closeForm(); }

    QDateEdit* tdate1 = nullptr;
    QCheckBox* chkJg = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    RepairDialog(const QString& caption, const QString& dateLabel);
    // Lays the dialog out with `extra` (or nothing) above the note.
    void finish(QWidget* extra, const QStringList& note);
    QVBoxLayout* layout_ = nullptr;
};

class TF_Jxctj_Tb : public RepairDialog {
    Q_OBJECT
public:
    TF_Jxctj_Tb();
    QString className() const override { return QStringLiteral("TF_Jxctj_Tb"); }

    void FormActivate() override;
    void btnSaveClick() override;
};

class TF_Jxchz;

class TF_Jxctj_Cehd : public RepairDialog {
    Q_OBJECT
public:
    explicit TF_Jxctj_Cehd(TF_Jxchz* summary);
    QString className() const override { return QStringLiteral("TF_Jxctj_Cehd"); }

    void FormActivate() override;
    void btnSaveClick() override;

    QLabel* lblMsg = nullptr;
    QRadioButton* rCurrent = nullptr;  // "当前选中的商品"
    QRadioButton* rAll = nullptr;      // "所有商品"

private:
    TF_Jxchz* summary_;
};

// The note both dialogs show under the caption "出库成本价同步说明".
QWidget* costSyncNote(QWidget* parent, const QStringList& lines);

// Runs the repair command of `dialog` (these two, the partner balances' recompute): a declined
// question closes the dialog, a refusal leaves it open; once done `after` runs, the command's
// message is shown and the dialog closes.
void runRepair(ui::Form* dialog, const cmd::Command& repair,
               const std::function<void()>& after);

}  // namespace jxc::reports
