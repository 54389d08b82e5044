/*
 * Edits one purchase line in a modal window, beside the goods facts and the history of earlier
 * purchases. runCgjhSele hands over mode and goods, sets row, document number, date and supplier
 * on the shared editor and shows it; FormActivate then fills the boxes from the defaults or from
 * the stored row. While the user types, price, quantity and total are kept in step where the spec
 * has a total box. OK sends the boxes to the service through writeLine, and the document number
 * comes back to the caller.
 */
#include "purchasing/forms/cgjh_sele.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/forms/unitcombo.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/amountcoupling.h"
#include "docframe/forms/lineeditor.h"
#include "platform/app/messages.h"
#include "platform/format/numtext.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "posting/rounding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

double TF_Cgjh_Sele::numberIn(const grid::CurrencyEdit* e) { return docframe::AmountCoupling::numberIn(e); }

TF_Cgjh_Sele::TF_Cgjh_Sele(LineEditorSpec spec) : spec_(std::move(spec))
{
    setWindowTitle(spec_.caption);
    resize(640, 520);
    history_ = new db::Query(&currentDb(), QStringLiteral("Q_JhLs"), this);
    auto* lay = new QVBoxLayout(this);

    // Copies the returned facts into this object's GoodsFacts base, which FormActivate passes to
    // showGoodsFacts on opening.
    static_cast<docframe::GoodsFacts&>(*this) = docframe::addGoodsFactsBox(this, lay, docframe::kPurchaseFacts);

    auto* input = new QGroupBox(this);
    auto* g = new QGridLayout(input);
    lDw = new QLabel(QStringLiteral("单位："), input);
    comDw = new QComboBox(input);
    lPrice = new QLabel(spec_.priceLabel, input);
    tgpjjj = new grid::CurrencyEdit(input);
    auto* lQty = new QLabel(QStringLiteral("数量："), input);
    tsl = new grid::CurrencyEdit(input);
    lTotal = new QLabel(QStringLiteral("总金额："), input);
    tzje = new grid::CurrencyEdit(input);
    lNote = new QLabel(QStringLiteral("备注："), input);
    tnote = new QLineEdit(input);
    tnote->setMaxLength(spec_.noteLength);
    lLh = new QLabel(QStringLiteral("产品料号："), input);
    tlh = new QLineEdit(input);
    tlh->setMaxLength(32);
    g->addWidget(lDw, 0, 0);
    g->addWidget(comDw, 0, 1);
    g->addWidget(lPrice, 0, 2);
    g->addWidget(tgpjjj, 0, 3);
    g->addWidget(lQty, 1, 0);
    g->addWidget(tsl, 1, 1);
    g->addWidget(lTotal, 1, 2);
    g->addWidget(tzje, 1, 3);
    g->addWidget(lNote, 2, 0);
    g->addWidget(tnote, 2, 1);
    g->addWidget(lLh, 2, 2);
    g->addWidget(tlh, 2, 3);
    lDw->setBuddy(comDw);
    lPrice->setBuddy(tgpjjj);
    lQty->setBuddy(tsl);
    lTotal->setBuddy(tzje);
    lNote->setBuddy(tnote);
    lLh->setBuddy(tlh);
    lay->addWidget(input);
    tsl->setValue(1);

    const docframe::EditorButtons buttons = docframe::addEditorButtons(this, lay, [this] { btnOKClick(); });
    btnOK = buttons.ok;
    btnCancel = buttons.exit;

    cxGridView = new grid::DBGrid(this);
    cxGridView->setQuery(history_);
    cxGridView->setAutoColumnWidth(true);
    cxGridView->addColumn(QStringLiteral("j_jhrq"), QStringLiteral("供货日期"), 90);
    cxGridView->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    cxGridView->addColumn(QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 80);
    cxGridView->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 60);
    cxGridView->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 80);
    // Amounts stand right, as in the document's own grid, so that their decimals line up.
    for (const char* f : {"jh_dj", "jh_sl", "jh_zje"}) cxGridView->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (spec_.historySum) {
        cxGridView->setFooterVisible(true);
        cxGridView->column(QStringLiteral("jh_sl"))->setSummary(grid::SummaryKind::Sum);
    }
    lay->addWidget(cxGridView, 1);

    // Qt sends activated only for a choice made by the user. The setCurrentIndex calls in showRow,
    // FormActivate and cxGridViewCellDblClick therefore do not run comDwChange, which would
    // replace the price just filled in.
    ui::wire(comDw, qOverload<int>(&QComboBox::activated), this, &TF_Cgjh_Sele::comDwChange);
    // Price, quantity and total follow each other as typed, where the editor has the total box.
    amounts_ = new docframe::AmountCoupling(tgpjjj, tsl, tzje, nullptr, this);
    // An editor without the total box has the coupling put on hold here, and nothing in this class
    // releases it.
    amounts_->hold(!spec_.totalBox);
    ui::wire(cxGridView, &grid::DBGrid::cellDoubleClicked, this, &TF_Cgjh_Sele::cxGridViewCellDblClick);
    tsl->installEventFilter(this);
}

