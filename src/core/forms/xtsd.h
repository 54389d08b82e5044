#pragma once
// The screen lock: a borderless window over the program that only the logged-in operator's
// password releases. It has no close box and ignores Esc and the window manager's close.

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class TF_Xtsd : public ui::Form {
    Q_OBJECT
public:
    TF_Xtsd();
    QString className() const override { return QStringLiteral("TF_Xtsd"); }

    void FormActivate() override;
    bool FormCloseQuery() override { return unlocked_; }
    void btnOKClick();

    QLabel* lAdmin = nullptr;
    QLineEdit* tpwd = nullptr;
    QPushButton* btnOK = nullptr;

private:
    bool unlocked_ = false;
};

}  // namespace jxc
