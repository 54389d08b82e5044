/*
 * Builds the description from which the shared query tab shows, totals and prints sales. The spec
 * holds three views filled by position: documents with their lines, goods with their sales, and a
 * flat list of sale lines. Columns are plain data, a field name with a caption, width, display
 * rule and footer, while the actions are callbacks that run later. The result is returned by
 * value, and nothing is queried here.
 */
#include "sales/forms/spxsquery.h"

#include "core/handover.h"
#include "core/settings.h"
#include "posting/forms/cancelflow.h"
#include "posting/forms/viewdocument.h"

namespace jxc {

namespace {

using docframe::ColumnFooter;
using docframe::ColumnRule;
using docframe::QueryColumn;
using docframe::column;
using docframe::kStampWidth;

// Gives a column the plain rule and no footer, with the closing false to keep it out of sight. The
// field and caption still belong to the view's column list.
QueryColumn hidden(const char* field, const char* caption)
{
    return column(field, caption, 60, ColumnRule::Plain, ColumnFooter::None, false);
}

}  // namespace

docframe::QueryTabSpec salesQueryTabSpec()
{
    docframe::QueryTabSpec s;
    docframe::setPartnerNoun(s, QStringLiteral("客户"));
    s.partnerFieldName = QStringLiteral("tKhName1");
    s.documentPrefix = QStringLiteral("XS");
    s.rightColumn = QStringLiteral("xsgl");
    s.cancelRight = 12;

    // This assignment has to come before the blocks below: d, g and l are references into s.views,
    // so replacing the list afterwards would drop everything set through them. The indexes 0, 1
    // and 2 rely on the order in which documentViews returns the views.
    s.views = docframe::documentViews(QStringLiteral("spxs"), QStringLiteral("djh"));
    docframe::QueryViewSpec& d = s.views[0];
    d.gridName = QStringLiteral("cxGrid11");
    d.detailGridName = QStringLiteral("cxGrid12");
    // The first column carries the row count and the four money columns carry sums, so the footer
    // totals what is due, received, discounted and still owed over the listed sales.
    d.columns = {column("kh_name", "客户名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                 column("rq", "日期", kStampWidth),
                 column("djh", "单据号", 120),
                 column("yfje", "应收金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("sfje", "实收金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("yhje", "优惠金额", 80, ColumnRule::Money, ColumnFooter::Sum),
                 column("wfje", "欠款金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("gl_djh2", "原始单号", 100, ColumnRule::Number2),
                 column("a_name", "操作员", 70),
                 column("dnote", "备注", 140),
                 column("ls_checker", "审核人", 70),
                 column("ls_chkrq", "审核日期", 90),
                 hidden("kh_sn", "客户编号"),
                 hidden("ck_sn", "ck_sn"),
                 hidden("fktype", "付款类型"),
                 hidden("u_sn", "u_sn"),
                 hidden("dsort", "dsort")};
    d.detailLabelFields = {QStringLiteral("djh"), QStringLiteral("kh_name")};
    // The lines of the chosen sale. The rule on a column marks what kind of value it holds: cost
    // price and total cost are Cost, while price and amount are Money, so the two pairs can be
    // treated differently. Keep the rule when a column is moved or copied.
    d.detailColumns = {column("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Count),
                       column("g_name", "商品名称", 170),
                       column("t_lh", "产品料号", 80, ColumnRule::PartNo),
                       column("t_khdh", "客户订单号", 90, ColumnRule::PartNo),
                       column("dw_name", "单位", 50),
                       column("gl_cbj", "成本价", 80, ColumnRule::Cost),
                       column("gl_dj", "单价", 80, ColumnRule::Money),
                       column("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column("gl_zcb", "总成本", 100, ColumnRule::Cost, ColumnFooter::Sum),
                       column("zje", "总金额", 100, ColumnRule::Money, ColumnFooter::Sum),
                       column("gg_name", "商品规格", 90),
                       column("color_name", "颜色", 60, ColumnRule::Colour),
                       column("hj_name", "货架", 70, ColumnRule::Shelf),
                       column("t_ph", "备注", 100, ColumnRule::Note),
                       column("a_name", "操作员", 70)};
    // The title texts and the two print switches are set here for the document view alone; the
    // goods and line views below keep what documentViews gave them.
    d.titleVariable = QStringLiteral("bTitle");
    d.titleValue = QStringLiteral("销售单据");
    d.titleAnyPartner = QStringLiteral("所有客户");
    d.printNeedsRows = true;
    d.printsGridFilter = true;

    docframe::QueryViewSpec& g = s.views[1];
    // This grid name is also used from outside the window, by the daily mail's export, so it
    // cannot be renamed here alone.
    g.gridName = QStringLiteral("cxGrid33");
    g.detailGridName = QStringLiteral("cxGrid34");
    g.columns = {column("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Count),
                 column("g_name", "商品名称", 180),
                 column("dw_name", "单位", 50),
                 column("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("zje", "总金额", 100, ColumnRule::Money, ColumnFooter::Sum),
                 column("g_kc", "库存数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("gg_name", "规格型号", 90),
                 column("color_name", "颜色", 60, ColumnRule::Colour),
                 column("g_bz", "备注", 120),
                 hidden("g_sccs", "生产厂商")};
    // The sales of the chosen goods item. The same captions sit on other fields than in the goods
    // list above: 数量 is sl there and gl_sl here, 总金额 is zje there and gl_zje here. Check the field
    // name before copying a column from one list to the other.
    g.detailColumns = {column("ghs_name", "客户名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                       column("gl_djh", "单据号", 120),
                       column("gl_kdrq", "开单日期", kStampWidth),
                       column("gl_dj", "单价", 80, ColumnRule::Money),
                       column("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       column("gl_zje", "总金额", 100, ColumnRule::Money, ColumnFooter::Sum),
                       column("dw_name", "单位", 50),
                       column("gg_name", "规格型号", 90),
                       column("color_name", "颜色", 60, ColumnRule::Colour),
                       column("gl_checker", "审核人", 70),
                       column("gl_chkrq", "审核日期", 90),
                       column("t_ph", "备注", 100, ColumnRule::Note)};

    // Each row is already a single sale line, so this view gets no detail grid or detail columns
    // here. Its footer uses the first column for a label and the second for a number, where the
    // other views put a count in the first column.
    docframe::QueryViewSpec& l = s.views[2];
    l.gridName = QStringLiteral("cxGrid5");
    l.columns = {column("gl_kdrq", "开单日期", kStampWidth, ColumnRule::Plain, ColumnFooter::Label),
                 column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Number),
                 column("g_sn", "商品编号", 100),
                 column("g_name", "商品名称", 160),
                 column("t_lh", "产品料号", 80, ColumnRule::PartNo),
                 column("t_khdh", "客户订单号", 90, ColumnRule::PartNo),
                 column("gl_dj", "单价", 80, ColumnRule::Money),
                 column("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("gl_zje", "总金额", 100, ColumnRule::Money, ColumnFooter::Sum),
                 column("lr", "毛利", 100, ColumnRule::Money, ColumnFooter::Sum),
                 column("dw_name", "单位", 50),
                 column("gg_name", "规格型号", 90),
                 column("color_name", "颜色", 60, ColumnRule::Colour),
                 column("gl_djh2", "原始单号", 100, ColumnRule::Number2),
                 column("ghs_name", "客户名称", 140),
                 column("kh_lxr", "联系人", 70),
                 column("kh_tele", "联系电话", 90),
                 column("kh_address", "联系地址", 140),
                 column("gl_checker", "审核人", 70),
                 column("gl_chkrq", "审核日期", 90),
                 column("t_ph", "备注", 100, ColumnRule::Note),
                 hidden("lrl", "毛利率"),
                 hidden("ck_name", "仓库"),
                 hidden("u_name", "经办人")};

    // The second text tells the user that a whole sale can be returned only from the document
    // list. The entry holds the address of toThDjh, not a copy of its value, so that variable has
    // to outlive the spec.
    s.wholeCommands = {{QStringLiteral("整单退货"), QStringLiteral("整单退货只能在单据表进行！"), &toThDjh, {3, 4, 13}}};
    // Reads showSalePrice at each call, so a later change of the setting counts without building
    // the spec again.
    s.amountsShown = [] { return showSalePrice; };
    // The body calls the free function viewDocument, not the member being assigned, so it does not
    // call itself. salesPreview() is made anew for each document opened.
    s.viewDocument = [](const QString& number) { viewDocument(number, {salesPreview()}); };
    s.cancelAudit = [](const QString& number) { return posting::cancelAuditSales(number); };
    // Unlike in the callback above, this preview is made once, while the spec is being built.
    s.printInRow = salesPreview();
    return s;
}

}  // namespace jxc
