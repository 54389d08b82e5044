/*
 * Edits quantity, unit and note of one goods item and shows its cost for the chosen unit.
 * runBmlySele hands over mode and goods, which the editor reads back as dlgFlag and curGoodsSn,
 * and then runs the form modally. FormActivate loads the row and its cost, a change of unit
 * fetches the cost again, and btnOKClick checks the quantity and the stock before the service
 * writes the line.
 */
#include "stockdocs/forms/bmly_sele.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/forms/unitcombo.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/settings.h"
#include "core/units.h"
#include "docframe/forms/lineeditor.h"
#include "docframe/forms/goodsfacts.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"
#include "stockdocs/forms/bmly.h"
#include "stockdocs/requisitionservice.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

TF_Bmly_Sele::TF_Bmly_Sele(stockdocs::RequisitionService& service, qint64 rowId, QString number, QString date)
    : StockLineEditor(QStringLiteral("领用商品设置"), docframe::kStockDocFacts),
      service_(service),
      rowId_(rowId),
      number_(std::move(number)),
      date_(std::move(date))
{
    comDw = edit->field(QStringLiteral("单位："), new QComboBox(this));
    lUnit = edit->captionOf(comDw);
    tcbj = edit->field(QStringLiteral("成本价："), new grid::CurrencyEdit(this));
    // The cost is for display only: the user can neither type in it nor tab to it, yet btnOKClick
    // stores this field's value in the line.
    tcbj->setReadOnly(true);
    tcbj->setFocusPolicy(Qt::NoFocus);
    lPrice = edit->captionOf(tcbj);
    tsl = edit->field(QStringLiteral("数量："), new grid::CurrencyEdit(this));
    tnote = edit->field(QStringLiteral("备注："), new QLineEdit(this));
    tnote->setMaxLength(64);
    finishLayout([this](ui::ButtonRow* row) {
        btnPic = row->add(QStringLiteral("查看图片(F4)"), this, &TF_Bmly_Sele::btnPicClick);
        return QList<QPushButton*>{btnPic};
    });
    // activated fires only when the user picks an entry, not on setCurrentIndex(), so FormActivate
    // has to fetch the cost itself.
    ui::wire(comDw, qOverload<int>(&QComboBox::activated), this, [this] { comDwChange(); });
    keys().on(Qt::Key_F4, [this] { btnPicClick(); });
    setTabOrder(tsl, comDw);
    setTabOrder(comDw, tnote);
}

void TF_Bmly_Sele::FormActivate()
{
    applyUiFontSize(this);
    docframe::showGoodsFacts(*this, curGoodsSn);
    fillUnitComboBox(comDw, curGoodsSn);
    setQtyEditFormat(tsl);
    setMoneyEditFormat(tcbj);
    // Defaults for a mode without a row; they are set first so that a row found below overwrites
    // them.
    tsl->setValue(1);
    tnote->clear();

    // The row of the mode gives quantity, unit and note; the price is the cost of today's rules.
    const docframe::EditorValues row = service_.editorValues(dlgFlag, rowId_);
    if (row.found) {
        tsl->setValue(row.qty);
        tnote->setText(row.note);
    }
    // An empty unit, or one no longer in the list (findText gives -1), falls back to entry 0. The
    // unit box must be filled before this search.
    const int at = row.unit.isEmpty() ? 0 : comDw->findText(row.unit);
    // Entry 0 is passed as an empty unit, later entries by their name.
    comDw->setCurrentIndex(at >= 0 ? at : 0);
    // A line in an extra unit is priced per that unit.
    tcbj->setValue(service_.unitCost(curGoodsSn, date_, comDw->currentIndex() > 0 ? comDw->currentText() : QString()));

    const bool units = isTrueFlag(csFzdw);
    lUnit->setVisible(units);
    comDw->setVisible(units);
    // Hiding the cost changes the display only; the field keeps its value for the line.
    lPrice->setVisible(showCostPrice);
    tcbj->setVisible(showCostPrice);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Bmly_Sele::comDwChange()
{
    tcbj->setValue(service_.unitCost(curGoodsSn, date_, comDw->currentIndex() > 0 ? comDw->currentText() : QString()));
}

void TF_Bmly_Sele::btnOKClick()
{
    tsl->commit();
    const double q = tsl->value();
    if (q <= 0) {
        ui::showInfo(stockdocs::kQtyNotPositiveText);
        tsl->setFocus();
        return;
    }
    // The stock tested is the figure shown on the form, not a fresh query; text that is not a
    // number counts as 0.
    const double stock = gkc->text().toDouble();
    const double factor = isTrueFlag(csFzdw) ? getUnitFactor(curGoodsSn, comDw->currentText()) : 1.0;
    const QString message = stockdocs::RequisitionService::editorStockMessage(stock, q, factor, isTrueFlag(csKc));
    if (!message.isEmpty()) {
        // With csKc off the message refuses the line; with it on the message is a question, and
        // the user may go on.
        if (!isTrueFlag(csKc)) {
            ui::showInfo(message);
            tsl->setFocus();
            return;
        }
        if (!ui::askYesNo(message)) return;
    }
    auto l = docframe::editorLine<stockdocs::RequisitionLine>(rowId_, {comDw, tnote});
    l.number = number_;
    l.qty = q;
    l.price = tcbj->value();
    // If the write is not done, the ordinary close is skipped, and closeWhenListedGone() decides
    // whether the form still goes.
    if (!cmd::run([&](const cmd::Answers&) { return service_.writeEditorLine(l); }).isDone()) {
        docframe::closeWhenListedGone(*this);
        return;
    }
    closeForm();
}

void TF_Bmly_Sele::btnPicClick()
{
    // The picture window gets its file name through this shared variable, for goods 1001
    // "1001.jpg"; it is emptied after the opening call.
    picFileName = curGoodsSn + QStringLiteral(".jpg");
    openWindowOrSay(QStringLiteral("TF_Spxxgl_Pic2"), Keep::Freed);
    picFileName.clear();
}

void runBmlySele(TF_Bmly& window, const QString& mode, const QString& goods, qint64 rowId, const QString& number,
                 const QString& date)
{
    // The handover must exist before the editor and through its modal run; as the earlier local it
    // is also destroyed after it.
    const docframe::EditorHandover handover(mode, goods);
    TF_Bmly_Sele editor(window.requisitions(), rowId, number, date);
    editor.FormCreate();
    editor.showModal();
}

}  // namespace jxc
