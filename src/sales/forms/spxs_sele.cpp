/*
 * Edits one sale line: price, rate, quantity, total, unit and notes, with the goods' earlier sales
 * listed beside them. The constructor builds the fields and takes the sale and row from the
 * handover values; each activation fills in defaults and then, for an existing row, what is
 * stored. An AmountCoupling ties the four amounts together and is held while code sets several of
 * them. OK collects the fields into a SaleLine, and the window closes unless the write is refused,
 * declined or left at a question.
 */
#include "sales/forms/spxs_sele.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/forms/unitcombo.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/amountcoupling.h"
#include "docframe/forms/goodsfacts.h"
#include "docframe/forms/lineeditor.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"
#include "posting/costprice.h"
#include "sales/forms/price.h"
#include "sales/forms/salecontext.h"
#include "sales/salesservice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace jxc {

namespace {

const QString kRateHint = QStringLiteral("1为不打折,0.8为打8折");

}  // namespace

TF_Spxs_Sele::TF_Spxs_Sele() : SaleLineEditor(QStringLiteral("商品信息(商品销售)"), 680, 560)
{
    sale = currentSaleContext();
    // dlgFlag must be set before the editor is constructed, because it decides where the row id is
    // looked up.
    rowId = currentSaleLineId(dlgFlag);
    const PriceLevelRow level = addPriceLevelRow(input);
    tgsj = level.price;
    btnSpsj = level.levels;
    tdzl = new grid::CurrencyEdit(input);
    tdzl->setObjectName(QStringLiteral("tdzl"));
    tdzl->setFormat(fmt::NumberFormat{QString(), 4, 6, false});
    lRateHint = new QLabel(kRateHint, input);
    // The hint shows when the rate is entered: its room stays, so the fields and the level button
    // do not move under the clerk.
    QSizePolicy hintPolicy = lRateHint->sizePolicy();
    hintPolicy.setRetainSizeWhenHidden(true);
    lRateHint->setSizePolicy(hintPolicy);
    tsl = new grid::CurrencyEdit(input);
    tsl->setObjectName(QStringLiteral("tsl"));
    tzje = new grid::CurrencyEdit(input);
    tzje->setObjectName(QStringLiteral("tzje"));
    lYuan = new QLabel(QStringLiteral("元"), input);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(tzje, 1);
    totalRow->addWidget(lYuan);
    comDw = new QComboBox(input);
    tnote = new QLineEdit(input);
    tlh = new QLineEdit(input);
    tlh->setMaxLength(32);
    tkhdh = new QLineEdit(input);
    tkhdh->setMaxLength(32);
    tcbj = new grid::CurrencyEdit(input);
    tcbj->setObjectName(QStringLiteral("tcbj"));
    lPrice = place(QStringLiteral("参考售价："), level.row, tgsj, 0, 0);
    lRate = place(QStringLiteral("打折率："), tdzl, 0, 2);
    inputGrid->addWidget(lRateHint, 0, 4);
    place(QStringLiteral("数量："), tsl, 1, 0);
    lTotal = place(QStringLiteral("总计："), totalRow, tzje, 1, 2, 2);
    lDw = place(QStringLiteral("单位："), comDw, 2, 0);
    lCbj = place(QStringLiteral("基本单位成本价："), tcbj, 2, 2);
    lNote = place(QStringLiteral("备注："), tnote, 3, 0, 4);
    lLh = place(QStringLiteral("产品料号："), tlh, 4, 0);
    lKhdh = place(QStringLiteral("客户订单号："), tkhdh, 4, 2, 2);
    tnote->setMaxLength(64);
    tsl->setMaxLength(9);
    tzje->setMaxLength(14);
    // Enter walks the fields in reading order.
    setTabOrder(tsl, tgsj);
    setTabOrder(tgsj, btnSpsj);
    setTabOrder(btnSpsj, tdzl);
    setTabOrder(tdzl, tzje);
    setTabOrder(tzje, comDw);
    setTabOrder(comDw, tcbj);
    setTabOrder(tcbj, tnote);
    setTabOrder(tnote, tlh);
    setTabOrder(tlh, tkhdh);
    finishLayout([this](ui::ButtonRow* row) {
        btnPic = row->add(QStringLiteral("查看图片(F4)"), this, &TF_Spxs_Sele::btnPicClick);
        return QList<QPushButton*>{btnPic};
    });

    // Needs the four edits to exist already, so it follows the layout.
    amounts_ = new docframe::AmountCoupling(tgsj, tsl, tzje, tdzl, this);
    // activated fires for a choice by the user and not for setCurrentIndex, so loading a stored
    // unit does not replace the stored price through comDwChange.
    ui::wire(comDw, qOverload<int>(&QComboBox::activated), this, &TF_Spxs_Sele::comDwChange);
    ui::wire(btnSpsj, &QToolButton::clicked, this, &TF_Spxs_Sele::btnSpsjClick);
    ui::wire(cxGridView, &grid::DBGrid::cellDoubleClicked, this, &TF_Spxs_Sele::cxGridViewDblClick);
    tdzl->installEventFilter(this);
    keys().on(Qt::Key_F4, [this] { btnPicClick(); });
    // Tab reaches the level button and Enter there opens the price levels; Enter's walk through the
    // fields passes it by.
    bindLevelButtonKeys(this, level, [this] { btnSpsjClick(); });
}

