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
    return {internalColumn("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
            internalColumn("ly_rq", "领用日期", 85),
            internalColumn("zsl", "领用数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            internalColumn("hhsl", "已退回数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            internalColumn("dtsl", "剩余数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            internalColumn("de_name", "部门名称", 100),
            internalColumn("xm_name", "项目名称", 90, ColumnRule::Project),
            internalColumn("a_name", "操作员", 60),
            internalColumn("ly_checker", "审核人", 60),
            internalColumn("ly_chkrq", "审核日期", 85),
            internalColumn("ly_note", "备注", 120),
            internalColumn("de_sn", "", -1, ColumnRule::Plain, ColumnFooter::None, false)};
}

QList<docframe::QueryColumn> openLineColumns()
{
    using docframe::ColumnFooter;
    using docframe::ColumnRule;
    return {internalColumn("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
            internalColumn("g_sn", "商品编号", 90),
            internalColumn("g_name", "商品名称", 150),
            internalColumn("dw_name", "单位", 45),
            internalColumn("gg_name", "规格型号", 80),
            internalColumn("color_name", "颜色", 50, ColumnRule::Colour),
            internalColumn("ly_sl", "领用数量", 75, ColumnRule::Qty, ColumnFooter::Sum),
            internalColumn("ly_hhsl", "退回数量", 75, ColumnRule::Qty, ColumnFooter::Sum),
            internalColumn("ly_dj", "单价", 75, ColumnRule::Cost),
            internalColumn("ly_zje", "总金额", 85, ColumnRule::Cost, ColumnFooter::Sum),
            internalColumn("t_ph", "备注", 100, ColumnRule::Note)};
}

}  // namespace jxc
