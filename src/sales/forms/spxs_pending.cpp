/*
 * Gives the frame's pending tab the sale's columns, audit, line changes and change dialog. The
 * frame calls the overrides with a document or line; they pass the work to the sales functions and
 * hand the outcome back. Pickers and line editors are opened by class name and learn their sale
 * and line from shared handover values, so those must be set before a window opens. The change
 * dialog belongs to the tab and is replaced for each change.
 */
#include "sales/forms/spxs_pending.h"

#include "core/forms/gridformat.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "posting/forms/auditflow.h"
#include "posting/forms/viewdocument.h"
#include "sales/forms/modidatexs.h"
#include "sales/forms/spxs.h"

#include <QPushButton>
#include <QTimer>

namespace jxc {

namespace {

// The dialog comes in as a function, so it is made when the frame asks for it and not together
// with the tab.
docframe::PendingTabSpec salesPendingSpec(std::function<docframe::TF_ModiDateJh*()> dateDialog)
{
    docframe::PendingTabSpec s;
    s.dateDialog = std::move(dateDialog);
    docframe::setPartnerNoun(s, QStringLiteral("客户"));
    s.explanation = {QStringLiteral("“待审核”的销售单不会使库存减少，"), QStringLiteral("不影响帐务，且允许修改。“已审核”的单据会影响"),
                     QStringLiteral("帐务，且不允许修改。")};
    s.rightColumn = QStringLiteral("xsgl");
    s.printTemplate = QStringLiteral("spxsdsh.fr3");
    s.printDataset = QStringLiteral("spxsdsh");
    s.changeDateCaption = QStringLiteral("修改");
    s.giftCaption = QStringLiteral("添加赠品");
    using C = docframe::PendingCommand;
    s.buttons = {C::View, C::Delete, C::Exit, C::Print, C::PrintInRow, C::Audit, C::Export, C::ChangeDate};
    s.printInRow = salesPreview();
    using K = docframe::PendingColumn::Kind;
    s.listColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                     {QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 85},
                     {QStringLiteral("ls_yfje"), QStringLiteral("应收金额"), 90, K::Money, true},
                     {QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), 90, K::Money, true},
                     {QStringLiteral("wfje"), QStringLiteral("未付金额"), 90, K::Money, true},
                     {QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 90},
                     {QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160},
                     {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                     {QStringLiteral("ls_note"), QStringLiteral("备注"), 160}};
    // These columns have no caption or width but keep their fields within reach of the code;
    // fillChangeDialog, for one, asks for ls_jsfs.
    for (const char* hidden : {"ls_yhje", "id", "kh_sn", "ck_sn", "ls_status", "ls_checker", "ls_chkrq", "ls_th", "ls_jsfs", "ls_lr"})
        s.listColumns.append({QString::fromLatin1(hidden), {}, 0, K::Hidden});
    s.lineColumns = docframe::entryLineColumns(QStringLiteral("ls_")) +
                    docframe::PendingColumns{{QStringLiteral("ls_zcb"), QStringLiteral("总成本"), 80, K::Money, true},
                                             {QStringLiteral("t_ph"), QStringLiteral("备注"), 90},
                                             {QStringLiteral("a_name"), QStringLiteral("操作员"), 60},
                                             {QStringLiteral("id"), {}, 0, K::Hidden},
                                             {QStringLiteral("t_zp"), {}, 0, K::Hidden}};
    return s;
}

// Compared with t_zp as a whole, so it must equal the text the line query delivers, brackets
// included. A mismatch would open a gift line in the sales editor.
const QString kGiftMark = QStringLiteral("(赠品)");

}  // namespace

// pending_ and dateDialog_ are constructed after the base, so the base constructor may keep the
// reference and the function but must not use either. build() therefore waits for the body.
SpxsPendingTab::SpxsPendingTab(TF_Spxs& window, sales::SalesService& sales)
    : PendingTab(window, salesPendingSpec([this] { return changeDialog(); }), pending_, sales)
{
    build();
}

// Defined here because unique_ptr needs the complete TF_ModiDateXs to delete it, and the header
// only declares that class.
SpxsPendingTab::~SpxsPendingTab() = default;

