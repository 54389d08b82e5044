/*
 * Creates the closing controls of a document window and moves values in and out of them.
 * addAmounts and buildNumber have to run first, as the other members use the control pointers
 * without a null check. After that reset begins a document, showDue puts in the sum and fill
 * copies the entries into the SaveInput.
 */
#include "docframe/forms/settlementfields.h"

#include "core/forms/combofill.h"
#include "core/forms/gridformat.h"
#include "core/settings.h"
#include "platform/grid/currencyedit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace jxc::docframe {

double typedAmount(const grid::CurrencyEdit* edit)
{
    // With the focus in the edit its text is parsed, so a half-finished entry counts before it is
    // committed.
    return edit->hasFocus() ? typedNumber(edit->text(), nullptr) : edit->value();
}

void fillSettlement(QComboBox* box, const QString& side, int index)
{
    fillJsfsComboBox(box, side);
    // With three choices, an index of 5 or -1 selects the first. An empty box stays at -1, which
    // settlementOf reads as 0.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

int settlementOf(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentIndex(); }

void SettlementFields::addAmounts(QWidget* owner, QHBoxLayout* row, const QString& dueCaption, const QString& paidCaption,
                                  const QString& paidName)
{
    dueLabel = new QLabel(dueCaption, owner);
    due = new grid::CurrencyEdit(owner);
    due->setObjectName(QStringLiteral("tyfje"));
    due->setReadOnly(true);
    due->setFocusPolicy(Qt::NoFocus);
    due->setMaximumWidth(110);
    dueLabel->setBuddy(due);
    settledLabel = new QLabel(paidCaption, owner);
    settledEdit = new grid::CurrencyEdit(owner);
    settledEdit->setObjectName(paidName);
    settledEdit->setMaximumWidth(110);
    settledLabel->setBuddy(settledEdit);
    settlement = new QComboBox(owner);
    settlement->setObjectName(QStringLiteral("comJsfs"));
    settlement->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // never narrower than its choices
    for (QWidget* w : std::initializer_list<QWidget*>{dueLabel, due, settledLabel, settledEdit, settlement}) row->addWidget(w);
}

void SettlementFields::buildNumber(QWidget* owner)
{
    numberLabel = new QLabel(QStringLiteral("原始单号："), owner);
    number2 = new QLineEdit(owner);
    number2->setObjectName(QStringLiteral("tsn2"));
    number2->setMaxLength(16);
    numberLabel->setBuddy(number2);
}

void SettlementFields::reset(const QString& side) const
{
    // Cleared even when hidden, since fill reads the text either way.
    number2->clear();
    numberLabel->setVisible(isTrueFlag(csYsdh));
    number2->setVisible(isTrueFlag(csYsdh));
    due->setValue(0);
    settledEdit->setValue(0);
    // A setting that is not a number gives 0, the first settlement.
    fillSettlement(settlement, side, csActivatets.toInt());
}

void SettlementFields::applyRules(bool amountsShown) const
{
    setMoneyEditFormat(settledEdit);
    setMoneyEditFormat(due);
    // Only the visibility changes: a hidden settled amount keeps its value and fill still passes
    // it on. The settlement box is left out and stays as it is.
    for (QWidget* w : std::initializer_list<QWidget*>{dueLabel, due, settledLabel, settledEdit}) w->setVisible(amountsShown);
}

void SettlementFields::showDue(double amount, bool follow) const
{
    due->setValue(amount);
    // With 50 settled and the due amount going to 120, follow makes it 120; without it the 50
    // stays.
    if (follow) settledEdit->setValue(amount);
}

double SettlementFields::settled() const { return typedAmount(settledEdit); }

void SettlementFields::fill(SaveInput& in) const
{
    in.paid = settled();
    in.settlement = settlementOf(settlement);
    in.number2 = number2->text();
}

}  // namespace jxc::docframe
