#pragma once
// Departments: TF_Dept "部门管理" (the list with its search, add, rename and delete; opened from the
// main window and by "添加(F8)" of the internal documents' department panel) and TF_Dept_Sele
// "部门信息" (add or rename, by dlgFlag "add" / "modi"). Both are created for each use and freed.

#include "platform/ui/form.h"
#include "stockdocs/forms/internaldoc.h"

class QLineEdit;
class QPushButton;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_Dept : public DictionaryWindow {
    Q_OBJECT
public:
    TF_Dept();
    QString className() const override { return QStringLiteral("TF_Dept"); }

    void FormActivate() override;
    void FormClose() override;
    void tKeyChange();
    void btnAddClick() override;
    void btnModiClick() override;
    void btnDelClick() override;
    void btnOKClick() override;
};

class TF_Dept_Sele : public ui::Form {
    Q_OBJECT
public:
    // `id` the department renamed in mode "modi".
    explicit TF_Dept_Sele(qint64 id = 0);
    QString className() const override { return QStringLiteral("TF_Dept_Sele"); }
    void FormActivate() override;
    void btnSaveClick();
    QLineEdit* tname = nullptr;
    QPushButton *btnSave = nullptr, *btnExit = nullptr;

private:
    qint64 id_;
};

}  // namespace jxc
