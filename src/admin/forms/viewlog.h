#pragma once
// "查看日志": the operation log over a period and a key, and its clearing.

#include "platform/ui/form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class TF_ViewLog : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_ViewLog"); }
    TF_ViewLog();

    void FormActivate() override;
    void FormClose() override;
    void btnQueryClick();
    void btnClearClick();
    // "您没有权限进行" + the function's name.
    void dispMsg(const QString& name);

    QDateEdit *tdate1, *tdate2;
    QPushButton *btnMenu, *btnQuery;
    QLineEdit* tkey;
    grid::DBGrid* cxGrid;
    QPushButton *btnClear, *btnExit;
};

}  // namespace jxc
