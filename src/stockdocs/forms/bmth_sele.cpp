/*
 * Edits the quantity, cost price and note of one returned requisition line. runBmthSele sets the
 * shared mode and shows the form; FormActivate loads the requisition line and, unless a new row is
 * being added, lays the edited row's values over it. btnOKClick collects the boxes into one
 * ReturnLine and leaves checking and writing to the service.
 */
#include "stockdocs/forms/bmth_sele.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/lineeditor.h"
#include "docframe/forms/goodsfacts.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"
#include "stockdocs/forms/bmth.h"
#include "stockdocs/returnservice.h"

#include <QLabel>
#include <QLineEdit>

namespace jxc {

TF_Bmth_Sele::TF_Bmth_Sele(stockdocs::RequisitionReturnService& service, qint64 sourceLine, qint64 rowId, QString number)
    : StockLineEditor(QStringLiteral("退回商品设置"), docframe::kStockDocFacts, QStringLiteral("商品信息")),
      service_(service),
      sourceLine_(sourceLine),
      rowId_(rowId),
      number_(std::move(number))
{
    ui::markAlert(gname);
    ui::markAlert(gkc);
    tsl = edit->field(QStringLiteral("退回数量："), new grid::CurrencyEdit(this));
    tsl->setMaxLength(9);
    ui::markAlert(tsl);
    tcbj = edit->field(QStringLiteral("成本价："), new grid::CurrencyEdit(this));
    lPrice = edit->captionOf(tcbj);
    tnote = edit->field(QStringLiteral("备注："), new QLineEdit(this));
    tnote->setMaxLength(60);
    lLydh = edit->field(QStringLiteral("领用单号："), new QLabel(this));
    tLysl = edit->field(QStringLiteral("领用数量："), new grid::CurrencyEdit(this));
    tYthsl = edit->field(QStringLiteral("已退回数："), new grid::CurrencyEdit(this));
    // Shown for information only: read-only, and skipped by keyboard and mouse focus.
    for (grid::CurrencyEdit* e : {tLysl, tYthsl}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    lUnit = edit->field(QStringLiteral("单位："), new QLabel(this));
    lUnitCaption = edit->captionOf(lUnit);
    finishLayout();
    setTabOrder(tsl, tcbj);
    setTabOrder(tcbj, tnote);
}

void TF_Bmth_Sele::FormActivate()
{
    applyUiFontSize(this);
    // A line whose goods has been disabled since shows nothing and has nothing open.
    const stockdocs::OpenLine l = stockdocs::RequisitionReturnService::openLine(sourceLine_);
    docframe::showGoodsFacts(*this, l.found ? l.goods : QString());
    lLydh->setText(l.requisition);
    lUnit->setText(l.unit);
    setQtyEditFormat(tsl);
    setQtyEditFormat(tLysl);
    setQtyEditFormat(tYthsl);
    setMoneyEditFormat(tcbj);
    tLysl->setValue(l.qty);
    tYthsl->setValue(l.returned);
    // Default taken from the requisition line; an existing row replaces it below.
    tcbj->setValue(l.price);
    tnote->clear();
    if (dlgFlag == QLatin1String("bmly_add")) {
        // A new row proposes everything the requisition line still has open.
        tsl->setValue(l.open());
    } else {
        // The row being changed gives its quantity, price and note.
        if (const docframe::EditorValues row = service_.editorValues(dlgFlag, rowId_); row.found) {
            tsl->setValue(row.qty);
            tcbj->setValue(row.price);
            tnote->setText(row.note);
        }
    }
    // Hiding affects only the display. The price is still loaded above and btnOKClick still sends
    // it, so a user without sight of costs keeps the stored price.
    lPrice->setVisible(showCostPrice);
    tcbj->setVisible(showCostPrice);
    lUnitCaption->setVisible(isTrueFlag(csFzdw));
    lUnit->setVisible(isTrueFlag(csFzdw));
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Bmth_Sele::btnOKClick()
{
    // Only what is being typed is taken: a box not edited shows its value in the display form
    // (currency sign, grouping), which read back as a number would turn the cost into 0.
    tsl->commitPendingEdit();
    tcbj->commitPendingEdit();
    // Fills in the row id and the note; the fields special to a return follow below.
    auto l = docframe::editorLine<stockdocs::ReturnLine>(rowId_, {nullptr, tnote});
    l.sourceLine = sourceLine_;
    l.number = number_;
    l.qty = tsl->value();
    l.price = tcbj->value();
    // When the write is not done, the form closes if closeWhenListedGone says so; otherwise it
    // stays open with the typed values and the focus returns to the quantity.
    if (!cmd::run([&](const cmd::Answers&) { return service_.writeEditorLine(l); }).isDone()) {
        if (docframe::closeWhenListedGone(*this)) return;
        tsl->setFocus();
        return;
    }
    closeForm();
}

void runBmthSele(TF_Bmth& window, const QString& mode, qint64 sourceLine, qint64 rowId, const QString& number)
{
    // Must exist before the editor is shown, because FormActivate reads dlgFlag. Being declared
    // first it is also destroyed last, so the hand-over covers the editor's whole life.
    const docframe::EditorHandover handover(mode, QString::number(sourceLine));
    TF_Bmth_Sele editor(window.returns(), sourceLine, rowId, number);
    editor.FormCreate();
    editor.showModal();
}

}  // namespace jxc
