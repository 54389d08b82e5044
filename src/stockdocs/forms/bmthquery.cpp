#include "stockdocs/forms/bmthquery.h"

#include "core/settings.h"
#include "posting/forms/cancelflow.h"
#include "stockdocs/forms/bmth.h"

namespace jxc {

namespace {

using docframe::ColumnFooter;
using docframe::ColumnRule;
using docframe::QueryColumn;

QueryColumn col(const char* field, const char* caption, int width, ColumnRule rule = ColumnRule::Plain,
                ColumnFooter footer = ColumnFooter::None)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), width, rule, footer, true, QString()};
}

}  // namespace

docframe::QueryTabSpec returnQueryTabSpec(TF_Bmth* window)
{
    docframe::QueryTabSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    // One box for the department and the view's key: number and project, or goods.
    s.partnerLabel = QStringLiteral("领用部门/单据/商品：");
    s.partnerPanel = false;
    s.partnerFieldName = QStringLiteral("tBmmc3");
    s.documentPrefix = QStringLiteral("LT");
    s.rightColumn = QStringLiteral("xsgl");
    s.cancelRight = 15;

    docframe::QueryViewSpec& d = s.views[0];
    d.radioCaption = QStringLiteral("单据表");
    d.columns = {col("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                 col("ly_rq", "退回日期", 90),
                 col("zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("de_name", "生产部门", 110),
                 col("xm_name", "项目名称", 100),
                 col("a_name", "操作员", 70),
                 col("ly_note", "备注", 140),
                 col("ly_checker", "审核人", 70),
                 col("ly_chkrq", "审核日期", 90)};
    d.detailCaption = QStringLiteral("单据的详细信息：");
    d.detailLabelFields = {QStringLiteral("gl_djh"), QStringLiteral("de_name")};
    d.detailLabelSeparator = QStringLiteral("  ");
    d.detailColumns = {col("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                       col("g_sn", "商品编号", 100),
                       col("g_name", "商品名称", 180),
                       col("gg_name", "规格型号", 90),
                       col("color_name", "颜色", 60, ColumnRule::Colour),
                       col("dw_name", "单位", 50),
                       col("ly_dj", "单价", 80, ColumnRule::Money),
                       col("ly_sl", "退回数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       col("ly_zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum),
                       col("t_ph", "备注", 100, ColumnRule::Note)};
    d.documentField = QStringLiteral("gl_djh");
    d.reportTemplate = QStringLiteral("bmthdjb.fr3");
    d.reportDataset = QStringLiteral("bmthdjb");

    docframe::QueryViewSpec& g = s.views[1];
    g.radioCaption = QStringLiteral("汇总表");
    g.columns = {col("de_name", "退回单位", 110, ColumnRule::Plain, ColumnFooter::Count),
                 col("g_sn", "商品编号", 100),
                 col("g_name", "商品名称", 180),
                 col("dw_name", "单位", 50),
                 col("gg_name", "规格型号", 90),
                 col("color_name", "颜色", 60, ColumnRule::Colour),
                 col("zsl", "总数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum)};
    g.detailCaption = QStringLiteral("退回明细：");
    g.detailLabelFields = {QStringLiteral("de_name"), QStringLiteral("g_name")};
    g.detailLabelSeparator = QStringLiteral("--");
    g.detailColumns = {col("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                       col("ly_rq", "退回日期", 90),
                       col("de_name", "退回部门", 110),
                       col("ly_zsl", "退回数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       col("ly_dj", "单价", 80, ColumnRule::Money),
                       col("ly_zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum),
                       col("a_name", "操作员", 70),
                       col("ly_checker", "审核人", 70),
                       col("ly_chkrq", "审核日期", 90),
                       col("t_ph", "备注", 100, ColumnRule::Note)};
    g.documentField = QStringLiteral("gl_djh");
    g.documentFromDetail = true;
    g.listOpensDocument = false;
    g.reportTemplate = QStringLiteral("bmthhzb.fr3");
    g.reportDataset = QStringLiteral("bmthhzb");

    docframe::QueryViewSpec& l = s.views[2];
    l.radioCaption = QStringLiteral("明细表");
    l.columns = {col("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                 col("gl_kdrq", "退回日期", 90),
                 col("g_sn", "商品编号", 100),
                 col("g_name", "商品名称", 160),
                 col("dw_name", "单位", 50),
                 col("gg_name", "规格型号", 90),
                 col("color_name", "颜色", 60, ColumnRule::Colour),
                 col("gl_dj", "单价", 80, ColumnRule::Money),
                 col("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("gl_zje", "总成本", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("ghs_name", "退回部门", 110),
                 col("xm_name", "项目名称", 100),
                 col("a_name", "操作员", 70),
                 col("gl_checker", "审核人", 70),
                 col("gl_chkrq", "审核日期", 90),
                 col("t_ph", "备注", 100, ColumnRule::Note)};
    l.documentField = QStringLiteral("gl_djh");
    l.reportTemplate = QStringLiteral("bmthmxb.fr3");
    l.reportDataset = QStringLiteral("bmthmxb");

    s.amountsShown = [] { return showCostPrice; };
    s.viewDocument = [window](const QString& number) { window->previewSaved(number); };
    s.cancelAudit = [](const QString& number) { return posting::cancelAuditRequisitionReturn(number); };
    return s;
}

}  // namespace jxc
