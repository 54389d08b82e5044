#pragma once
// What the internal stock document windows (requisition and its return, production receipt, rework
// return) have
// in common beyond the document frame and its department panel: the bold total of every
// operator's lines, the project box beside it, and the print variables of a document still on screen (its header is not
// saved yet, so the window's fields give them).

#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace jxc::report {
class Report;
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

// The variables of the document on screen: number, quantity format, company, date, department,
// note, an empty checker and check date.
void setOnScreenVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                          const QString& note);

}  // namespace jxc
