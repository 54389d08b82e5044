#pragma once
// The registration list window in its four configurations (TF_Yskdj, TF_Yfkdj, TF_Ysksk,
// TF_Yfkfk) and its add/modify dialog (TF_Yskdj_Sele ...): a period and partner query over the
// registrations, the partner list below the name box, add, modify, delete, audit and cancel by
// the row's id, "审核全部", the single and list prints and the export. The window and its dialog
// are kept between uses; every command runs through the account service.

#include "finance/accounts.h"
#include "finance/forms/partnerledgerform.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QAction;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
}  // namespace jxc::grid

namespace jxc::finance {

class AccountListWindow;

class AccountDialog : public ui::Form {
    Q_OBJECT
public:
    explicit AccountDialog(AccountListWindow* list);
    QString className() const override;

    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick() { closeForm(); }
    void dateCgChange();

    QLabel* partnerName = nullptr;  // kh_name / ghs_name
    QLabel* balance = nullptr;      // kh_ye / yfye
    QLabel* gldjh = nullptr;
    QDateEdit* dateCg = nullptr;
    grid::CurrencyEdit* tgsj = nullptr;
    grid::CurrencyEdit* tmlje = nullptr;  // collections and payments only
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    AccountListWindow* list_;
    bool filling_ = false;
};

class AccountListWindow : public PartnerLedgerForm {
    Q_OBJECT
public:
    explicit AccountListWindow(AccountKind kind);
    ~AccountListWindow() override;
    QString className() const override { return service_.config().windowClass; }
    AccountService& service() { return service_; }

    void FormActivate() override;
    void FormClose() override;

    void btnSearch1Click() override;
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnRCheckClick();
    void btn_CheckClick();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void btn_ExitClick() { closeForm(); }
    void checkDJ(qint64 id);
    void unCheck();
    void prinDj(const QString& number);

    // The current row's id (0 on an empty list).
    qint64 currentId() const;
    // The dialog's mode: "add", "modi", or the number just saved.
    QString dlgFlag;

    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Check = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Exit = nullptr;
    grid::DBGrid* cxGrid1 = nullptr;
    QMenu* barPopupMenu = nullptr;
    QAction* btnRAdd = nullptr;
    QAction* btnRModi = nullptr;
    QAction* btnRDele = nullptr;
    QAction* btnRCheck = nullptr;
    AccountDialog* dialog = nullptr;
    // The registration the dialog was last saved for (the add's new id).
    qint64 savedId = 0;

private:
    void build();
    void popupMenu(const QPoint& at);
    db::Query& rows() const;
    AccountService service_;
    db::Query* rows_ = nullptr;
};

// The kept window of a configuration.
AccountListWindow* accountListWindow(AccountKind kind);
void registerAccountWindows();

}  // namespace jxc::finance
