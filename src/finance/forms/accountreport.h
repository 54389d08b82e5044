#pragma once
// The receivables and payables report windows (TF_Yskgl customers, TF_Yfkgl suppliers): the
// ledger view, the summary and the statement of a period and partner, "查看单据" of a sale or
// purchase row, the three prints, the export and the balance recompute (TF_Yskgl_Js /
// TF_Yfkgl_Js), after which the view shown is queried again.

#include "finance/accountreports.h"
#include "finance/forms/partnerledgerform.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QAction;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
}

namespace jxc::finance {

class AccountReportWindow;

class RecomputeDialog : public ui::Form {
    Q_OBJECT
public:
    explicit RecomputeDialog(AccountReportWindow* report);
    QString className() const override;
    void FormActivate() override;
    void btnSaveClick();
    void btnExitClick() { closeForm(); }

    QLabel* ghsname = nullptr;
    QLabel* ksrq = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    bool recomputed = false;

private:
    AccountReportWindow* report_;
};

class AccountReportWindow : public PartnerLedgerForm {
    Q_OBJECT
public:
    explicit AccountReportWindow(posting::Side side);
    QString className() const override;
    using PartnerLedgerForm::customers;

    void FormActivate() override;
    void FormClose() override;
    void btnSearch1Click() override;
    void viewChanged();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void btn_CxjsClick();
    void btnRDybjClick();
    void btn_ExitClick() { closeForm(); }

    int view() const;  // 0 ledger, 1 summary, 2 statement

    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Cxjs = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Exit = nullptr;
    QCheckBox* chkZero = nullptr;
    QCheckBox* chkAll = nullptr;
    QRadioButton* rDjb = nullptr;
    QRadioButton* rHzb = nullptr;
    QRadioButton* rMxb = nullptr;
    QStackedWidget* views = nullptr;
    grid::DBGrid* cxGrid1 = nullptr;
    grid::DBGrid* cxGrid2 = nullptr;
    grid::DBGrid* cxGrid3 = nullptr;
    QMenu* barPopupMenu = nullptr;
    QAction* btnRDybj = nullptr;

private:
    void build();
    AccountReportInput input() const;
    db::Query* qLedger_ = nullptr;
    db::Query* qSummary_ = nullptr;
    db::Query* qStatement_ = nullptr;
    bool resetting_ = false;
};

AccountReportWindow* accountReportWindow(posting::Side side);
void registerAccountReportWindows();

}  // namespace jxc::finance
