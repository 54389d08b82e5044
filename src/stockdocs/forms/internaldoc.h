#pragma once
// What the internal stock document windows (requisition, production receipt, rework return) have
// in common beyond the document frame and its department panel: the bold total of every
// operator's lines, and the print variables of a document still on screen (its header is not
// saved yet, so the window's fields give them).

#include <QString>

class QLabel;
class QWidget;

namespace jxc::report {
class Report;
}

namespace jxc {

// "总金额：" and its value label (red, bold) for the bottom row.
QLabel* makeTotalLabel(QWidget* owner, QLabel** caption);
// The value as the money column shows it.
QString moneyText(double v);

// The variables of the document on screen: number, quantity format, company, date, department,
// note, an empty checker and check date.
void setOnScreenVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                          const QString& note);

}  // namespace jxc