// Returning true swallows the key press before the box sees it. The filter is installed on tsl
// alone, so price and total are not affected.
bool TF_Cgjh_Sele::eventFilter(QObject* o, QEvent* e)
{
    // The quantity takes no minus sign.
    if (!spec_.qtyTakesMinus && o == tsl && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String("-")) return true;
    return Form::eventFilter(o, e);
}

void TF_Cgjh_Sele::showRow(const docframe::EditorValues& row)
{
    tgpjjj->setValue(row.price);
    tsl->setValue(row.qty);
    tnote->setText(row.note);
    tzje->setValue(row.amount);
    const int i = comDw->findText(row.unit);
    // A unit missing from the list gives -1 and leaves the selection as it was, while dwname still
    // shows the row's unit.
    if (i >= 0) comDw->setCurrentIndex(i);
    dwname->setText(row.unit);
    tlh->setText(row.partNo);
}

void TF_Cgjh_Sele::FormActivate()
{
    applyUiFontSize(this);
    // Until this is cleared below, tzjeKeyUp returns early, so filling the boxes is not taken for
    // a typed total that would rewrite the price.
    activating_ = true;
    tzje->setValue(0);
    docframe::showGoodsFacts(*this, curGoodsSn);
    // The default price goes in first; a stored row found further down overwrites it through
    // showRow, and otherwise it stands.
    tgpjjj->setValue(purchasing::defaultPurchasePrice(curGoodsSn));
    lLh->setVisible(spec_.partNumber && isTrueFlag(csCs021));
    tlh->setVisible(spec_.partNumber && isTrueFlag(csCs021));
    // The units must be listed before showRow looks for the stored one among them.
    fillUnitComboBox(comDw, curGoodsSn);
    tnote->clear();

    // One flag both selects the SQL and adds the second value, which keeps the parameters in step
    // with the query: goods alone, or goods and supplier. An empty supplier gives the history of
    // the goods alone.
    const bool bySupplier = isFlagNotOff(csEmploy) && !historySupplier.isEmpty();
    QVariantList params{curGoodsSn};
    if (bySupplier) params << historySupplier;
    history_->open(purchasing::ReceiptService::historySql(bySupplier), params);

    const docframe::EditorValues row = kindService().editorValues(dlgFlag, rowId);
    if (row.found) {
        showRow(row);
    } else {
        if (comDw->count() > 0) comDw->setCurrentIndex(0);
        tlh->clear();
    }
    recalcTotal();
    activating_ = false;

    setMoneyColumnFormat(cxGridView->column(QStringLiteral("jh_dj")));
    setMoneyColumnFormat(cxGridView->column(QStringLiteral("jh_zje")));
    setQtyColumnFormat(cxGridView->column(QStringLiteral("jh_sl")));
    setMoneyEditFormat(tgpjjj);
    setMoneyEditFormat(tzje);
    setQtyEditFormat(tsl);
    // Hiding a box does not empty it: writeLine still reads the price, so a user who may not see
    // cost prices saves the default or stored one.
    for (QWidget* w : std::initializer_list<QWidget*>{lPrice, tgpjjj}) w->setVisible(showCostPrice);
    for (QWidget* w : std::initializer_list<QWidget*>{lTotal, tzje}) w->setVisible(spec_.totalBox && showCostPrice);
    cxGridView->column(QStringLiteral("jh_dj"))->setVisible(showCostPrice);
    cxGridView->column(QStringLiteral("jh_zje"))->setVisible(showCostPrice);
    lNote->setVisible(isTrueFlag(csPossk));
    tnote->setVisible(isTrueFlag(csPossk));
    lDw->setVisible(isTrueFlag(csFzdw));
    comDw->setVisible(isTrueFlag(csFzdw));
    tsl->setFocus();
}

