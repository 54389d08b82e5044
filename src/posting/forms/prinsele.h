#pragma once
// The print-format chooser: the full template of a purchase receipt or a sale, or the one without
// prices. A click chooses at once (cgjhReport / spxsReport); the buttons and keys only close.

#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace jxc {

class TF_PrinSele : public ui::Form {
    Q_OBJECT
public:
    TF_PrinSele();
    QString className() const override { return QStringLiteral("TF_PrinSele"); }

    void FormActivate() override;
    void rPrin1Click();
    void rPrin2Click();
    void btnOKClick() { closeForm(); }
    void btnCancelClick() { closeForm(); }

    QLabel* Label1 = nullptr;
    QRadioButton* rPrin1 = nullptr;
    QRadioButton* rPrin2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

// The caller's steps: prinDjType set to `family` ("cgjh" or "spxs"), the chooser shown modally and
// freed, prinDjType cleared.
void choosePrintFormat(const QString& family);

}  // namespace jxc
