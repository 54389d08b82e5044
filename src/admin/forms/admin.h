#pragma once
// The operators: the list window "操作员设置" with its search, copy and paste, and the dialogs
// "增加操作员" and "修改操作员" (the operator to modify is the current row of Q_Admin).

#include "admin/operators.h"
#include "platform/ui/form.h"

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
}  // namespace jxc::grid

namespace jxc {

class TF_Admin : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Admin"); }
    TF_Admin();

    void FormActivate() override;
    void FormClose() override;
    void searchKeys();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void mCopyClick();
    void mPasteClick();

    QLineEdit* tkey;
    QPushButton* btnSearch;
    grid::DBGrid* cxGrid;
    QPushButton *btnAdd, *btnModi, *btnDel, *btnExit;
    QMenu* PopupMenu1;
    QAction *mAdd, *mModi, *mDel, *mCopy, *mPaste;

private:
    bool hasRows() const;
    // The list again, on the operator with the code when there is one.
    void reopen(const QString& sn);
    // The operator "复制操作员" remembered in this opening of the window.
    std::optional<admin::CopiedOperator> copied_;
};

// The fields both operator dialogs share; the modify dialog adds "停用".
class OperatorDialog : public ui::Form {
    Q_OBJECT
public:
    explicit OperatorDialog(bool modify);

    void btnOKClick();

    QLineEdit* tname;
    QComboBox* comRole;
    QLineEdit *tpwd, *tpwd2;
    grid::CurrencyEdit* tzreoje;
    QCheckBox* chkJy = nullptr;
    QPushButton *btnOK, *btnCancel;
    // The code of the operator saved (empty until a save).
    QString savedSn;

protected:
    // Fills the role list, the first role chosen.
    void fillRoles();
    virtual cmd::Outcome save(const admin::OperatorInput& in) = 0;
};

class TF_Admin_Add : public OperatorDialog {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Admin_Add"); }
    TF_Admin_Add();
    void FormActivate() override;

protected:
    cmd::Outcome save(const admin::OperatorInput& in) override;
};

class TF_Admin_Modi : public OperatorDialog {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Admin_Modi"); }
    TF_Admin_Modi();
    // The current operator of Q_Admin; its password is not shown, and both edits left empty keep it.
    void FormActivate() override;

protected:
    cmd::Outcome save(const admin::OperatorInput& in) override;

private:
    qint64 id_ = 0;
};

}  // namespace jxc
