#pragma once
// What the internal stock document windows (requisition and its return, production receipt, rework
// return) have
// in common beyond the document frame and its department panel: the bold total of every
// operator's lines, the project box beside it, and the print variables of a document still on screen (its header is not
// saved yet, so the window's fields give them).

#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace jxc::report {
class Report;
}
namespace jxc::docframe {
struct QueryTabSpec;
}
namespace jxc::ui {
class ButtonRow;
class KeyMap;
}

namespace jxc {

// "总金额：" and its value label (red, bold) for the bottom row.
QLabel* makeTotalLabel(QWidget* owner, QLabel** caption);
// The project box with its list button and the total (requisition and return), added to `row`.
struct ProjectAndTotal {
    QLabel* lXm = nullptr;
    QComboBox* comXm = nullptr;
    QToolButton* btnXm = nullptr;
    QLabel* lZje = nullptr;
    QLabel* tsfje = nullptr;
};
ProjectAndTotal addProjectAndTotal(QWidget* owner, QHBoxLayout* row);
// The value as the money column shows it.
QString moneyText(double v);

class PartnerFilterPanel;
struct PartnerFilterList;

// The departments as a filter panel lists them: code and name, the typed text looked for in both.
PartnerFilterList departmentFilterList();

// The query tab's filter boxes: the department box `departmentLabel` (typed, matched as part of
// the name, or filled from the department panel by its button) and the key box whose label
// names what the view looks in: the number in the document view, the goods in the other two.
// Entering the tab empties the key box and keeps the department.
void useDepartmentAndKeyBoxes(docframe::QueryTabSpec& spec, const QString& departmentLabel);

// A department box beyond the query tab (the open-requisition tab): its button after `field` in
// `row`, showing every department; a pick fills the box with the name and runs `search`. While
// the panel shows, the tab's keys take F5 and Enter as its "确定", Esc as its "退出", Up and Down
// as its rows; otherwise F5 runs `f5` and Enter in `field` or one of `searchBoxes` runs `search`.
struct DepartmentPicker {
    QPushButton* button = nullptr;
    PartnerFilterPanel* panel = nullptr;
};
DepartmentPicker addDepartmentPicker(QWidget* host, ui::ButtonRow* row, QLineEdit* field, QList<QLineEdit*> searchBoxes,
                                     ui::KeyMap& keys, std::function<void()> search, std::function<void()> f5);

// The variables of the document on screen: number, quantity format, company, date, department,
// note, an empty checker and check date.
void setOnScreenVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                          const QString& note);

}  // namespace jxc
