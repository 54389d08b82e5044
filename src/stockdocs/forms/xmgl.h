#pragma once
// Projects: TF_Xmgl "项目信息" (the list, its search, add, rename, delete, and the pick that the
// requisition windows' project box takes), TF_Xmgl_Add "增加项目", TF_Xmgl_Modi "修改项目". The list
// and its two dialogs are kept for the whole run; the dialogs work on the list's current row.

#include "platform/ui/form.h"
#include "stockdocs/forms/internaldoc.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_Xmgl : public DictionaryWindow {
    Q_OBJECT
public:
    TF_Xmgl();
    QString className() const override { return QStringLiteral("TF_Xmgl"); }

    void FormActivate() override;
    void FormClose() override;
    void btnSearchClick();
    void btnAddClick() override;
    void btnModiClick() override;
    void btnDelClick() override;
    void btnOKClick() override;

    QString currentName() const;

    // The name "确定" picked ("" when the list closed otherwise).
    QString picked;

    QPushButton* btnSearch = nullptr;
};

class TF_Xmgl_Add : public ui::Form {
    Q_OBJECT
public:
    TF_Xmgl_Add();
    QString className() const override { return QStringLiteral("TF_Xmgl_Add"); }
    void FormActivate() override;
    void btnSaveClick();
    QLineEdit* tname = nullptr;
    QPushButton *btnSave = nullptr, *btnExit = nullptr;
};

class TF_Xmgl_Modi : public ui::Form {
    Q_OBJECT
public:
    TF_Xmgl_Modi();
    QString className() const override { return QStringLiteral("TF_Xmgl_Modi"); }
    void FormActivate() override;
    void btnSaveClick();
    QLineEdit* tname = nullptr;
    QPushButton *btnSave = nullptr, *btnExit = nullptr;

private:
    qint64 id_ = 0;
};

extern ui::FormInstance<TF_Xmgl> F_Xmgl;
extern ui::FormInstance<TF_Xmgl_Add> F_Xmgl_Add;
extern ui::FormInstance<TF_Xmgl_Modi> F_Xmgl_Modi;

// The project box of a requisition window: every project by id, the first chosen, or the one
// named `select` when it is there.
void fillProjectBox(QComboBox* box, const QString& select = {});
// The caller's "…" beside the project box: opens TF_Xmgl with `caller` in dlgCaller and puts the
// project picked there into the box.
void pickProject(QComboBox* box, const QString& caller);

}  // namespace jxc