void SpxsPendingTab::applyColumnRules()
{
    grid::DBGrid* list = cxGrid2View;
    // Sales stamped with their time need room for it.
    list->column(QStringLiteral("ls_xsrq"))->setWidth(isTrueFlag(csCs014) ? 135 : 85);
    // Comes before the single column rules, so that those decide wherever both touch the same
    // column.
    applyColumnFormats(showSalePrice);
    grid::DBGrid* lines = cxGrid3View;
    // The cost shows to whom costs are shown, whoever sees the sales prices.
    lines->column(QStringLiteral("ls_zcb"))->setVisible(showCostPrice);
    // The price cell is locked only when csXgdj is off.
    lines->column(QStringLiteral("ls_dj"))->setReadOnly(!isFlagNotOff(csXgdj));
    lines->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    lines->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    // The list prints with the right to see sales prices.
    if (btn_Prin) btn_Prin->setEnabled(showSalePrice);
}

// cmd::run supplies the answers to questions the audit raises. The outcome goes back unchanged,
// also when a stale list has been explained here.
cmd::Outcome SpxsPendingTab::checkDj(const QString& number)
{
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return sales::auditSale(number, a); });
    // The list may be older than the document: say why nothing happened.
    if (o.status == cmd::Status::Nothing) {
        const QString text = posting::staleAuditText(number, o.reason);
        if (!text.isEmpty()) ui::showInfo(text);
    }
    return o;
}

// The number is not passed on: the picker's default constructor takes its sale from
// currentSaleContext().
void SpxsPendingTab::openPicker(const QString&) { openWindowOrSay(QStringLiteral("TF_Spxs_Add"), Keep::Freed); }

void SpxsPendingTab::openLineEditor(const QString&, qint64, const QString& goods)
{
    // The mark is read from the focused row while the goods code comes as an argument, so the
    // focus must be on the line being edited.
    const bool gift = cxGrid3View->value(cxGrid3View->focusedRow(), QStringLiteral("t_zp")).toString() == kGiftMark;
    // Both values are set before the window opens: the sales editor finds its row by dlgFlag while
    // it is constructed and loads the goods by curGoodsSn on activation.
    dlgFlag = QStringLiteral("spxs_modish");
    curGoodsSn = goods;
    openWindowOrSay(gift ? QStringLiteral("TF_Spxs_Sele2") : QStringLiteral("TF_Spxs_Sele"), Keep::Freed);
}

cmd::Outcome SpxsPendingTab::changeCell(qint64 lineId, const QString& field, const QString& value)
{
    sales::LineCell cell;
    // cell has no value until lineCellOf accepts the field, so any other column leaves here
    // without a write.
    if (!sales::lineCellOf(field, &cell)) return cmd::Outcome::nothing();
    const cmd::Outcome o = sales::changeLine(lineId, cell, value);
    if (!o.message.isEmpty()) {
        const QString text = o.message;
        // Deferred so that the grid can finish its cell edit before the box opens.
        QTimer::singleShot(0, this, [text] { ui::showInfo(text); });
    }
    return o;
}

void SpxsPendingTab::preview(const QString& number) { viewDocument(number, {salesPreview()}); }

// The gift command depends on the window class being registered, since it is opened by name.
bool SpxsPendingTab::giftPickerReady() const { return isWindowBuilt(QStringLiteral("TF_Spxs_Add2")); }

void SpxsPendingTab::openGiftPicker(const QString&) { openWindowOrSay(QStringLiteral("TF_Spxs_Add2"), Keep::Freed); }

TF_ModiDateXs* SpxsPendingTab::changeDialog()
{
    // A fresh dialog for each change.
    dateDialog_ = std::make_unique<TF_ModiDateXs>();
    dateDialog_->FormCreate();
    return dateDialog_.get();
}

// Works on dateDialog_ because the amounts belong to the derived dialog and the parameter has the
// base type. The frame must have fetched its dialog through changeDialog() first, or the pointer
// is null.
void SpxsPendingTab::fillChangeDialog(docframe::TF_ModiDateJh&)
{
    dateDialog_->setAmounts(currentField(QStringLiteral("ls_yfje")).toDouble(), currentField(QStringLiteral("ls_sfje")).toDouble(),
                            currentField(QStringLiteral("ls_jsfs")).toInt());
}

cmd::Outcome SpxsPendingTab::applyChange(const docframe::DocumentChange& change, docframe::TF_ModiDateJh&, QString* changed)
{
    sales::SaleChange c;
    // Copies the shared part of the change into the base part of c; the two fields only a sale has
    // are then read from the dialog.
    static_cast<docframe::DocumentChange&>(c) = change;
    c.received = dateDialog_->paid();
    c.settlement = dateDialog_->settlement();
    return pending_.changeSale(c, changed);
}

}  // namespace jxc
