#pragma once
// "报表设计": one button per report template, grouped by area; each opens the designer on its
// file under report/, and what the designer saves is written back there.

#include "platform/ui/form.h"

#include <QMap>

class QPushButton;

namespace jxc::report {
class Report;
}

namespace jxc {

class TF_Bbsj : public ui::Form {
    Q_OBJECT
public:
    TF_Bbsj();
    ~TF_Bbsj() override;
    QString className() const override { return QStringLiteral("TF_Bbsj"); }

    // Loads report/<file> into the window's report (an empty A4 portrait report when the file is
    // missing, saved under that name) and opens the designer modally.
    void designTemplate(const QString& file);
    // The button of a template file, nullptr for none.
    QPushButton* button(const QString& file) const { return buttons_.value(file); }
    report::Report* report() const { return frxReport1; }

private:
    report::Report* frxReport1 = nullptr;
    QMap<QString, QPushButton*> buttons_;
};

extern ui::FormInstance<TF_Bbsj> F_Bbsj;

}  // namespace jxc
