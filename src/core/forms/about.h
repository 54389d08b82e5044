#pragma once
// The about box: a borderless picture of the product with its web address; a click on the
// picture or Esc closes it.

#include "platform/ui/form.h"

class QLabel;

namespace jxc {

class TF_About : public ui::Form {
    Q_OBJECT
public:
    TF_About();
    QString className() const override { return QStringLiteral("TF_About"); }

    void FormActivate() override;
    void Image1Click();

    QLabel* Image1 = nullptr;
    QLabel* homeUrl = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace jxc
