/*
 * Turns one ReturnSide into the pending tab and the query tab of a return window, so that both
 * kinds of return share the same column tables and take their differing texts, field names, rights
 * and hooks from the side. The two spec functions only fill in values; the tabs that receive the
 * specs act on them. The pending tab also keeps its own copy of the side, because its amounts hook
 * is asked again whenever the column rules are applied. Columns are bound by field name, and the
 * names differ by source: the return's own lines use th_ fields, the ledger views gl_ fields, sl
 * and zje.
 */
#include "docframe/forms/returntabs.h"

#include "posting/forms/cancelflow.h"
#include "core/forms/gridformat.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"

#include <QPushButton>

namespace jxc::docframe {

namespace {

// A side without the hook shows its amounts to everyone; testing for the empty function first also
// avoids calling it, which would throw std::bad_function_call.
bool amountsShown(const ReturnSide& side) { return !side.amountsShown || side.amountsShown(); }

// Starts from the frame's audit-only spec, with right 4 in the side's right column, and then
// replaces what a return has differently. The assignments must follow that call, since it yields
// the whole spec.
PendingTabSpec returnPendingSpec(const ReturnSide& side, std::function<TF_ModiDateJh*()> dateDialog)
{
    // Only the audit has a right of its own here.
    PendingTabSpec s = auditOnlyPendingSpec(side.rightColumn, 4, side.reportPrefix, QStringLiteral("更改"));
    s.dateDialog = std::move(dateDialog);
    // The label is composed from the partner noun: "供货商" gives "供货商信息：".
    s.partnerFieldLabel = side.partner + QStringLiteral("信息：");
    s.keyFieldName = QStringLiteral("tSptxt");
    s.searchButtonName = QStringLiteral("btnSearch3");
    s.explanation = {QStringLiteral("“待审核”的退货单只有变成“已审核”状态后，"), QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                     QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")};
    s.listPopup = {{PendingCommand::View, QStringLiteral("查看单据(&Y)")}, {PendingCommand::AuditOne, QStringLiteral("审核单据(&Z)")}};
    using K = PendingColumn::Kind;
    // The amounts due and paid are captioned by the side, since a supplier and a customer read
    // them from opposite ends. These fields carry the th_ prefix, whereas the query tab's document
    // list calls the same two yfje and sfje; the two tables cannot exchange column names.
    s.listColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                     {side.dateColumn, QStringLiteral("开单日期"), 85},
                     {QStringLiteral("th_yfje"), side.payableCaption, 90, K::Money, true},
                     {QStringLiteral("th_sfje"), side.paidCaption, 90, K::Money, true},
                     {QStringLiteral("wfje"), QStringLiteral("未付金额"), 90, K::Money, true},
                     {side.nameColumn(), side.partner + QStringLiteral("名称"), 160},
                     {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                     {QStringLiteral("th_note"), QStringLiteral("备注"), 160}};
    // These fields get columns without caption or width. The partner's code is composed like its
    // name: the prefix "ghs_" gives ghs_sn here and ghs_name in the visible column above.
    for (const QString& hidden : {QStringLiteral("id"), side.codeColumn(), QStringLiteral("ck_sn"), QStringLiteral("th_status"),
                                  QStringLiteral("th_checker"), QStringLiteral("th_chkrq"), QStringLiteral("th_jsfs")})
        s.listColumns.append({hidden, {}, 0, K::Hidden});
    // ReturnPendingTab::applyColumnRules looks up color_name and t_ph by these names to show or
    // hide them, so renaming or dropping either here needs the same change there.
    s.lineColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                     {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                     {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                     {QStringLiteral("dw_name"), QStringLiteral("单位"), 45},
                     {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                     {QStringLiteral("color_name"), QStringLiteral("颜色"), 50},
                     {QStringLiteral("th_dj"), QStringLiteral("单价"), 75, K::Money},
                     {QStringLiteral("th_sl"), QStringLiteral("数量"), 65, K::Quantity, true},
                     {QStringLiteral("th_zje"), QStringLiteral("总金额"), 85, K::Money, true},
                     {QStringLiteral("t_ph"), QStringLiteral("备注"), 90},
                     {QStringLiteral("a_name"), QStringLiteral("操作员"), 60},
                     {QStringLiteral("id"), {}, 0, K::Hidden}};
    return s;
}

}  // namespace

// Fills the spec in two steps: the tab-wide values first, then the three views, which
// documentViews presets and the code below completes with the return's columns. The side is only
// read during the call; what the spec needs later is copied into it.
QueryTabSpec returnQuerySpec(const ReturnSide& side, std::function<void(const QString&)> viewDocument)
{
    const QString partnerName = side.partner + QStringLiteral("名称");
    QueryTabSpec s;
    s.periodLabel = QStringLiteral("开单日期：");
    s.partnerLabel = side.partner + QStringLiteral("/单据号：");
    // The partner box is a plain field without the filter panel, because it takes a document
    // number as well as a partner, as its label says.
    s.partnerPanel = false;
    s.partnerFieldName = QStringLiteral("tchkKey");
    s.rightColumn = side.rightColumn;
    // Cancelling an audit asks for right 13 in the side's right column, separate from the right 4
    // of the pending tab's audit; a 0 here would open it to everyone.
    s.cancelRight = 13;
    // An activation on 15 March thus starts with the period from 1 February to 15 March.
    s.periodFromPreviousMonth = true;
    // Both returns choose the document view at activation only: coming back to the tab, the
    // clerk finds the view left.
    s.keepViewOnEnter = true;

    // This assigns all three views at once, so it has to precede the references d, g and l below:
    // run later, it would wipe out the columns and captions set through them.
    s.views = documentViews(side.reportPrefix, QStringLiteral("gl_djh"));
    // The first two footers work as a pair: with 12 returns listed, "单据合计：" stands under the
    // number and 12 under the date. As the amounts are negative, returns of -100 and -50 sum to
    // -150 in the footer.
    QueryViewSpec& d = s.views[0];
    // The amounts as the returns store them: negative.
    d.columns = {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Label, true, "单据合计："),
                 column(side.dateColumn, QStringLiteral("开单日期"), 90, ColumnRule::Plain, ColumnFooter::Number),
                 column(side.nameColumn(), partnerName, 160),
                 column("yfje", "应付金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("sfje", "实付金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("wfje", "欠款金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("a_name", "操作员", 70),
                 column("th_note", "备注", 140),
                 column("th_checker", "审核人", 70),
                 column("th_chkrq", "审核日期", 90),
                 column("gtype", "单据类型", 70, ColumnRule::Plain, ColumnFooter::None, false),
                 column(side.codeColumn(), side.partner + QStringLiteral("编号"), 70, ColumnRule::Plain, ColumnFooter::None, false)};
    // The label above the lines shows the return's number and the partner's name, two spaces apart
    // instead of the default one.
    d.detailLabelFields = {QStringLiteral("gl_djh"), side.nameColumn()};
    d.detailLabelSeparator = QStringLiteral("  ");
    d.detailColumns = {column("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Count),
                       column("g_name", "商品名称", 180),
                       column("th_dj", "单价", 80, ColumnRule::Money),
                       column("th_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column("th_zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                       column("dw_name", "单位", 50),
                       column("gg_name", "规格型号", 90),
                       column("color_name", "颜色", 60, ColumnRule::Colour),
                       column("t_ph", "备注", 100, ColumnRule::Note),
                       column("a_name", "操作员", 70)};

    // The ledger names every partner in ghs_name, a customer too.
    const QString ledgerName = QStringLiteral("ghs_name");
    // The goods list totals by goods alone, so the partner, date and document number appear only
    // in the detail rows below it.
    QueryViewSpec& g = s.views[1];
    g.columns = goodsTotalsColumns(QStringLiteral("品种合计："));
    g.detailCaption = QStringLiteral("商品退货明细：");
    g.detailColumns = {column(ledgerName, partnerName, 160, ColumnRule::Plain, ColumnFooter::Count),
                       column("gl_kdrq", "开单日期", 90),
                       column("gl_djh", "单据号", 120),
                       column("gl_dj", "单价", 80, ColumnRule::Money),
                       column("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column("zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                       column("dw_name", "单位", 50),
                       column("gg_name", "规格型号", 90),
                       column("color_name", "颜色", 60, ColumnRule::Colour),
                       column("gl_checker", "审核人", 70),
                       column("gl_chkrq", "审核日期", 90),
                       column("t_ph", "备注", 100, ColumnRule::Note)};

    // Only the columns are set for the ledger rows; the radio caption and the print's names stay
    // as documentViews gave them.
    QueryViewSpec& l = s.views[2];
    l.columns = {column("gl_kdrq", "开单日期", 90, ColumnRule::Plain, ColumnFooter::Count),
                 column("gl_djh", "单据号", 120),
                 column("g_sn", "商品编号", 100),
                 column("g_name", "商品名称", 160),
                 column("gl_dj", "单价", 80, ColumnRule::Money),
                 column("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("dw_name", "单位", 50),
                 column("gg_name", "规格型号", 90),
                 column(ledgerName, partnerName, 140),
                 column("gl_checker", "审核人", 70),
                 column("gl_chkrq", "审核日期", 90),
                 column("t_ph", "备注", 100, ColumnRule::Note),
                 column("color_name", "颜色", 60, ColumnRule::Colour)};

    // The hook is handed on as it is, empty or not, without the helper that reads an empty one as
    // shown.
    s.amountsShown = side.amountsShown;
    s.viewDocument = std::move(viewDocument);
    // The document type is captured by value, so the command stays valid after the side passed in
    // is gone.
    s.cancelAudit = [type = side.type](const QString& number) { return posting::runCancelAudit(type, number); };
    return s;
}

// The base class is initialised before side_, so returnPendingSpec still reads a complete side;
// only afterwards is the parameter moved into the member.
ReturnPendingTab::ReturnPendingTab(DocWindow& window, ReturnSide side, PendingService& service, DocumentService& entry,
                                   std::function<TF_ModiDateJh*()> dateDialog)
    : PendingTab(window, returnPendingSpec(side, std::move(dateDialog)), service, entry), side_(std::move(side))
{
}

// Asks the amounts hook once and uses that answer for both the formats and the print button. The
// colour column needs csYs switched on, while the note column shows unless csPossk is off.
void ReturnPendingTab::applyColumnRules()
{
    const bool amounts = amountsShown(side_);
    applyColumnFormats(amounts);
    grid::DBGrid* lines = cxGrid3View;
    lines->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    lines->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    // The button follows the amounts both ways, so it is enabled again once they may be shown. A
    // side without the flag leaves its state alone, and the tab may have no such button.
    if (side_.pendingPrintNeedsAmounts && btn_Prin) btn_Prin->setEnabled(amounts);
}

}  // namespace jxc::docframe
