/*
 * Edits one line of a customer return: quantity, unit, price and note. runXsthSele passes mode and
 * goods through an EditorHandover and the rest through the dialog's fields, all before the dialog
 * is shown. Activation proposes a price, loads the stored row unless a line is being added, and
 * opens the sales history. OK gathers the fields into a line for the return service, whose outcome
 * decides whether the editor stays open.
 */
#include "sales/forms/xsth_sele.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/forms/unitcombo.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/amountcoupling.h"
#include "docframe/forms/lineeditor.h"
#include "docframe/forms/goodsfacts.h"
#include "platform/app/command.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "sales/forms/price.h"
#include "sales/salesline.h"
#include "sales/salesreturn.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace jxc {

namespace {

// The editor's history: the customer's latest audited sales of the goods, as many as fit a glance.
constexpr int kHistoryRows = 10;

}  // namespace

TF_Xsth_Sele::TF_Xsth_Sele() : SaleLineEditor(QStringLiteral("商品信息(销售退货)"), 620, 480)
{
    const PriceLevelRow level = addPriceLevelRow(input);
    tgsj = level.price;
    btnSpsj = level.levels;
    tsl = new grid::CurrencyEdit(input);
    tsl->setObjectName(QStringLiteral("tsl"));
    comDw = new QComboBox(input);
    tnote = new QLineEdit(input);
    tnote->setMaxLength(64);
    place(QStringLiteral("数量："), tsl, 0, 0);
    lPrice = place(QStringLiteral("退货单价："), level.row, tgsj, 0, 2);
    lDw = place(QStringLiteral("单位："), comDw, 1, 0);
    lNote = place(QStringLiteral("备注："), tnote, 2, 0, 3);
    tsl->setMaxLength(9);
    // Enter walks the fields in reading order.
    setTabOrder(tsl, tgsj);
    setTabOrder(tgsj, btnSpsj);
    setTabOrder(btnSpsj, comDw);
    setTabOrder(comDw, tnote);
    finishLayout();

    // QComboBox::activated fires only on the user's choice, so setting the index in FormActivate
    // or loadRow does not reprice the line and a stored price survives loading.
    ui::wire(comDw, qOverload<int>(&QComboBox::activated), this, &TF_Xsth_Sele::comDwChange);
    ui::wire(btnSpsj, &QToolButton::clicked, this, &TF_Xsth_Sele::btnSpsjClick);
    // Tab reaches the level button and Enter there opens the price levels; Enter's walk through the
    // fields passes it by.
    bindLevelButtonKeys(this, level, [this] { btnSpsjClick(); });
}

void TF_Xsth_Sele::loadRow()
{
    // When no row is found, the values FormActivate has just set stay: quantity 1, an empty note
    // and the proposed price.
    const docframe::EditorValues row = sales::SalesReturnService().editorValues(mode_, rowId);
    if (!row.found) return;
    tgsj->setValue(row.price);
    tsl->setValue(row.qty);
    tnote->setText(row.note);
    // findText gives -1 for a unit the list lacks; the combo then keeps its selection, while
    // dwname still shows the stored unit.
    const int i = comDw->findText(row.unit);
    if (i >= 0) comDw->setCurrentIndex(i);
    if (!row.unit.isEmpty()) dwname->setText(row.unit);
}

void TF_Xsth_Sele::FormActivate()
{
    applyUiFontSize(this);
    mode_ = dlgFlag;
    docframe::showGoodsFacts(*this, curGoodsSn);

    fillUnitComboBox(comDw, curGoodsSn);
    tsl->setValue(1);
    tnote->clear();
    if (mode_ == QLatin1String("xsth_add")) {
        // The customer's own price where there is one, else its level's.
        tgsj->setValue(sales::proposedPrice(customer, curGoodsSn, true));
        if (comDw->count() > 0) comDw->setCurrentIndex(0);
    } else {
        // Only a fallback here: loadRow replaces it with the row's own price when the row is
        // found.
        tgsj->setValue(sales::proposedPrice(customer, curGoodsSn, false));
        loadRow();
    }

    // The same flag goes to the statement and to its parameters, so that the two match.
    const bool byCustomer = sales::historyByCustomer();
    history_->open(sales::historySql(byCustomer, kHistoryRows), sales::historyParams(curGoodsSn, customer, byCustomer));

    setMoneyEditFormat(tgsj);
    setQtyEditFormat(tsl);
    tsl->setMaxLength(9);
    showSalesHistoryColumns(cxGridView);

    for (QWidget* w : std::initializer_list<QWidget*>{lNote, tnote}) w->setVisible(isTrueFlag(csPossk));
    for (QWidget* w : std::initializer_list<QWidget*>{lPrice, tgsj, btnSpsj}) w->setVisible(showSalePrice);
    const bool priceChanges = isFlagNotOff(csXgdj);
    tgsj->setEnabled(priceChanges);
    btnSpsj->setEnabled(priceChanges);
    for (QWidget* w : std::initializer_list<QWidget*>{lDw, comDw}) w->setVisible(isTrueFlag(csFzdw));
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Xsth_Sele::comDwChange()
{
    // The last argument is true for the first unit or none selected (index 0 or -1) and false from
    // index 1 on.
    tgsj->setValue(sales::unitPrice(customer, curGoodsSn, comDw->currentText(), comDw->currentIndex() <= 0));
}

void TF_Xsth_Sele::btnSpsjClick()
{
    // The key binding calls this directly as well as the click, so a hidden or disabled button has
    // to be checked for here.
    if (!btnSpsj->isEnabled() || !btnSpsj->isVisible()) return;
    tgsj->setFocus();
    runPrice(QStringLiteral("xsth"), gsn->text(), gname->text(), tgsj);
}

void TF_Xsth_Sele::btnOKClick()
{
    auto l = docframe::editorLine<sales::SalesReturnLine>(rowId, {comDw, tnote});
    l.number = pendingNumber;
    l.date = date;
    l.price = docframe::AmountCoupling::numberIn(tgsj);
    l.qty = docframe::AmountCoupling::numberIn(tsl);
    sales::SalesReturnService returns;
    // A refusal is shown. A quantity to correct keeps the editor open; a return audited meanwhile
    // takes nothing more, and the editor closes.
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return returns.writeEditorLine(l); });
    // This refusal is recognised by its text, so the service must answer with the same constant
    // for the editor to stay open.
    if (o.status == cmd::Status::Refused && o.message == sales::kReturnQtyText) {
        tsl->setFocus();
        tsl->selectAll();
        return;
    }
    // accept() is what makes runXsthSele return true.
    if (o.isDone()) accept();
    else closeForm();
}

bool runXsthSele(const QString& mode, const QString& goods, qint64 rowId, const QString& customer, const QString& date,
                 const QString& pendingNumber)
{
    // Declared before the editor, so it outlives it and covers the whole modal run.
    const docframe::EditorHandover handover(mode, goods);
    TF_Xsth_Sele e;
    // Set before showing, because FormActivate already uses customer and rowId.
    e.rowId = rowId;
    e.customer = customer;
    e.date = date;
    e.pendingNumber = pendingNumber;
    e.FormCreate();
    return e.showModal() == QDialog::Accepted;
}

}  // namespace jxc
