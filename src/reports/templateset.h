#pragma once
// The report templates the user can change: one button per template file under report/, grouped
// by area, as the report designer window shows them. Every template a window prints with is among
// them or among the few forms only reached without the cost right.

#include <QList>
#include <QString>
#include <QStringList>

namespace jxc::reports {

struct TemplateButton {
    QString caption;  // "次品返工单"
    QString file;     // "sctkd.fr3"
};

struct TemplateGroup {
    QString caption;  // "表单类"
    QList<TemplateButton> buttons;
};

// The seven groups in the window's order.
const QList<TemplateGroup>& designerTemplates();

// The forms printed without the cost right that have no button of their own, and the label sheet.
QStringList formsWithoutButton();

// Every template a default ships for: the buttons' files and formsWithoutButton().
QStringList shippedTemplates();

}  // namespace jxc::reports
