#pragma once
// The roles: the list window "角色管理" and its editor "增加角色", which adds or modifies a role
// (mode in dlgFlag: "add" or "modi", the role to modify the current row of Q_Role) in a check tree
// of the right positions.

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_Role : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Role"); }
    TF_Role();

    void FormActivate() override;
    void FormClose() override;
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();

    grid::DBGrid* cxGrid;
    QPushButton *btnAdd, *btnModi, *btnDel, *btnExit;

private:
    bool hasRows() const;
    // Shows the editor in the mode, then the list again at the role saved.
    void openEditor(const QString& mode);
};

class TF_Role_Add : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Role_Add"); }
    TF_Role_Add();

    void FormActivate() override;
    // The six groups with their positions; in "modi" the name and the ticks of the current role.
    void setChkTree();
    void btnOKClick();
    void chkSeleClick();

    QLineEdit* tname;
    QTreeWidget* chkTree;
    QCheckBox* chkSele;
    QPushButton *btnOK, *btnCancel;
    // The code of the role saved (empty until a save).
    QString savedSn;
};

}  // namespace jxc
