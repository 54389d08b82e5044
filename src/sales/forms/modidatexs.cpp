/*
 * Adds the sale's amounts and settlement to the base change dialog. The rows are built hidden,
 * setAmounts() fills them and marks them as wanted, and FormActivate() decides which are shown.
 * After the dialog closes the caller reads paid() and settlement().
 */
#include "sales/forms/modidatexs.h"

#include "core/forms/gridformat.h"
#include "core/settings.h"
#include "docframe/forms/settlementfields.h"
#include "platform/grid/currencyedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

TF_ModiDateXs::TF_ModiDateXs()
{
    partnerLabel->setText(QStringLiteral("客户名称："));
    QGridLayout* g = fieldGrid;
    lYf = new QLabel(QStringLiteral("应付金额："), this);
    tyfje = new grid::CurrencyEdit(this);
    tyfje->setObjectName(QStringLiteral("tyfje"));
    // The amount due is for reading only, so it also stays out of the focus walk.
    tyfje->setReadOnly(true);
    tyfje->setFocusPolicy(Qt::NoFocus);
    lYf->setBuddy(tyfje);
    lSf = new QLabel(QStringLiteral("实付金额："), this);
    tsfje = new grid::CurrencyEdit(this);
    tsfje->setObjectName(QStringLiteral("tsfje"));
    tsfje->setMaxLength(9);
    lSf->setBuddy(tsfje);
    lJsfs = new QLabel(QStringLiteral("结算方式："), this);
    comJsfs = new QComboBox(this);
    comJsfs->setObjectName(QStringLiteral("comJsfs"));
    lJsfs->setBuddy(comJsfs);
    g->addWidget(lYf, 4, 0);
    g->addWidget(tyfje, 4, 1);
    g->addWidget(lSf, 5, 0);
    g->addWidget(tsfje, 5, 1);
    g->addWidget(lJsfs, 6, 0);
    g->addWidget(comJsfs, 6, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{lYf, tyfje, lSf, tsfje, lJsfs, comJsfs}) w->hide();
    setTabOrder(tnote, tsfje);
    setTabOrder(tsfje, comJsfs);
    resize(440, 280);
}

// Must run before the dialog is activated: FormActivate() reads withAmounts_ to choose the rows.
void TF_ModiDateXs::setAmounts(double due, double paidNow, int settlementNow)
{
    withAmounts_ = true;
    tyfje->setValue(due);
    tsfje->setValue(paidNow);
    docframe::fillSettlement(comJsfs, QStringLiteral("xs"), settlementNow);
}

// Reads the box even while it is hidden; for a role without cost prices it still holds the amount
// given to setAmounts().
double TF_ModiDateXs::paid() const { return docframe::typedAmount(tsfje); }

int TF_ModiDateXs::settlement() const { return docframe::settlementOf(comJsfs); }

// The base activation runs first, then this class settles formats, visible rows and height, as the
// size hint depends on what is hidden.
void TF_ModiDateXs::FormActivate()
{
    TF_ModiDateJh::FormActivate();
    setMoneyEditFormat(tsfje);
    setMoneyEditFormat(tyfje);
    // The amounts only for a role that sees cost prices; the settlement for every sale.
    for (QWidget* w : std::initializer_list<QWidget*>{lYf, tyfje, lSf, tsfje}) w->setVisible(withAmounts_ && showCostPrice);
    lJsfs->setVisible(withAmounts_);
    comJsfs->setVisible(withAmounts_);
    // Without the amount rows (a customer return) the dialog closes up instead of showing gaps.
    if (!withAmounts_) resize(width(), sizeHint().height());
}

}  // namespace jxc
