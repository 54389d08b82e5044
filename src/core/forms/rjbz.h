#pragma once
// The help hub: the local help page readme.htm in an embedded viewer, with technical support,
// the tip of the day, the first-use guide and the about box.

#include "platform/ui/form.h"

class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace jxc {

class TF_Rjbz : public ui::Form {
    Q_OBJECT
public:
    TF_Rjbz();
    QString className() const override { return QStringLiteral("TF_Rjbz"); }

    void FormActivate() override;
    void btn_JszcClick();
    void btn_MrytClick();
    void btn_GuideClick();
    void btn_AboutClick();
    void btn_Exit1Click();

    QTabWidget* PageControl1 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QPushButton* btn_Jszc = nullptr;
    QPushButton* btn_Mryt = nullptr;
    QPushButton* btn_Guide = nullptr;
    QPushButton* btn_About = nullptr;
    QPushButton* btn_Exit1 = nullptr;
};

}  // namespace jxc
