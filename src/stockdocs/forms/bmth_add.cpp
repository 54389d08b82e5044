/*
 * Lists the open requisition lines of one department and puts the chosen ones on a return. The
 * frame takes its query from goodsSql and goodsParams; selected rows go to the service through
 * stageBatch, single rows through the line editor. The whole-return button bypasses staging and
 * writes straight to the entry draft of the owning window. runBmthAdd picks the department, opens
 * the picker modally and manages the shared caller name around it.
 */
#include "stockdocs/forms/bmth_add.h"

#include "core/dbo.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/forms/gridformat.h"
#include "core/settings.h"
#include "docframe/forms/pendingtab.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "stockdocs/forms/bmth.h"
#include "stockdocs/returnservice.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace jxc {

namespace {

docframe::PickerSpec returnPickerSpec()
{
    docframe::PickerSpec s = internalPickerSpec(QStringLiteral("TF_Bmth_Add"), QStringLiteral("退回商品添加"));
    // Rows are identified by this key, which stageBatch and openEditorAdd turn back into a 64-bit
    // number.
    s.keyField = QStringLiteral("id");
    s.localSort = true;
    return s;
}

}  // namespace

TF_Bmth_Add::TF_Bmth_Add(TF_Bmth& window, stockdocs::RequisitionReturnService& service, const QString& number,
                         const QString& date, const QString& department, bool intoPending)
    : InternalGoodsPicker(returnPickerSpec(), service, number, date, intoPending, false), window_(window),
      returns_(service), department_(department)
{
    // Runs after the members are set, since goodsParams reads department_.
    build();
}

void TF_Bmth_Add::addListColumns(grid::DBGrid* g)
{
    for (const auto& [f, caption] : {std::pair{"ly_sl", "领用数"}, std::pair{"ly_hhsl", "退回数"}}) {
        grid::Column* c = g->addColumn(QString::fromLatin1(f), QString::fromUtf8(caption), 65);
        setQtyColumnFormat(c);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 115);
    // The requisition's number keeps its whole width; the other columns share what is left, so a
    // narrow screen cuts names, not numbers.
    const int number = g->columnCount() - 1;
    QHeaderView* header = g->view()->horizontalHeader();
    header->setSectionResizeMode(number, QHeaderView::Fixed);
    header->resizeSection(number, g->fontMetrics().horizontalAdvance(QStringLiteral("LY00000000000")) + 16);
    // Added after the index of the number column was taken as columnCount() - 1; had it come
    // earlier, that index would point at the colour.
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
}

void TF_Bmth_Add::addTopButtons(QHBoxLayout* row)
{
    btnZdrk = new QPushButton(QStringLiteral("整单退回"), this);
    // In a dialog Qt makes push buttons auto-default, so Enter could otherwise trigger a whole
    // return.
    btnZdrk->setAutoDefault(false);
    row->addWidget(btnZdrk);
    ui::wire(btnZdrk, &QPushButton::clicked, this, &TF_Bmth_Add::btnZdrkClick);
}

QString TF_Bmth_Add::goodsSql(bool, bool byClass, const QString&) const
{
    return stockdocs::RequisitionReturnService::openLinesSql(byClass);
}

QVariantList TF_Bmth_Add::goodsParams(bool, bool byClass, const QString& classSn) const
{
    // The values must match the placeholders of openLinesSql in number and order: department
    // first, then the class when byClass is set.
    return byClass ? QVariantList{department_, classSn} : QVariantList{department_};
}

// The quantity argument is ignored; only the line ids are passed to the service.
cmd::Outcome TF_Bmth_Add::stageBatch(const QStringList& lines, double)
{
    QList<qint64> ids;
    for (const QString& l : lines) ids << l.toLongLong();
    return returns_.stageLines(ids);
}

void TF_Bmth_Add::openEditorAdd(const QString& line)
{
    // Row id 0 stands for a line that has not been staged yet.
    runBmthSele(window_, QStringLiteral("bmly_add"), line.toLongLong(), 0, number());
}

void TF_Bmth_Add::openEditorModi(qint64 stagedId, const QString&)
{
    const QString mode = QStringLiteral("bmly_modi");
    // The frame knows only the staged row, so the requisition line it came from is looked up
    // first; the editor needs both.
    runBmthSele(window_, mode, returns_.editorValues(mode, stagedId).source, stagedId, number());
}

void TF_Bmth_Add::btnZdrkClick()
{
    grid::DBGrid* g = shownGoodsGrid();
    if (g->rowCount() == 0 || g->focusedRow() < 0) return;
    const QString source = g->value(g->focusedRow(), QStringLiteral("gl_djh")).toString();
    // Always onto the entry tab's draft, whichever tab opened the picker.
    QString n = window_.number();
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers&) { return returns_.wholeReturn(n, window_.dateText(), source, false); });
    // After a refusal the picker stays open and the page is run through again. With any outcome
    // but done, the window's number and grid are left alone.
    if (o.status == cmd::Status::Refused) cxPageChange();
    if (!o.isDone()) return;
    window_.setNumber(n);
    window_.openGridViewData(n);
    window_.updateBottomJe();
    closeForm();
}

void runBmthAdd(TF_Bmth& window, const QString& number, bool intoPending)
{
    // A pending return has its own department, which may differ from the one chosen on the entry
    // tab, so it is read from the pending list's current row.
    const QString department = intoPending ? window.pendingTab()->currentField(QStringLiteral("de_sn")) : curDeptSn;
    djCaller = intoPending ? QStringLiteral("bmthsh") : QStringLiteral("bmth");
    {
        // A whole return sets the window's number itself.
        TF_Bmth_Add picker(window, window.returns(), number, pickerDate(window, intoPending, QStringLiteral("ly_rq")),
                           department, intoPending);
        picker.run(window);
    }
    // Set back for both cases, after the block has destroyed the picker.
    djCaller = QStringLiteral("bmth");
}

}  // namespace jxc
