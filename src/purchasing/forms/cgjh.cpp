/*
 * Runs the purchase receipt window on top of the shared document window: a spec sets its captions,
 * rights and supplier panel, and the methods here supply the columns, the amount fields and the
 * ways to add lines. Scans, cell changes and the entry total go through receipts_, while amounts_
 * owns the money fields and fills them into the save input. A print takes one of two paths through
 * setPrinPara: the receipt on screen gets its header values from the window's fields, a saved one
 * from the loaded document.
 */
#include "purchasing/forms/cgjh.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/rights.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "platform/format/formatfloat.h"
#include "platform/format/numtext.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "posting/forms/printvars.h"
#include "posting/forms/viewdocument.h"
#include "posting/printdata.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "purchasing/forms/cgjh_add.h"
#include "purchasing/forms/cgjh_pending.h"
#include "purchasing/forms/cgjh_sele.h"
#include "purchasing/forms/cgjhquery.h"
#include "purchasing/forms/supplierpanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

namespace {

docframe::DocWindowSpec receiptWindowSpec()
{
    docframe::DocWindowSpec s;
    s.className = QStringLiteral("TF_Cgjh");
    s.caption = QStringLiteral("采购入库");
    s.tabCaptions = {QStringLiteral("采购入库"), QStringLiteral("待审核采购单"), QStringLiteral("采购入库查询")};
    s.dateLabel = QStringLiteral("入库日期：");
    s.addOldCaption = QStringLiteral("老商品添加(F2)");
    s.addNewCaption = QStringLiteral("新商品添加(F9)");
    s.importCaption = QStringLiteral("单据导入");
    s.rightColumn = QStringLiteral("cggl");
    s.addRight = 1;
    s.addNewRights = {18, 1};
    s.queryRight = 19;
    s.keepDateSetting = true;
    docframe::PartnerSpec& p = s.partner;
    // Assigned before the lines below, which adjust it in place: a later assignment would wipe the
    // label, the add window and the two extra columns.
    p = supplierPanel();
    p.panelLabel = QStringLiteral("查找供货商(F2)：");
    p.addWindow = QStringLiteral("TF_Ghsgl_Add");
    p.columns.push_back({QStringLiteral("z_name"), QStringLiteral("所属地区"), 60, false});
    p.columns.push_back({QStringLiteral("ghs_lwje2"), QStringLiteral("我方应付金额"), 60, false});
    return s;
}

}  // namespace

TF_Cgjh::TF_Cgjh() : DocWindow(receiptWindowSpec(), receipts_)
{
    // Called from this constructor's body because, while the base constructor runs, a virtual call
    // does not reach this class's overrides.
    build();
    setPendingTab(new CgjhPendingTab(*this, receipts_));
    setQueryTab(receiptQueryTabSpec(this), receiptQuery_);
}

void TF_Cgjh::addGridColumns()
{
    addGoodsColumns(QStringLiteral("jh_"), true);
    cxGridView->addColumn(QStringLiteral("t_lh"), QStringLiteral("产品料号"), 80);
    cxGridView->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 100);
    // Hidden columns stay part of the grid, so their fields are there without being shown.
    for (const char* hidden : {"id", "g_jm", "g_sccs", "g_kc", "g_bz", "gl_djh", "a_name", "t_scrq"})
        cxGridView->addColumn(QString::fromLatin1(hidden))->setVisible(false);
}

void TF_Cgjh::addBottomFields(QHBoxLayout* row)
{
    amounts_.addAmounts(cxTab1, row, QStringLiteral("应付金额："), QStringLiteral("实付金额："), QStringLiteral("tsfje"));
    amounts_.buildNumber(cxTab1);
    // The window's own names are second pointers to the widgets amounts_ has just made, so they
    // can be taken only after addAmounts and buildNumber. Unlike the amounts, the number's label
    // and edit are not given the row there and are added to it below.
    lYf = amounts_.dueLabel;
    tyfje = amounts_.due;
    lSf = amounts_.settledLabel;
    tsfje = amounts_.settledEdit;
    comJsfs = amounts_.settlement;
    LSN2 = amounts_.numberLabel;
    tsn2 = amounts_.number2;
    tsn2->setMaximumWidth(130);
    row->addWidget(LSN2);
    row->addWidget(tsn2);
}

void TF_Cgjh::resetEntry()
{
    queryTab->resetPeriod();
    amounts_.reset(QStringLiteral("cg"));
}

void TF_Cgjh::applyColumnRules()
{
    applyGoodsColumnRules(QStringLiteral("jh_"), showCostPrice);
    // Set on each call, so a changed csCs021 shows or hides the column again.
    cxGridView->column(QStringLiteral("t_lh"))->setVisible(isTrueFlag(csCs021));
    amounts_.applyRules(showCostPrice);
}

void TF_Cgjh::bottomTotals() { amounts_.showDue(receipts_.entryTotal(number()), csCgje == QLatin1String("0")); }

void TF_Cgjh::fillSaveInput(docframe::SaveInput& in) const { amounts_.fill(in); }

cmd::Outcome TF_Cgjh::scanBarcode(QString& n, const QString& code) { return receipts_.scan(n, dateText(), code); }

void TF_Cgjh::openPicker()
{
    TF_Cgjh_Add picker(receipts_, number(), dateText(), curGhsSn);
    picker.run(*this);
}

