/*
 * Describes the query tab of the receipt window: what each of its views shows, how lists print,
 * and which commands act on a chosen receipt. The views go from whole receipts to totals per goods
 * to single receipt lines, and each column is bound to a query field by name. Nothing is queried
 * here; the frame gets one filled spec and later calls the functions stored in it. Those functions
 * lead back to the receipt window for a preview and to the posting module for cancelling an audit.
 */
#include "purchasing/forms/cgjhquery.h"

#include "core/handover.h"
#include "core/settings.h"
#include "posting/forms/cancelflow.h"
#include "purchasing/forms/cgjh.h"

namespace jxc {

using docframe::ColumnFooter;
using docframe::ColumnRule;
using docframe::column;

// The spec keeps the window pointer for later previews, so the window must outlive the tab that
// uses the spec.
docframe::QueryTabSpec receiptQueryTabSpec(TF_Cgjh* window)
{
    docframe::QueryTabSpec s;
    docframe::setPartnerNoun(s, QStringLiteral("供货商"));
    s.documentPrefix = QStringLiteral("CJ");
    s.rightColumn = QStringLiteral("cggl");
    s.cancelRight = 12;

    // The views are addressed by position below, so their order matters. The references d, g and l
    // point into s.views; adding or removing a view while they are in use could leave them
    // dangling.
    s.views = docframe::documentViews(QStringLiteral("cgjh"), QStringLiteral("djh"));
    docframe::QueryViewSpec& d = s.views[0];
    // The row count sits under the first column. Due, paid and owed amounts are summed, while the
    // discount is formatted as money but gets no footer.
    d.columns = {column("ghs_name", "供货商名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                 column("rq", "日期", 90),
                 column("djh", "单据号", 120),
                 column("yfje", "应付金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("sfje", "实付金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("wfje", "欠款金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("yhje", "优惠金额", 80, ColumnRule::Money),
                 column("gl_djh2", "原始单号", 100, ColumnRule::Number2),
                 column("a_name", "操作员", 70),
                 column("dnote", "备注", 140),
                 column("j_checker", "审核人", 70),
                 column("j_chkrq", "审核日期", 90),
                 column("zflx", "单据类型", 70, ColumnRule::Plain, ColumnFooter::None, false),
                 column("ghs_sn", "供货商编号", 70, ColumnRule::Plain, ColumnFooter::None, false),
                 column("u_sn", "u_sn", 50, ColumnRule::Plain, ColumnFooter::None, false),
                 column("dsort", "dsort", 40, ColumnRule::Plain, ColumnFooter::None, false)};
    // Both fields are also columns of the list above, so the label can identify the selected
    // receipt by number and supplier.
    d.detailLabelFields = {QStringLiteral("djh"), QStringLiteral("ghs_name")};
    // Only the quantity is summed here; the line amount has no footer, unlike in the third view.
    d.detailColumns = {column("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Count),
                       column("g_name", "商品名称", 180),
                       column("dw_name", "单位", 50),
                       column("gl_dj", "单价", 80, ColumnRule::Money),
                       column("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column("zje", "总金额", 90, ColumnRule::Money),
                       column("gg_name", "产品规格", 90),
                       column("color_name", "颜色", 60, ColumnRule::Colour),
                       column("t_lh", "产品料号", 80, ColumnRule::PartNo),
                       column("t_ph", "备注", 100, ColumnRule::Note),
                       column("a_name", "操作员", 70)};
    // The variable name must match the one the print template reads, or the heading stays empty.
    // Only this first view sets a title and print conditions here; the other two keep what
    // documentViews gave them.
    d.titleVariable = QStringLiteral("bTitle");
    d.titleValue = QStringLiteral("供货商采购业务单据表");
    d.printNeedsRows = true;
    d.printsGridFilter = true;

    // The details are again receipt lines, but under other field names than in the first view: the
    // quantity is gl_sl here and sl there, the date gl_kdrq and not rq. A column copied between
    // the views must have its field name changed.
    docframe::QueryViewSpec& g = s.views[1];
    g.columns = docframe::goodsTotalsColumns();
    g.detailColumns = {column("ghs_name", "供货商名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                       column("gl_kdrq", "开单日期", 90),
                       column("gl_djh", "单据号", 120),
                       column("gl_dj", "单价", 80, ColumnRule::Money),
                       column("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column("gl_zje", "总金额", 90, ColumnRule::Money),
                       column("dw_name", "单位", 50),
                       column("gg_name", "规格型号", 90),
                       column("color_name", "颜色", 60, ColumnRule::Colour),
                       column("gl_checker", "审核人", 70),
                       column("gl_chkrq", "审核日期", 90),
                       column("t_ph", "备注", 100, ColumnRule::Note)};

    // One row per receipt line, so this view sets no detail columns. Quantity and amount are both
    // summed in the list itself.
    docframe::QueryViewSpec& l = s.views[2];
    l.columns = {column("gl_kdrq", "开单日期", 90, ColumnRule::Plain, ColumnFooter::Count),
                 column("gl_djh", "单据号", 120),
                 column("g_sn", "商品编号", 100),
                 column("g_name", "商品名称", 160),
                 column("gl_dj", "单价", 80, ColumnRule::Money),
                 column("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("gl_zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("dw_name", "单位", 50),
                 column("gg_name", "规格型号", 90),
                 column("ghs_name", "供货商名称", 140),
                 column("gl_djh2", "原始单号", 100, ColumnRule::Number2),
                 column("t_lh", "产品料号", 80, ColumnRule::PartNo),
                 column("gl_checker", "审核人", 70),
                 column("gl_chkrq", "审核日期", 90),
                 column("t_ph", "备注", 100, ColumnRule::Note),
                 column("color_name", "颜色", 60, ColumnRule::Plain, ColumnFooter::None, false)};

    // Each command gets the address of a hand-over variable, not its value, so that a receipt
    // number can be stored where the target window looks for it; the return window takes toThDjh
    // when it is activated. The text says that the command works only from the list of receipts.
    s.wholeCommands = {{QStringLiteral("整单退货"), QStringLiteral("整单退货只能在单据表进行！"), &toThDjh, {3, 4, 13}},
                       {QStringLiteral("整单领用"), QStringLiteral("整单领用只能在单据表进行！"), &toBmlyDjh, {}}};
    // Read at each call instead of being copied into the spec, so a changed right takes effect
    // without building the tab again.
    s.amountsShown = [] { return showCostPrice; };
    s.viewDocument = [window](const QString& number) { window->previewSaved(number); };
    s.cancelAudit = [](const QString& number) { return posting::cancelAuditPurchase(number); };
    return s;
}

}  // namespace jxc