void TF_Cgjh_Sele::FormClose() { history_->close(); }

void TF_Cgjh_Sele::recalcTotal() { amounts_->recalcTotal(); }

void TF_Cgjh_Sele::priceOrQtyEdited()
{
    if (spec_.totalBox) recalcTotal();
}

void TF_Cgjh_Sele::tzjeKeyUp()
{
    // The price follows a typed total; the total stays as typed.
    if (!spec_.totalBox || activating_) return;
    amounts_->totalTyped();
}

void TF_Cgjh_Sele::comDwChange()
{
    // Index 0, or -1 when nothing is selected, asks for the price with an empty unit; from index 1
    // on the unit's text is passed.
    const QString unit = comDw->currentIndex() <= 0 ? QString() : comDw->currentText();
    tgpjjj->setValue(purchasing::defaultPurchasePrice(curGoodsSn, unit));
    if (spec_.totalBox) recalcTotal();
}

void TF_Cgjh_Sele::cxGridViewCellDblClick()
{
    // A double click counts only where the spec allows picking from the history and there is a
    // focused row to take.
    if (!spec_.historyPick || history_->isEmpty()) return;
    const int row = cxGridView->focusedRow();
    if (row < 0) return;
    // The unit goes back to the first entry, then price and quantity are both taken over: a
    // history row of 12 at 3.50 puts 3.5 in the price box and 12 in the quantity box before the
    // total is recalculated.
    if (comDw->count() > 0) comDw->setCurrentIndex(0);
    tgpjjj->setValue(cxGridView->value(row, QStringLiteral("jh_dj")).toDouble());
    tsl->setValue(cxGridView->value(row, QStringLiteral("jh_sl")).toDouble());
    recalcTotal();
}

void TF_Cgjh_Sele::btnOKClick()
{
    if (writeLine()) accept();
    else docframe::closeWhenListedGone(*this);
}

bool TF_Cgjh_Sele::writeLine()
{
    // The helper gets the row id and the unit, note and part number boxes; document number, date
    // and amounts are added below.
    auto l = docframe::editorLine<purchasing::EditorLine>(rowId, {comDw, tnote, tlh});
    l.number = number;
    l.date = date;
    l.price = numberIn(tgpjjj);
    l.qty = numberIn(tsl);
    l.total = numberIn(tzje);
    const cmd::Outcome o = service_.writeEditorLine(l);
    // Only Refused keeps the line from counting as written; with any other status btnOKClick
    // accepts the dialog.
    if (o.status == cmd::Status::Refused) {
        ui::showInfo(o.message);
        return false;
    }
    // Copied back after the write, so that a number the service has put into the line reaches the
    // caller through runCgjhSele.
    number = l.number;
    return true;
}

}  // namespace jxc

namespace jxc {

ui::FormInstance<TF_Cgjh_Sele> F_Cgjh_Sele;

TF_Cgjh_Sele* cgjhSele() { return F_Cgjh_Sele.get(); }

QString runCgjhSele(const QString& mode, const QString& goods, qint64 rowId, const QString& number, const QString& date,
                    const QString& supplier)
{
    TF_Cgjh_Sele* e = cgjhSele();
    // A local object, so the handover lasts through showModal and ends when this function returns.
    const docframe::EditorHandover handover(mode, goods);
    // These fields must be set before showModal, because FormActivate already reads the row id and
    // the supplier.
    e->rowId = rowId;
    e->number = number;
    e->date = date;
    e->historySupplier = supplier;
    e->showModal();
    // After a cancelled or refused edit this is still the number passed in.
    return e->number;
}

}  // namespace jxc
