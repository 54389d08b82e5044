/*
 * Edits the price, quantity, unit and note of one goods item and writes them as a document line or
 * staged row. runScrkSele hands over mode and goods through globals, which FormActivate reads to
 * fill the fields, first with defaults and then with the stored row if there is one. Change
 * handlers keep price, quantity and total in step, with two flags stopping them from answering
 * their own updates. btnOKClick passes the result to the service, and the number it comes back
 * with is read by runScrkSele after the dialog closes.
 */
#include "stockdocs/forms/scrk_sele.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/forms/unitcombo.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/lineeditor.h"
#include "docframe/forms/goodsfacts.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"
#include "stockdocs/forms/scrk.h"
#include "stockdocs/productionservice.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

namespace {

// The production editor shows the colour before the maker.
docframe::GoodsFactsStyle productionFacts()
{
    docframe::GoodsFactsStyle s = docframe::kStockDocFacts;
    s.colourFirst = true;
    return s;
}

}  // namespace

TF_Scrk_Sele::TF_Scrk_Sele(stockdocs::ProductionService& service, qint64 rowId, QString number, QString date)
    : StockLineEditor(QString(), productionFacts()),
      service_(service),
      rowId_(rowId),
      number_(std::move(number)),
      date_(std::move(date))
{
    tgpjjj = edit->field(QStringLiteral("成本价："), new grid::CurrencyEdit(this));
    lPrice = edit->captionOf(tgpjjj);
    tsl = edit->field(QStringLiteral("数量："), new grid::CurrencyEdit(this));
    // A quantity is never negative: the minus sign is not taken.
    static_cast<QDoubleValidator*>(const_cast<QValidator*>(tsl->validator()))->setBottom(0);
    comDw = edit->field(QStringLiteral("单位："), new QComboBox(this));
    lDw = edit->captionOf(comDw);
    tnote = edit->field(QStringLiteral("备注："), new QLineEdit(this));
    tnote->setMaxLength(60);
    lNote = edit->captionOf(tnote);
    tzje = edit->field(QStringLiteral("总金额："), new grid::CurrencyEdit(this));
    lZje = edit->captionOf(tzje);
    finishLayout();
    // activated fires only when the user picks an item, so selecting the stored unit in
    // FormActivate does not replace the stored price with the average.
    ui::wire(comDw, qOverload<int>(&QComboBox::activated), this, [this] { comDwChange(); });
    ui::wire(tgpjjj, &grid::CurrencyEdit::valueChanged, this, [this] { tgpjjjChange(); });
    ui::wire(tsl, &grid::CurrencyEdit::valueChanged, this, [this] { tgpjjjChange(); });
    ui::wire(tzje, &grid::CurrencyEdit::valueChanged, this, [this] { tzjeChange(); });
    setTabOrder(tgpjjj, tsl);
    setTabOrder(tsl, comDw);
    setTabOrder(comDw, tnote);
    setTabOrder(tnote, tzje);
}

void TF_Scrk_Sele::FormActivate()
{
    applyUiFontSize(this);
    // While this is set tzjeChange does nothing, so the zero below or a stored amount is not
    // divided back into the price.
    loading_ = true;
    tzje->setValue(0);
    setWindowTitle(scCaller == QLatin1String("sctk") ? QStringLiteral("生产退库商品设置") : QStringLiteral("生产入库商品设置"));
    docframe::showGoodsFacts(*this, curGoodsSn);
    setMoneyEditFormat(tgpjjj);
    setMoneyEditFormat(tzje);
    setQtyEditFormat(tsl);
    // Price, empty note, first unit and quantity 1 are defaults; they stand when the mode has no
    // stored row.
    tgpjjj->setValue(stockdocs::ProductionService::unitAverage(curGoodsSn));
    tnote->clear();
    fillUnitComboBox(comDw, curGoodsSn);
    comDw->setCurrentIndex(0);
    tsl->setValue(1);

    // The row of the mode gives price, quantity, note, total and unit.
    if (const docframe::EditorValues row = service_.editorValues(dlgFlag, rowId_); row.found) {
        tgpjjj->setValue(row.price);
        tsl->setValue(row.qty);
        tnote->setText(row.note);
        tzje->setValue(row.amount);
        const int at = comDw->findText(row.unit);
        // A stored unit that is not in the list leaves the first item selected and the shown unit
        // as it was.
        if (at >= 0) {
            comDw->setCurrentIndex(at);
            dwname->setText(comDw->currentText());
        }
    }
    // Worked out from quantity and price, this replaces the amount taken from the row.
    updateTotal();
    tsl->setFocus();
    tsl->selectAll();
    loading_ = false;

    // Hiding a field does not empty it: btnOKClick still writes the price, unit and note it holds.
    const bool notes = isTrueFlag(csPossk);
    lNote->setVisible(notes);
    tnote->setVisible(notes);
    const bool units = isTrueFlag(csFzdw);
    lDw->setVisible(units);
    comDw->setVisible(units);
    for (QWidget* w : std::initializer_list<QWidget*>{lPrice, tgpjjj, lZje, tzje}) w->setVisible(showCostPrice);
}

