#include "purchasing/forms/cgjhquery.h"

#include "core/handover.h"
#include "core/settings.h"
#include "posting/forms/cancelflow.h"
#include "purchasing/forms/cgjh.h"

namespace jxc {

namespace {

using docframe::ColumnFooter;
using docframe::ColumnRule;
using docframe::QueryColumn;

QueryColumn col(const char* field, const char* caption, int width, ColumnRule rule = ColumnRule::Plain,
                ColumnFooter footer = ColumnFooter::None, bool visible = true)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), width, rule, footer, visible, {}};
}

}  // namespace

docframe::QueryTabSpec receiptQueryTabSpec(TF_Cgjh* window)
{
    docframe::QueryTabSpec s;
    s.partnerLabel = QStringLiteral("供货商名称：");
    s.partnerTexts = {QStringLiteral("全部供货商"), QStringLiteral("当前供货商"), QStringLiteral("查询全部供货商"),
                      QStringLiteral("查询当前列表中的供货商"), QStringLiteral("供货商名称")};
    s.documentPrefix = QStringLiteral("CJ");
    s.rightColumn = QStringLiteral("cggl");
    s.cancelRight = 12;

    docframe::QueryViewSpec& d = s.views[0];
    d.radioCaption = QStringLiteral("单据表");
    d.columns = {col("ghs_name", "供货商名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                 col("rq", "日期", 90),
                 col("djh", "单据号", 120),
                 col("yfje", "应付金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("sfje", "实付金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("wfje", "欠款金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("yhje", "优惠金额", 80, ColumnRule::Money),
                 col("gl_djh2", "原始单号", 100, ColumnRule::Number2),
                 col("a_name", "操作员", 70),
                 col("dnote", "备注", 140),
                 col("j_checker", "审核人", 70),
                 col("j_chkrq", "审核日期", 90),
                 col("zflx", "单据类型", 70, ColumnRule::Plain, ColumnFooter::None, false),
                 col("ghs_sn", "供货商编号", 70, ColumnRule::Plain, ColumnFooter::None, false),
                 col("u_sn", "u_sn", 50, ColumnRule::Plain, ColumnFooter::None, false),
                 col("dsort", "dsort", 40, ColumnRule::Plain, ColumnFooter::None, false)};
    d.detailCaption = QStringLiteral("单据的详细信息：");
    d.detailLabelFields = {QStringLiteral("djh"), QStringLiteral("ghs_name")};
    d.detailColumns = {col("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Count),
                       col("g_name", "商品名称", 180),
                       col("dw_name", "单位", 50),
                       col("gl_dj", "单价", 80, ColumnRule::Money),
                       col("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       col("zje", "总金额", 90, ColumnRule::Money),
                       col("gg_name", "产品规格", 90),
                       col("color_name", "颜色", 60, ColumnRule::Colour),
                       col("t_lh", "产品料号", 80, ColumnRule::PartNo),
                       col("t_ph", "备注", 100, ColumnRule::Note),
                       col("a_name", "操作员", 70)};
    d.documentField = QStringLiteral("djh");
    d.reportTemplate = QStringLiteral("cgjhdjb.fr3");
    d.reportDataset = QStringLiteral("cgjhdjb");
    d.titleVariable = QStringLiteral("bTitle");
    d.titleValue = QStringLiteral("供货商采购业务单据表");
    d.printNeedsRows = true;
    d.printsGridFilter = true;

    docframe::QueryViewSpec& g = s.views[1];
    g.radioCaption = QStringLiteral("汇总表");
    g.columns = {col("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Label),
                 col("g_name", "商品名称", 180, ColumnRule::Plain, ColumnFooter::Number),
                 col("dw_name", "单位", 50),
                 col("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("g_kc", "库存数量", 80, ColumnRule::Qty),
                 col("gg_name", "规格型号", 90),
                 col("color_name", "颜色", 60, ColumnRule::Colour),
                 col("g_bz", "备注", 120),
                 col("g_sccs", "生产厂商", 100, ColumnRule::Plain, ColumnFooter::None, false)};
    g.detailCaption = QStringLiteral("单据详细信息：");
    g.detailLabelFields = {QStringLiteral("g_name")};
    g.detailColumns = {col("ghs_name", "供货商名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                       col("gl_kdrq", "开单日期", 90),
                       col("gl_djh", "单据号", 120),
                       col("gl_dj", "单价", 80, ColumnRule::Money),
                       col("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       col("gl_zje", "总金额", 90, ColumnRule::Money),
                       col("dw_name", "单位", 50),
                       col("gg_name", "规格型号", 90),
                       col("color_name", "颜色", 60, ColumnRule::Colour),
                       col("gl_checker", "审核人", 70),
                       col("gl_chkrq", "审核日期", 90),
                       col("t_ph", "备注", 100, ColumnRule::Note)};
    g.documentField = QStringLiteral("gl_djh");
    g.documentFromDetail = true;
    g.listOpensDocument = false;
    g.reportTemplate = QStringLiteral("cgjhhzb.fr3");
    g.reportDataset = QStringLiteral("cgjhhzb");

    docframe::QueryViewSpec& l = s.views[2];
    l.radioCaption = QStringLiteral("明细表");
    l.columns = {col("gl_kdrq", "开单日期", 90, ColumnRule::Plain, ColumnFooter::Count),
                 col("gl_djh", "单据号", 120),
                 col("g_sn", "商品编号", 100),
                 col("g_name", "商品名称", 160),
                 col("gl_dj", "单价", 80, ColumnRule::Money),
                 col("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("gl_zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("dw_name", "单位", 50),
                 col("gg_name", "规格型号", 90),
                 col("ghs_name", "供货商名称", 140),
                 col("gl_djh2", "原始单号", 100, ColumnRule::Number2),
                 col("t_lh", "产品料号", 80, ColumnRule::PartNo),
                 col("gl_checker", "审核人", 70),
                 col("gl_chkrq", "审核日期", 90),
                 col("t_ph", "备注", 100, ColumnRule::Note),
                 col("color_name", "颜色", 60, ColumnRule::Plain, ColumnFooter::None, false)};
    l.documentField = QStringLiteral("gl_djh");
    l.reportTemplate = QStringLiteral("cgjhmxb.fr3");
    l.reportDataset = QStringLiteral("cgjhmxb");

    s.wholeCommands = {{QStringLiteral("整单退货"), QStringLiteral("整单退货只能在单据表进行！"), &toThDjh, {3, 4, 13}},
                       {QStringLiteral("整单领用"), QStringLiteral("整单领用只能在单据表进行！"), &toBmlyDjh, {}}};
    s.amountsShown = [] { return showCostPrice; };
    s.viewDocument = [window](const QString& number) { window->previewSaved(number); };
    s.cancelAudit = [](const QString& number) { return posting::cancelAuditPurchase(number); };
    return s;
}

}  // namespace jxc
