#pragma once
// "数据结算": the settlement of everything up to a day, with its statistics list.

#include "platform/ui/form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_Nzjs : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Nzjs"); }
    TF_Nzjs();

    void FormActivate() override;
    void FormClose() override;
    void tdateChange();
    void btnJsClick();
    void btnExportClick();
    void btnDelClick();

    QDateEdit* tdate;
    QLabel* lNotice;
    QCheckBox* chkBackup;
    QPushButton *btnJs, *btnExport, *btnDel, *btnExit;
    grid::DBGrid* cxGrid;

private:
    void reload();
};

}  // namespace jxc
