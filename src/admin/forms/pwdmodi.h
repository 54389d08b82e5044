#pragma once
// "修改密码": the logged-in operator changes their own password.

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace jxc {

class TF_PwdModi : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_PwdModi"); }
    TF_PwdModi();

    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tadmin, *tpwd, *tnewpwd, *tnewpwd2;
    QPushButton *btnOK, *btnExit;
};

}  // namespace jxc
