#include "purchasing/forms/cgthquery.h"

#include "core/settings.h"
#include "posting/forms/cancelflow.h"
#include "purchasing/forms/cgth.h"

namespace jxc {

namespace {

using docframe::ColumnFooter;
using docframe::ColumnRule;
using docframe::QueryColumn;

QueryColumn col(const char* field, const char* caption, int width, ColumnRule rule = ColumnRule::Plain,
                ColumnFooter footer = ColumnFooter::None, bool visible = true, const char* footerLabel = "")
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), width, rule, footer, visible, QString::fromUtf8(footerLabel)};
}

}  // namespace

docframe::QueryTabSpec returnQueryTabSpec(TF_Cgth* window)
{
    docframe::QueryTabSpec s;
    s.periodLabel = QStringLiteral("开单日期：");
    s.partnerLabel = QStringLiteral("供货商/单据号：");
    s.partnerPanel = false;
    s.partnerFieldName = QStringLiteral("tchkKey");
    s.rightColumn = QStringLiteral("cggl");
    s.cancelRight = 13;
    s.periodFromPreviousMonth = true;
    // The view chosen stays when the tab is entered again; the activation chooses the document view.
    s.keepViewOnEnter = true;

    docframe::QueryViewSpec& d = s.views[0];
    d.radioCaption = QStringLiteral("单据表");
    d.columns = {col("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Label, true, "单据合计："),
                 col("th_thrq", "开单日期", 90, ColumnRule::Plain, ColumnFooter::Number),
                 col("ghs_name", "供货商名称", 160),
                 col("yfje", "应付金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("sfje", "实付金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("wfje", "欠款金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("a_name", "操作员", 70),
                 col("th_note", "备注", 140),
                 col("th_checker", "审核人", 70),
                 col("th_chkrq", "审核日期", 90),
                 col("gtype", "单据类型", 70, ColumnRule::Plain, ColumnFooter::None, false),
                 col("ghs_sn", "供货商编号", 70, ColumnRule::Plain, ColumnFooter::None, false)};
    d.detailCaption = QStringLiteral("单据的详细信息：");
    d.detailLabelFields = {QStringLiteral("gl_djh"), QStringLiteral("ghs_name")};
    d.detailLabelSeparator = QStringLiteral("  ");
    d.detailColumns = {col("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Count),
                       col("g_name", "商品名称", 180),
                       col("th_dj", "单价", 80, ColumnRule::Money),
                       col("th_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       col("th_zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                       col("dw_name", "单位", 50),
                       col("gg_name", "规格型号", 90),
                       col("color_name", "颜色", 60, ColumnRule::Colour),
                       col("t_ph", "备注", 100, ColumnRule::Note),
                       col("a_name", "操作员", 70)};
    d.documentField = QStringLiteral("gl_djh");
    d.reportTemplate = QStringLiteral("cgthdjb.fr3");
    d.reportDataset = QStringLiteral("cgthdjb");

    docframe::QueryViewSpec& g = s.views[1];
    g.radioCaption = QStringLiteral("汇总表");
    g.columns = {col("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Label, true, "品种合计："),
                 col("g_name", "商品名称", 180, ColumnRule::Plain, ColumnFooter::Number),
                 col("dw_name", "单位", 50),
                 col("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("g_kc", "库存数量", 80, ColumnRule::Qty),
                 col("gg_name", "规格型号", 90),
                 col("color_name", "颜色", 60, ColumnRule::Colour),
                 col("g_bz", "备注", 120),
                 col("g_sccs", "生产厂商", 100, ColumnRule::Plain, ColumnFooter::None, false)};
    g.detailCaption = QStringLiteral("商品退货明细：");
    g.detailLabelFields = {QStringLiteral("g_name")};
    g.detailColumns = {col("ghs_name", "供货商名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                       col("gl_kdrq", "开单日期", 90),
                       col("gl_djh", "单据号", 120),
                       col("gl_dj", "单价", 80, ColumnRule::Money),
                       col("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       col("zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                       col("dw_name", "单位", 50),
                       col("gg_name", "规格型号", 90),
                       col("color_name", "颜色", 60, ColumnRule::Colour),
                       col("gl_checker", "审核人", 70),
                       col("gl_chkrq", "审核日期", 90),
                       col("t_ph", "备注", 100, ColumnRule::Note)};
    g.documentField = QStringLiteral("gl_djh");
    g.documentFromDetail = true;
    g.listOpensDocument = false;
    g.reportTemplate = QStringLiteral("cgthhzb.fr3");
    g.reportDataset = QStringLiteral("cgthhzb");

    docframe::QueryViewSpec& l = s.views[2];
    l.radioCaption = QStringLiteral("明细表");
    l.columns = {col("gl_kdrq", "开单日期", 90, ColumnRule::Plain, ColumnFooter::Count),
                 col("gl_djh", "单据号", 120),
                 col("g_sn", "商品编号", 100),
                 col("g_name", "商品名称", 160),
                 col("gl_dj", "单价", 80, ColumnRule::Money),
                 col("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("dw_name", "单位", 50),
                 col("gg_name", "规格型号", 90),
                 col("ghs_name", "供货商名称", 140),
                 col("gl_checker", "审核人", 70),
                 col("gl_chkrq", "审核日期", 90),
                 col("t_ph", "备注", 100, ColumnRule::Note),
                 col("color_name", "颜色", 60, ColumnRule::Colour)};
    l.documentField = QStringLiteral("gl_djh");
    l.reportTemplate = QStringLiteral("cgthmxb.fr3");
    l.reportDataset = QStringLiteral("cgthmxb");

    s.amountsShown = [] { return showCostPrice; };
    s.viewDocument = [window](const QString& number) { window->previewSaved(number); };
    s.cancelAudit = [](const QString& number) { return posting::cancelAuditPurchaseReturn(number); };
    return s;
}

}  // namespace jxc