void TF_Cgjh::runEditor(const QString& mode, const QString& goods, qint64 rowId)
{
    const QString n = runCgjhSele(mode, goods, rowId, number(), dateText(), curGhsSn);
    // Takes over the number the editor returns only when it differs from the one shown; an empty
    // result leaves the current document in place.
    if (!n.isEmpty() && n != number()) setNumber(n);
}

void TF_Cgjh::openLineEditor() { runEditor(QStringLiteral("cgjh"), currentLineGoods(), currentLineId()); }

void TF_Cgjh::openNewGoods()
{
    // The goods code comes back through the shared curGoodsSn. Clearing it first keeps a code left
    // from earlier use from passing as a new item when the window closes without one.
    curGoodsSn.clear();
    djCaller = QStringLiteral("cgjh");
    openWindowOrSay(QStringLiteral("TF_Spxxgl_Add"), Keep::Kept);
    // A copy, so the editor keeps its goods code even if the shared variable changes while it
    // runs.
    const QString goods = curGoodsSn;
    if (!goods.isEmpty()) runEditor(QStringLiteral("cgjh_new"), goods, 0);
    dlgFlag.clear();
    curGoodsSn.clear();
    scCaller.clear();
}

void TF_Cgjh::openImport() { openWindowOrSay(QStringLiteral("TF_Cgjh_Import"), Keep::Freed); }

bool TF_Cgjh::changeCell(qint64 lineId, const QString& field, const QString& value)
{
    // Only jh_dj is a price; a change to any other column is handled as a quantity.
    const purchasing::CellKind kind = field == u"jh_dj" ? purchasing::CellKind::Price : purchasing::CellKind::Qty;
    return receipts_.setChange(lineId, value, kind).isDone();
}

namespace {

// The receipt's print: the chooser under cs_cs011, the template chosen last, at first the one with
// the purchase prices to whom they are shown.
DocumentPreview receiptPrint()
{
    DocumentPreview row = purchaseReceiptPreview();
    row.templateName = [] {
        // The default is picked only while cgjhReport is empty and is then stored in it, so a
        // later change of showCostPrice does not switch the template by itself.
        if (cgjhReport.isEmpty()) cgjhReport = showCostPrice ? QStringLiteral("cgjh.fr3") : QStringLiteral("cgjh2.fr3");
        return cgjhReport;
    };
    return row;
}

}  // namespace

// Mode "1" means the receipt on screen; any other mode means a saved one, which is finished once
// loadDocumentPrint succeeds. False means nothing was loaded and the variables are not set.
bool TF_Cgjh::setPrinPara(report::Report& r, const QString& n, const QString& mode)
{
    const bool onScreen = mode == QLatin1String("1");
    if (!loadDocumentPrint(r, receiptPrint(), n, !onScreen)) return false;
    if (!onScreen) return true;
    // The receipt on screen: its header is not saved yet, so the window's fields give the values.
    r.clearVariables();
    const double payable = tyfje->value();
    const double paid = amounts_.settled();
    // Only the first settlement choice turns the difference into a discount: 100 payable and 95
    // paid give 5, while under another choice the same amounts give 0 and the 5 stays unpaid.
    const double discount = comJsfs->currentIndex() == 0 ? payable - paid : 0.0;
    // The quantity pattern too: a receipt prints alike before and after it is saved.
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    r.setVariable(QStringLiteral("qtyFormat"), qty.displayFormat);
    r.setVariable(QStringLiteral("gldjh"), n);
    for (const auto& [name, value] : posting::partnerPrintValues(currentDb(), posting::Side::Supplier, curGhsSn))
        r.setVariable(name, value);
    // The checker and its date are blank because an unsaved receipt has not been audited. The xx
    // values carry the amounts as figures, yf and sf the same payable and paid amounts in
    // capitals, formatted to two decimals first.
    const std::pair<const char*, QString> values[] = {
        {"ghsName", tPartner->text().trimmed()},
        {"jhDate", dateText()},
        {"Note", tnote->text()},
        {"aName", adminName},
        {"gldjh2", tsn2->text().trimmed()},
        {"checker", QString()},
        {"chkrq", QString()},
        {"xxyh", fmt::floatToText(discount)},
        {"xxyf", fmt::floatToText(payable)},
        {"xxsf", fmt::floatToText(paid)},
        {"yf", moneyToCapital(fmt::formatFloat(QStringLiteral("#.00"), payable))},
        {"sf", moneyToCapital(fmt::formatFloat(QStringLiteral("#.00"), paid))},
    };
    for (const auto& [name, value] : values) r.setVariable(QString::fromLatin1(name), value);
    // Comes after clearVariables, which would otherwise remove these values too.
    setCompanyVariables(r);
    return true;
}

void TF_Cgjh::printEntry(bool preview)
{
    // A receipt without lines opens no print.
    if (!hasLines()) return;
    // The entry stays on screen however the print window comes back.
    printOnScreen(keepOnActivate, preview, [&](report::Report& r) { return setPrinPara(r, number(), QStringLiteral("1")); });
    setButtons();
}

void TF_Cgjh::previewSaved(const QString& n)
{
    previewPrint([&](report::Report& r) { return setPrinPara(r, n, QStringLiteral("2")); });
}

void TF_Cgjh::afterSave(const QString& saved)
{
    // Uses mode "2" since the header is stored by now, so the print reads the saved document and
    // not the entry fields.
    if (isTrueFlag(csCs016)) printWithoutDialog([&](report::Report& r) { return setPrinPara(r, saved, QStringLiteral("2")); });
}

}  // namespace jxc
