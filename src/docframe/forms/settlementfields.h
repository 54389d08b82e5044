#pragma once
// SettlementFields: what a receipt and a sale close with: the amount due (the lines' sum, read
// only), the amount settled now, the settlement box and the document's source number. The window
// keeps the controls under its own names and places the source number where it has room; this
// piece builds them and keeps their rules: each new document starts with nothing due or settled
// and the settlement proposed by the settings, the amounts shown only to whom may see them, the
// settled amount following the due one where the kind's setting says, and the save's values.

#include "docframe/documentservice.h"

#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc::docframe {

// The amount in `edit` as typed, also while the edit still has the focus.
double typedAmount(const grid::CurrencyEdit* edit);
// `box` filled with the settlements of `side` ("cg", "xs") at `index`, the first where it has no
// such one.
void fillSettlement(QComboBox* box, const QString& side, int index);
// The settlement chosen in `box`, the first while none is.
int settlementOf(const QComboBox* box);

class SettlementFields {
public:
    // The amounts on `owner`, captioned `dueCaption` ("应付金额：") and `paidCaption` ("实付金额："),
    // `paidName` naming the settled amount's edit ("tsfje", "tssje"), and the settlement box; due,
    // settled and the settlement box go into `row` in this order. Built where the window lays them
    // out, so that they keep their place in the focus chain.
    void addAmounts(QWidget* owner, QHBoxLayout* row, const QString& dueCaption, const QString& paidCaption,
                    const QString& paidName);
    // The source number "原始单号：" on `owner`; the window places it.
    void buildNumber(QWidget* owner);

    // A new document: no source number (shown under cs_ysdh), nothing due or settled, the
    // settlement box of `side` ("cg", "xs") at cs_activatets.
    void reset(const QString& side) const;
    // Money formats; the two amounts with their captions only where `amountsShown`.
    void applyRules(bool amountsShown) const;
    // The lines' sum due; the settled amount follows it where `follow`.
    void showDue(double due, bool follow) const;
    // The settled amount as typed, also while its edit still has the focus.
    double settled() const;
    // The save's settled amount, settlement and source number.
    void fill(SaveInput& in) const;

    QLabel* dueLabel = nullptr;
    grid::CurrencyEdit* due = nullptr;
    QLabel* settledLabel = nullptr;
    grid::CurrencyEdit* settledEdit = nullptr;
    QComboBox* settlement = nullptr;
    QLabel* numberLabel = nullptr;
    QLineEdit* number2 = nullptr;
};

}  // namespace jxc::docframe