// Only watches the focus and passes the event on. Once shown, the hint stays until the next
// activation hides it.
bool TF_Spxs_Sele::eventFilter(QObject* o, QEvent* e)
{
    if (o == tdzl && e->type() == QEvent::FocusIn) lRateHint->setVisible(isTrueFlag(csJhzk) && showSalePrice);
    return Form::eventFilter(o, e);
}

// Overwrites the defaults FormActivate has just set. A row that is not found leaves them standing,
// and the total is not loaded but recalculated by the caller.
void TF_Spxs_Sele::loadRow()
{
    const docframe::EditorValues row = sales::SalesService().editorValues(dlgFlag, rowId);
    if (!row.found) return;
    tgsj->setValue(row.price);
    tdzl->setValue(row.rate);
    tsl->setValue(row.qty);
    tnote->setText(row.note);
    // A stored unit missing from the list leaves the combo as it was filled, while dwname still
    // shows the stored one.
    const int i = comDw->findText(row.unit);
    if (i >= 0) comDw->setCurrentIndex(i);
    dwname->setText(row.unit);
    tlh->setText(row.partNo);
    tkhdh->setText(row.orderNo);
    // isVisible() is false as long as the window itself is not on screen, even for a field set
    // visible, so the settings are tested as well. Without cost display the field keeps the cost
    // price FormActivate looked up.
    if (tcbj->isVisible() || (isTrueFlag(csCs002) && showCostPrice)) tcbj->setValue(row.ownCost);
}

void TF_Spxs_Sele::FormActivate()
{
    applyUiFontSize(this);
    // Held until the end, so that setting one amount does not recalculate the others from values
    // that are only half loaded.
    amounts_->hold(true);
    const bool costShown = isTrueFlag(csCs002) && showCostPrice;
    lCbj->setVisible(costShown);
    tcbj->setVisible(costShown);

    docframe::showGoodsFacts(*this, curGoodsSn);
    const bool addMode = dlgFlag == sales::mode::kStagedAdd || dlgFlag == sales::mode::kEntryNew;
    // Default for both modes. Adding asks again below with true, and an existing row takes its
    // stored price in loadRow.
    tgsj->setValue(sales::proposedPrice(sale.customer, curGoodsSn, false));
    tdzl->setValue(1);
    tdzl->setEnabled(true);
    tsl->setValue(1);
    // With quantity 1 and rate 1 the total equals the price: 12.5 gives 12.5.
    tzje->setValue(tgsj->value());

    fillUnitComboBox(comDw, curGoodsSn);
    tnote->clear();
    const bool partNumbers = isTrueFlag(csCs021);
    for (QWidget* w : std::initializer_list<QWidget*>{lLh, tlh, lKhdh, tkhdh}) w->setVisible(partNumbers);
    // The first ten characters are the length of yyyy-mm-dd, so a time behind the date is cut off
    // before the lookup.
    tcbj->setValue(posting::getCostPrice(currentDb(), curGoodsSn, sale.date.left(10)));

    if (addMode) {
        tgsj->setValue(sales::proposedPrice(sale.customer, curGoodsSn, true));
        if (comDw->count() > 0) comDw->setCurrentIndex(0);
        tlh->clear();
        tkhdh->clear();
    } else {
        loadRow();
    }
    tgsj->setEnabled(true);
    btnSpsj->setEnabled(true);
    amounts_->setRateFollowsTotal(isTrueFlag(csJhzk));
    // Runs after loadRow, which brings price, rate and quantity but no total.
    amounts_->recalcTotal();

    // Read once and given to both calls, so the statement and its parameters agree on whether the
    // customer is part of them.
    const bool byCustomer = sales::historyByCustomer();
    history_->open(sales::historySql(byCustomer, 20), sales::historyParams(curGoodsSn, sale.customer, byCustomer));

    tsl->setFocus();
    // With the text selected, typing a quantity replaces the 1 or the loaded value.
    tsl->selectAll();
    lRateHint->hide();
    scCaller.clear();

    setMoneyEditFormat(tgsj);
    setMoneyEditFormat(tzje);
    setMoneyEditFormat(tcbj);
    setQtyEditFormat(tsl);
    // The constructor's limits are set again after the format helpers, so they hold whatever those
    // do to the edits.
    tsl->setMaxLength(9);
    tzje->setMaxLength(14);
    showSalesHistoryColumns(cxGridView);

    for (QWidget* w : std::initializer_list<QWidget*>{lNote, tnote}) w->setVisible(isTrueFlag(csPossk));
    for (QWidget* w : std::initializer_list<QWidget*>{lPrice, tgsj, btnSpsj}) w->setVisible(showSalePrice);
    // With price changes off, the price stays readable but locked and its level button is
    // disabled. The total is hidden altogether, as it is a second way to alter the amounts. These
    // lines override the enabling above.
    const bool priceChanges = isFlagNotOff(csXgdj);
    for (QWidget* w : std::initializer_list<QWidget*>{lTotal, tzje, lYuan}) w->setVisible(showSalePrice && priceChanges);
    tgsj->setEnabled(priceChanges);
    btnSpsj->setEnabled(priceChanges);
    for (QWidget* w : std::initializer_list<QWidget*>{lDw, comDw}) w->setVisible(isTrueFlag(csFzdw));
    for (QWidget* w : std::initializer_list<QWidget*>{lRate, tdzl}) w->setVisible(isTrueFlag(csJhzk) && showSalePrice);
    amounts_->hold(false);
}

