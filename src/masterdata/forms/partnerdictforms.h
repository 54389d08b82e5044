#pragma once
// The small dictionary windows of the partners: supplier types and regions (a grid with an edit
// panel), the fixed customer types with their rename dialog, and the short-code editor.

#include "platform/app/command.h"
#include "platform/ui/form.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
}

namespace jxc {

// What one dictionary gives the panel window: its data set listing `table` by id, the tab's
// caption, the name's caption and length, the fields the panel edits and the engine's save and
// delete (an id of 0 saves a new row).
struct DictPanelKind {
    db::Query* query = nullptr;
    QString table;
    QString tab;
    QString nameCaption;
    int nameLength = 0;
    QString nameField;
    QString defaultField;
    std::function<cmd::Outcome(qint64 id, const QString& name, bool isDefault)> save;
    std::function<cmd::Outcome(qint64 id, const cmd::Answers& answers)> remove;
};

// A dictionary grid with "添加", "修改", "删除", "退出" and a hidden edit panel (a name and
// "默认选择") whose "确定" adds or renames.
class DictPanelForm : public ui::Form {
    Q_OBJECT
public:
    explicit DictPanelForm(DictPanelKind kind);

    void FormActivate() override;
    void FormClose() override;

    // Enabled "添加" and "修改" with the panel hidden (true), or the panel shown (false).
    void setBtnStatus(bool flag);
    // Mode "Modi": the panel filled from the current row.
    void setModiValue();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    void btnPanelExitClick();
    virtual void btnExitClick() { closeForm(); }

    QString mode;  // "Add" or "Modi"
    grid::DBGrid* cxGrid;
    QPushButton *btnAdd, *btnModi, *btnDel, *btnExit;
    QFrame* RzPanel_Operate;
    QLineEdit* tname;
    QCheckBox* chkDefault;
    QPushButton *btnOK, *btnPanelExit;

protected:
    qint64 currentId() const;
    bool hasRows() const;
    const DictPanelKind kind_;
    db::Query* query_;
    QVBoxLayout* pageLayout_;  // the tab page: grid, then the edit panel
};

class TF_Ghsgl_Type : public DictPanelForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ghsgl_Type"); }
    TF_Ghsgl_Type();
    // "退出" hands the type it stood on back to the add or modify window that opened it.
    void btnExitClick() override;
    bool handedBack = false;
    QString chosenType;
};

class TF_Zone : public DictPanelForm {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Zone"); }
    TF_Zone();
    void FormActivate() override;
    void tKeyChange();
    QLineEdit* tKey;
};

// The six customer types: "修改" renames one, "确定" hands the chosen one back.
class TF_Khgl_Type : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Khgl_Type"); }
    TF_Khgl_Type();
    void FormActivate() override;
    void btnModiClick();
    void btnOKClick();

    grid::DBGrid* cxGrid;
    QPushButton *btnModi, *btnOK, *btnExit;
    bool handedBack = false;
    QString chosenType;
};

class TF_Khgl_Type_Sele : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Khgl_Type_Sele"); }
    TF_Khgl_Type_Sele();
    void FormActivate() override;
    void btnSaveClick();

    QLineEdit* tname;
    QPushButton *btnSave, *btnExit;

private:
    QString ktSn_;
};

// The short-code editor: the caller fills lName and tjm and writes the code when curGoodsSn is
// "1" afterwards.
class TF_Ghsgl_Jm : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Ghsgl_Jm"); }
    TF_Ghsgl_Jm();
    void btnSaveClick();

    QLabel* lName;
    QLineEdit* tjm;
    QPushButton *btnSave, *btnExit;
};

}  // namespace jxc
