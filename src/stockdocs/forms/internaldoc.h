#pragma once
<<<<<<< HEAD
// Pieces the requisition and requisition-return windows share: the entry's project box with its
// list button and the bold total beside it, the money text of that total, and the print
// variables of a document printed from the entry tab, whose header is not saved yet.

#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
=======
// What the internal stock document windows (requisition, production receipt, rework return) have
// in common beyond the document frame and its department panel: the bold total of every
// operator's lines, and the print variables of a document still on screen (its header is not
// saved yet, so the window's fields give them).

#include <QString>

class QLabel;
>>>>>>> main
class QWidget;

namespace jxc::report {
class Report;
}

namespace jxc {

<<<<<<< HEAD
struct ProjectAndTotal {
    QLabel* lXm = nullptr;
    QComboBox* comXm = nullptr;
    QToolButton* btnXm = nullptr;
    QLabel* lZje = nullptr;
    QLabel* tsfje = nullptr;
};

// "项目名称：" box and button, "总金额：" and its value, added to `row`.
ProjectAndTotal addProjectAndTotal(QWidget* owner, QHBoxLayout* row);

// An amount in the money column format ("1,234.50").
QString moneyText(double v);

// Mode "1": the company's values and the entry's number, date, department and note.
void setEntryPrintVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                            const QString& note);
=======
// "总金额：" and its value label (red, bold) for the bottom row.
QLabel* makeTotalLabel(QWidget* owner, QLabel** caption);
// The value as the money column shows it.
QString moneyText(double v);

// The variables of the document on screen: number, quantity format, company, date, department,
// note, an empty checker and check date.
void setOnScreenVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                          const QString& note);
>>>>>>> main

}  // namespace jxc
