/*
 * Adapts the frame's pending tab to purchase receipts. A spec built once per tab gives the
 * captions, the receipt list and the line columns; the overrides then pass work on the selected
 * receipt to the audit dialog, the goods picker, the line editor or the receipt service. Picker
 * and editor get the date and supplier of the current receipt. The window and the receipt service
 * are held by reference, so both must outlive the tab.
 */
#include "purchasing/forms/cgjh_pending.h"

#include "core/forms/gridformat.h"
#include "core/rights.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "purchasing/forms/cgjh.h"
#include "purchasing/forms/cgjh_add.h"
#include "purchasing/forms/cgjh_check.h"
#include "purchasing/forms/cgjh_sele.h"

namespace jxc {

namespace {

docframe::PendingTabSpec receiptPendingSpec()
{
    docframe::PendingTabSpec s;
    docframe::setPartnerNoun(s, QStringLiteral("供货商"));
    s.explanation = {QStringLiteral("“待审核”的采购单只有变成“已审核”状态后，"), QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                     QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")};
    s.rightColumn = QStringLiteral("cggl");
    s.printTemplate = QStringLiteral("cgjhdsh.fr3");
    s.printDataset = QStringLiteral("cgjhaaa");
    s.changeDateCaption = QStringLiteral("修改");
    using K = docframe::PendingColumn::Kind;
    s.listColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                     {QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 85},
                     {QStringLiteral("j_yfje"), QStringLiteral("应付金额"), 90, K::Money, true},
                     {QStringLiteral("j_sfje"), QStringLiteral("实付金额"), 90, K::Money, true},
                     {QStringLiteral("wfje"), QStringLiteral("未付金额"), 90, K::Money, true},
                     {QStringLiteral("ghs_name"), QStringLiteral("供货商"), 160},
                     {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                     {QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 90},
                     {QStringLiteral("j_note"), QStringLiteral("备注"), 160}};
    // These fields get no caption and width 0. Among them, ghs_sn is what openPicker and
    // openLineEditor later pass on as the supplier.
    for (const char* hidden : {"j_yhje", "id", "ghs_sn", "ck_sn", "j_status", "j_checker", "j_chkrq", "j_th", "j_fkfs", "j_jsfs"})
        s.listColumns.append({QString::fromLatin1(hidden), {}, 0, K::Hidden});
    // t_lh and t_ph must stay in this list, since applyColumnRules looks them up by name and uses
    // the result at once.
    s.lineColumns = docframe::entryLineColumns(QStringLiteral("jh_")) +
                    docframe::PendingColumns{{QStringLiteral("t_lh"), QStringLiteral("产品料号"), 75},
                                             {QStringLiteral("t_ph"), QStringLiteral("备注"), 90},
                                             {QStringLiteral("a_name"), QStringLiteral("操作员"), 60},
                                             {QStringLiteral("id"), {}, 0, K::Hidden}};
    return s;
}

}  // namespace

CgjhPendingTab::CgjhPendingTab(TF_Cgjh& window, purchasing::ReceiptService& receipts)
    : PendingTab(window, receiptPendingSpec(), pending_, receipts), cgjh_(window), receipts_(receipts)
{
    // By now pending_ is constructed and the overrides are in effect; neither holds while the base
    // constructor runs.
    build();
}

void CgjhPendingTab::applyColumnRules()
{
    applyColumnFormats(showCostPrice);
    grid::DBGrid* lines = cxGrid3View;
    lines->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    lines->column(QStringLiteral("t_lh"))->setVisible(isTrueFlag(csCs021));
    lines->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
}

void CgjhPendingTab::auditSelected()
{
    TF_Cgjh_Check dlg;
    showCheckDialog(dlg, *this);
}

void CgjhPendingTab::openPicker(const QString& number)
{
    // The final true sends the picked lines to the saved receipt; the parameter defaults to false.
    TF_Cgjh_Add picker(receipts_, number, currentDate(), currentField(QStringLiteral("ghs_sn")), true);
    picker.FormCreate();
    picker.showModal();
}

void CgjhPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    runCgjhSele(QStringLiteral("cgjh_modish"), goods, lineId, number, currentDate(), currentField(QStringLiteral("ghs_sn")));
}

cmd::Outcome CgjhPendingTab::changeCell(qint64 lineId, const QString& field, const QString& value)
{
    // Any field other than jh_dj counts as a quantity, so a further editable column needs its own
    // case here.
    const purchasing::CellKind kind = field == u"jh_dj" ? purchasing::CellKind::Price : purchasing::CellKind::Qty;
    return receipts_.setChange(lineId, value, kind);
}

void CgjhPendingTab::preview(const QString& number)
{
    // A number that does not begin with CJ, an empty one included, opens nothing.
    if (number.startsWith(QLatin1String("CJ"))) cgjh_.previewSaved(number);
}

}  // namespace jxc