void TF_Scrk_Sele::updateTotal()
{
    // Setting the total signals a change; without the flag, tzjeChange would divide it by the
    // quantity and overwrite the price.
    syncing_ = true;
    tzje->setValue(stockdocs::ProductionService::editorAmount(tsl->value(), tgpjjj->value()));
    syncing_ = false;
}

void TF_Scrk_Sele::tgpjjjChange()
{
    if (syncing_) return;
    updateTotal();
}

void TF_Scrk_Sele::tzjeChange()
{
    // The activation's own values and a quantity of 0 give no price.
    if (loading_ || syncing_ || tsl->value() == 0.0) return;
    // The flag keeps the price's own change signal from recalculating the total halfway. A typed
    // total of 30 with quantity 4 sets the price to 7.5, and the total is then worked out again
    // from those two.
    syncing_ = true;
    tgpjjj->setValue(tzje->value() / tsl->value());
    syncing_ = false;
    updateTotal();
}

void TF_Scrk_Sele::comDwChange()
{
    // The first item is the base unit: the goods' own average; an extra unit has its own.
    tgpjjj->setValue(stockdocs::ProductionService::unitAverage(curGoodsSn, comDw->currentIndex() > 0 ? comDw->currentText() : QString()));
}

void TF_Scrk_Sele::btnOKClick()
{
    // A field still being typed in counts as left; the others keep their values (their shown
    // text carries the currency sign and is not read back).
    for (grid::CurrencyEdit* e : {tsl, tgpjjj, tzje}) e->commitPendingEdit();
    // A quantity of 0 is refused too, although the field accepts it, and the editor stays open for
    // a correction.
    if (tsl->value() <= 0) {
        ui::showInfo(stockdocs::kProductionQtyText);
        tsl->setFocus();
        return;
    }
    auto l = docframe::editorLine<stockdocs::ProductionLine>(rowId_, {comDw, tnote});
    l.number = number_;
    l.date = date_;
    l.qty = tsl->value();
    l.price = tgpjjj->value();
    cmd::Outcome o;
    ui::guarded([&] { o = service_.writeEditorLine(l); });
    // A refusal is shown to the operator, and every outcome other than done ends here without
    // taking over a number.
    if (o.status == cmd::Status::Refused) {
        ui::showInfo(o.message);
        docframe::closeWhenListedGone(*this);
    }
    if (!o.isDone()) return;
    // The service may have put the line under another number, which must be kept before closing
    // because runScrkSele asks for it next.
    number_ = l.number;
    closeForm();
}

void runScrkSele(TF_Scrk& window, const QString& mode, const QString& goods, qint64 rowId, const QString& number,
                 const QString& date)
{
    QString used = number;
    {
        const docframe::EditorHandover handover(mode, goods);
        TF_Scrk_Sele editor(window.production(), rowId, number, date);
        editor.FormCreate();
        editor.showModal();
        // The number is copied because the editor, whose member it refers to, is destroyed at the
        // end of this block.
        used = editor.number();
    }
    // A new goods item's line may have gone under a new number.
    if (mode == QLatin1String("scrk_new") && used != window.number()) {
        window.setNumber(used);
        window.openGridViewData(used);
    }
}

}  // namespace jxc