void TF_Spxs_Sele::comDwChange()
{
    // Index 0 is the first unit, and -1, no selection, is treated the same way. The new price
    // replaces a typed one, and the total follows it.
    tgsj->setValue(sales::unitPrice(sale.customer, curGoodsSn, comDw->currentText(), comDw->currentIndex() <= 0));
    amounts_->recalcTotal();
}

void TF_Spxs_Sele::btnSpsjClick()
{
    // The key binding calls this as well as the click, so a locked or hidden button has to be
    // checked here.
    if (!btnSpsj->isEnabled() || !btnSpsj->isVisible()) return;
    tgsj->setFocus();
    if (runPrice(QStringLiteral("spxs"), gsn->text(), gname->text(), tgsj)) amounts_->recalcTotal();
}

void TF_Spxs_Sele::btnPicClick()
{
    // Only a plain goods code names a picture file.
    if (!win::isPlainFileName(gsn->text())) return;
    picFileName = gsn->text() + QStringLiteral(".jpg");
    openWindowOrSay(QStringLiteral("TF_Spxxgl_Pic2"), Keep::Freed);
    // The name is a handover for this one opening, for example A001.jpg for goods A001. Clearing
    // it keeps a later opening from picking up the old picture.
    picFileName.clear();
}

void TF_Spxs_Sele::cxGridViewDblClick()
{
    if (history_->isEmpty()) return;
    const int row = cxGridView->focusedRow();
    if (row < 0) return;
    amounts_->hold(true);
    // The unit goes back to the first one along with the price from the history. Quantity and rate
    // stay as entered, and the total is recalculated once while the coupling is held.
    if (comDw->count() > 0) comDw->setCurrentIndex(0);
    tgsj->setValue(cxGridView->value(row, QStringLiteral("ls_dj")).toDouble());
    amounts_->recalcTotal();
    amounts_->hold(false);
}

void TF_Spxs_Sele::btnOKClick()
{
    auto l = docframe::editorLine<sales::SaleLine>(rowId, {comDw, tnote, tlh, tkhdh});
    l.sale = sale;
    l.price = docframe::AmountCoupling::numberIn(tgsj);
    // A hidden rate field still counts: its value is the stored rate, or 1 for a new line, so
    // saving does not lose a discount the clerk cannot see.
    l.rate = tdzl->isVisible() ? docframe::AmountCoupling::numberIn(tdzl) : tdzl->value();
    l.qty = docframe::AmountCoupling::numberIn(tsl);
    l.total = docframe::AmountCoupling::numberIn(tzje);
    l.cost = docframe::AmountCoupling::numberIn(tcbj);
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return sales::writeSaleLine(l, a); });
    if (o.status == cmd::Status::Refused) docframe::closeWhenListedGone(*this);
    // The window stays open with its input so the clerk can correct it, unless closeWhenListedGone
    // has closed it. Outcomes not named here go on and close the editor.
    if (o.status == cmd::Status::Refused || o.status == cmd::Status::Declined || o.status == cmd::Status::Question) return;
    // The number is taken from l and not from sale, because the write works on l and may have put
    // the line under another number.
    if (l.mode == sales::mode::kEntryNew) showEntryNumber(l.sale.number);
    sale = l.sale;
    accept();
}

// The pickers come in this way with goods, sale and row as arguments, whereas the pending tab
// opens the same editor by class name.
bool runSpxsSele(const QString& mode, const QString& goods, const sales::SaleContext& sale, qint64 rowId)
{
    return runSaleLineEditor<TF_Spxs_Sele>(mode, goods, sale, rowId);
}

}  // namespace jxc
