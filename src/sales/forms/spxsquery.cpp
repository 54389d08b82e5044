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

QueryColumn col(const char* field, const char* caption, int width, ColumnRule rule = ColumnRule::Plain,
                ColumnFooter footer = ColumnFooter::None, bool visible = true)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), width, rule, footer, visible, {}};
}

QueryColumn hidden(const char* field, const char* caption) { return col(field, caption, 60, ColumnRule::Plain, ColumnFooter::None, false); }

// A sale's date carries its time when sales are stamped with it: room for "2024-03-05 23:59:30".
constexpr int kStampWidth = 135;

}  // namespace

docframe::QueryTabSpec salesQueryTabSpec()
{
    docframe::QueryTabSpec s;
    s.partnerLabel = QStringLiteral("客户名称：");
    s.partnerFieldName = QStringLiteral("tKhName1");
    s.partnerTexts = {QStringLiteral("全部客户"), QStringLiteral("当前客户"), QStringLiteral("查询全部客户"),
                      QStringLiteral("查询当前列表中的客户"), QStringLiteral("客户名称")};
    s.documentPrefix = QStringLiteral("XS");
    s.rightColumn = QStringLiteral("xsgl");
    s.cancelRight = 12;

    docframe::QueryViewSpec& d = s.views[0];
    d.radioCaption = QStringLiteral("单据表");
    d.gridName = QStringLiteral("cxGrid11");
    d.detailGridName = QStringLiteral("cxGrid12");
    d.columns = {col("kh_name", "客户名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                 col("rq", "日期", kStampWidth),
                 col("djh", "单据号", 120),
                 col("yfje", "应收金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("sfje", "实收金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("yhje", "优惠金额", 80, ColumnRule::Money, ColumnFooter::Sum),
                 col("wfje", "欠款金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 col("gl_djh2", "原始单号", 100, ColumnRule::Number2),
                 col("a_name", "操作员", 70),
                 col("dnote", "备注", 140),
                 col("ls_checker", "审核人", 70),
                 col("ls_chkrq", "审核日期", 90),
                 hidden("kh_sn", "客户编号"),
                 hidden("ck_sn", "ck_sn"),
                 hidden("fktype", "付款类型"),
                 hidden("u_sn", "u_sn"),
                 hidden("dsort", "dsort")};
    d.detailCaption = QStringLiteral("单据的详细信息：");
    d.detailLabelFields = {QStringLiteral("djh"), QStringLiteral("kh_name")};
    d.detailColumns = {col("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Count),
                       col("g_name", "商品名称", 170),
                       col("t_lh", "产品料号", 80, ColumnRule::PartNo),
                       col("t_khdh", "客户订单号", 90, ColumnRule::PartNo),
                       col("dw_name", "单位", 50),
                       col("gl_cbj", "成本价", 80, ColumnRule::Cost),
                       col("gl_dj", "单价", 80, ColumnRule::Money),
                       col("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       col("gl_zcb", "总成本", 100, ColumnRule::Cost, ColumnFooter::Sum),
                       col("zje", "总金额", 100, ColumnRule::Money, ColumnFooter::Sum),
                       col("gg_name", "商品规格", 90),
                       col("color_name", "颜色", 60, ColumnRule::Colour),
                       col("hj_name", "货架", 70, ColumnRule::Shelf),
                       col("t_ph", "备注", 100, ColumnRule::Note),
                       col("a_name", "操作员", 70)};
    d.documentField = QStringLiteral("djh");
    d.reportTemplate = QStringLiteral("spxsdjb.fr3");
    d.reportDataset = QStringLiteral("spxsdjb");
    d.titleVariable = QStringLiteral("bTitle");
    d.titleValue = QStringLiteral("销售单据");
    d.titleAnyPartner = QStringLiteral("所有客户");
    d.printNeedsRows = true;
    d.printsGridFilter = true;

    docframe::QueryViewSpec& g = s.views[1];
    g.radioCaption = QStringLiteral("汇总表");
    g.gridName = QStringLiteral("cxGrid33");
    g.detailGridName = QStringLiteral("cxGrid34");
    g.columns = {col("g_sn", "商品编号", 100, ColumnRule::Plain, ColumnFooter::Count),
                 col("g_name", "商品名称", 180),
                 col("dw_name", "单位", 50),
                 col("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("zje", "总金额", 100, ColumnRule::Money, ColumnFooter::Sum),
                 col("g_kc", "库存数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("gg_name", "规格型号", 90),
                 col("color_name", "颜色", 60, ColumnRule::Colour),
                 col("g_bz", "备注", 120),
                 hidden("g_sccs", "生产厂商")};
    g.detailCaption = QStringLiteral("单据详细信息：");
    g.detailLabelFields = {QStringLiteral("g_name")};
    g.detailColumns = {col("ghs_name", "客户名称", 160, ColumnRule::Plain, ColumnFooter::Count),
                       col("gl_djh", "单据号", 120),
                       col("gl_kdrq", "开单日期", kStampWidth),
                       col("gl_dj", "单价", 80, ColumnRule::Money),
                       col("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                       col("gl_zje", "总金额", 100, ColumnRule::Money, ColumnFooter::Sum),
                       col("dw_name", "单位", 50),
                       col("gg_name", "规格型号", 90),
                       col("color_name", "颜色", 60, ColumnRule::Colour),
                       col("gl_checker", "审核人", 70),
                       col("gl_chkrq", "审核日期", 90),
                       col("t_ph", "备注", 100, ColumnRule::Note)};
    g.documentField = QStringLiteral("gl_djh");
    g.documentFromDetail = true;
    g.listOpensDocument = false;
    g.reportTemplate = QStringLiteral("spxshzb.fr3");
    g.reportDataset = QStringLiteral("spxshzb");

    docframe::QueryViewSpec& l = s.views[2];
    l.radioCaption = QStringLiteral("明细表");
    l.gridName = QStringLiteral("cxGrid5");
    l.columns = {col("gl_kdrq", "开单日期", kStampWidth, ColumnRule::Plain, ColumnFooter::Label),
                 col("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Number),
                 col("g_sn", "商品编号", 100),
                 col("g_name", "商品名称", 160),
                 col("t_lh", "产品料号", 80, ColumnRule::PartNo),
                 col("t_khdh", "客户订单号", 90, ColumnRule::PartNo),
                 col("gl_dj", "单价", 80, ColumnRule::Money),
                 col("gl_sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 col("gl_zje", "总金额", 100, ColumnRule::Money, ColumnFooter::Sum),
                 col("lr", "毛利", 100, ColumnRule::Money, ColumnFooter::Sum),
                 col("dw_name", "单位", 50),
                 col("gg_name", "规格型号", 90),
                 col("color_name", "颜色", 60, ColumnRule::Colour),
                 col("gl_djh2", "原始单号", 100, ColumnRule::Number2),
                 col("ghs_name", "客户名称", 140),
                 col("kh_lxr", "联系人", 70),
                 col("kh_tele", "联系电话", 90),
                 col("kh_address", "联系地址", 140),
                 col("gl_checker", "审核人", 70),
                 col("gl_chkrq", "审核日期", 90),
                 col("t_ph", "备注", 100, ColumnRule::Note),
                 hidden("lrl", "毛利率"),
                 hidden("ck_name", "仓库"),
                 hidden("u_name", "经办人")};
    l.documentField = QStringLiteral("gl_djh");
    l.reportTemplate = QStringLiteral("spxsmxb.fr3");
    l.reportDataset = QStringLiteral("spxsmxb");

    s.wholeCommands = {{QStringLiteral("整单退货"), QStringLiteral("整单退货只能在单据表进行！"), &toThDjh, {3, 4, 13}}};
    s.amountsShown = [] { return showSalePrice; };
    s.viewDocument = [](const QString& number) { viewDocument(number, {salesPreview()}); };
    s.cancelAudit = [](const QString& number) { return posting::cancelAuditSales(number); };
    s.printInRow = salesPreview();
    return s;
}

}  // namespace jxc
