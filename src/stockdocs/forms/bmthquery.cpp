/*
 * Supplies the return's query tab with its values and describes the columns of the two grids on
 * the open-requisitions tab. Nothing is queried here: the window passes these lists to
 * makeQueryGrid when building and again to applyQueryColumnRules, so one change serves both.
 */
#include "stockdocs/forms/bmthquery.h"

#include "posting/forms/cancelflow.h"
#include "stockdocs/forms/bmlyquery.h"
#include "stockdocs/forms/bmth.h"

namespace jxc {

docframe::QueryTabSpec returnQueryTabSpec(TF_Bmth* window)
{
    // The summary's detail shows the returned base quantity.
    return internalQueryTabSpec({QStringLiteral("LT"), QStringLiteral("退回"), QStringLiteral("bmth"), 15, "ly_zsl",
                                 &posting::cancelAuditRequisitionReturn},
                                window);
}

QList<docframe::QueryColumn> openRequisitionColumns()
{
    using docframe::ColumnFooter;
    using docframe::ColumnRule;
    // gl_djh must stay in this list's query, as selectedRequisition reads the number from it. The
    // footer counts rows under the number and sums the three quantities.
    return {docframe::column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
            docframe::column("ly_rq", "领用日期", docframe::kStampWidth),
            docframe::column("zsl", "领用数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            docframe::column("hhsl", "已退回数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            docframe::column("dtsl", "剩余数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            docframe::column("de_name", "部门名称", 100),
            docframe::column("xm_name", "项目名称", 90, ColumnRule::Project),
            docframe::column("a_name", "操作员", 60),
            docframe::column("ly_checker", "审核人", 60),
            docframe::column("ly_chkrq", "审核日期", 85),
            docframe::column("ly_note", "备注", 120),
            docframe::column("de_sn", "", -1, ColumnRule::Plain, ColumnFooter::None, false)};
}

QList<docframe::QueryColumn> openLineColumns()
{
    using docframe::ColumnFooter;
    using docframe::ColumnRule;
    // Unit price and amount carry the Cost rule, and the window hands showCostPrice to the rules.
    // Only the amount is summed, since a total of unit prices would mean nothing.
    return {docframe::column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
            docframe::column("g_sn", "商品编号", 90),
            docframe::column("g_name", "商品名称", 150),
            docframe::column("dw_name", "单位", 45),
            docframe::column("gg_name", "规格型号", 80),
            docframe::column("color_name", "颜色", 50, ColumnRule::Colour),
            docframe::column("ly_sl", "领用数量", 75, ColumnRule::Qty, ColumnFooter::Sum),
            docframe::column("ly_hhsl", "退回数量", 75, ColumnRule::Qty, ColumnFooter::Sum),
            docframe::column("ly_dj", "单价", 75, ColumnRule::Cost),
            docframe::column("ly_zje", "总金额", 85, ColumnRule::Cost, ColumnFooter::Sum),
            docframe::column("t_ph", "备注", 100, ColumnRule::Note)};
}

}  // namespace jxc
