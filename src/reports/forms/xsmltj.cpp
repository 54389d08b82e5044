#include "reports/forms/xsmltj.h"

#include "core/datamodule.h"
#include "reports/forms/rktj.h"
#include "reports/grossprofit.h"

namespace jxc::reports {

namespace {

using R = ColumnRole;
using Right = ColumnRight;

QString s(const char16_t* t) { return QString::fromUtf16(t); }

db::Query* mltj() { return &F_DataModule->Q_Mltj; }
db::Query* fhtj() { return &F_DataModule->Q_Fhtj; }

const ReportColumn kUnit{s(u"dw_name"), s(u"单位"), 44, R::Plain};
const ReportColumn kSize{s(u"gg_name"), s(u"规格型号"), 90, R::Plain};
const ReportColumn kColour{s(u"color_name"), s(u"颜色"), 60, R::Colour};

void customerWindow(ReportWindowSpec& w)
{
    w.counterpartyLabel = s(u"客户/部门：");
    w.query.withClass = true;
    w.query.defaultOrder = s(u"a.id desc");
    w.listTemplate = w.listDataset + s(u".fr3");
    w.summary->listTemplate = w.summary->listDataset + s(u".fr3");
    // "打印" needs both rights; the columns name their own.
    w.needsCostRight = true;
    w.needsSaleRight = true;
    w.closeDataOnClose = true;
    w.exportXlsOnly = true;
    w.previews = {salesPreview(), customerReturnPreview()};
}

}  // namespace

ReportWindowSpec xsmltjSpec()
{
    ReportWindowSpec w;
    w.className = s(u"TF_Xsmltj");
    w.caption = s(u"销售毛利统计表");
    w.side = CounterpartySide::CustomersOnly;
    w.keyLabel = s(u"商品或客户地址：");
    w.columns = {
        {s(u"id"), {}, 40, R::Hidden},
        {s(u"gl_flag"), {}, 40, R::Hidden},
        {s(u"gl_djh"), s(u"单据号"), 125, R::DocumentNumber},
        {s(u"ghs_name"), s(u"客户名称"), 110, R::Plain},
        {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
        {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
        {s(u"gc_name"), s(u"商品类别"), 90, R::Plain},
        {s(u"gl_sl"), s(u"数量"), 70, R::Quantity},
        {s(u"gl_cbj"), s(u"成本价"), 80, R::Price, Right::Cost},
        {s(u"gl_zcb"), s(u"成本额"), 90, R::Amount, Right::Cost},
        {s(u"gl_dj"), s(u"销售价"), 80, R::Price, Right::Sale},
        {s(u"gl_zje"), s(u"销售额"), 90, R::Amount, Right::Sale},
        {s(u"gl_lr"), s(u"毛利"), 90, R::Amount, Right::Both},
        {s(u"lrl"), s(u"利润率"), 60, R::Plain},
        {s(u"gl_kdrq"), s(u"销售日期"), 140, R::Date},
        kUnit,
        kSize,
        kColour,
        {s(u"ck_name"), s(u"客户地址"), 120, R::Plain},
        {s(u"t_ph"), s(u"备注"), 80, R::LineNote},
    };
    w.query.partnerFlags = {s(u"xs"), s(u"xt")};
    w.query.keyColumns = {s(u"g_sn"), s(u"g_name"), s(u"g_jm"), s(u"ck_name")};
    w.query.classFilter = ClassFilter::Prefix;
    QStringList cols = ledgerColumnsOf(w.columns);
    cols.removeAll(s(u"lrl"));
    w.query.columns = cols;
    w.query.extraSelect = profitRateExpression(s(u"a.gl_lr"), s(u"a.gl_zje")) + s(u" as lrl");
    w.dataFilter = {{s(u"所有单据(&X)"), {}}, {s(u"销售出库单(&Y)"), s(u"xs")}, {s(u"顾客退货单(&Z)"), s(u"xt")}};
    w.listDataset = s(u"xsmldjb");
    SummaryViewSpec sum;
    sum.columns = {
        {s(u"kh_name"), s(u"客户名称"), 120, R::CountedName},
        {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
        {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
        {s(u"gc_name"), s(u"商品类别"), 90, R::Plain},
        kUnit,
        kSize,
        kColour,
        {s(u"glzcb"), s(u"销售成本"), 90, R::Amount},
        {s(u"zsl"), s(u"销售数量"), 80, R::Quantity},
        {s(u"zje"), s(u"销售额"), 90, R::Amount},
        {s(u"zlr"), s(u"毛利"), 90, R::Amount},
        {s(u"lrl"), s(u"利润率"), 60, R::Plain},
        {s(u"kh_address"), s(u"客户地址"), 120, R::Plain},
    };
    sum.dataset = &mltj;
    sum.sql = &grossProfitSummarySql;
    sum.listDataset = s(u"xsmlhzb");
    w.summary = sum;
    customerWindow(w);
    w.classOnlyWhileNamed = true;
    w.classTreeMarks = true;
    return w;
}

ReportWindowSpec fhcbSpec()
{
    ReportWindowSpec w;
    w.className = s(u"TF_Fhcb");
    w.caption = s(u"发货成本统计");
    w.side = CounterpartySide::CustomersAndDepartments;
    w.keyLabel = s(u"商品名称或编码：");
    w.columns = {
        {s(u"id"), {}, 40, R::Hidden},
        {s(u"gl_flag"), {}, 40, R::Hidden},
        {s(u"gl_djh"), s(u"单据号"), 125, R::DocumentNumber},
        {s(u"gl_kdrq"), s(u"出库日期"), 140, R::Date},
        {s(u"ghs_name"), s(u"相关单位"), 110, R::Plain},
        {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
        {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
        {s(u"gc_name"), s(u"类别名称"), 90, R::Plain},
        {s(u"gl_dj"), s(u"单价"), 80, R::Price, Right::Sale},
        {s(u"gl_cbj"), s(u"成本价"), 80, R::Price, Right::Both},
        {s(u"gl_sl"), s(u"数量"), 70, R::Quantity},
        {s(u"gl_zje"), s(u"总金额"), 90, R::Amount, Right::Sale},
        {s(u"gl_zcb"), s(u"总成本"), 90, R::Amount, Right::Both},
        kUnit,
        kSize,
        kColour,
        {s(u"t_ph"), s(u"备注"), 80, R::LineNote},
    };
    w.query.partnerFlags = {s(u"xs"), s(u"xt")};
    w.query.deptFlags = {s(u"ly"), s(u"lt")};
    w.query.keyColumns = {s(u"g_sn"), s(u"g_name"), s(u"g_jm")};
    w.query.classFilter = ClassFilter::Equal;
    w.query.columns = ledgerColumnsOf(w.columns);
    w.dataFilter = {{s(u"所有单据(&V)"), {}},
                    {s(u"销售出库单(&W)"), s(u"xs")},
                    {s(u"顾客退货单(&X)"), s(u"xt")},
                    {s(u"部门领用单(&Y)"), s(u"ly")},
                    {s(u"部门退回单(&Z)"), s(u"lt")}};
    w.listDataset = s(u"fhcbdjb");
    SummaryViewSpec sum;
    sum.columns = {
        {s(u"ghs_name"), s(u"相关单位"), 120, R::CountedName},
        {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
        {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
        {s(u"gc_name"), s(u"类别名称"), 90, R::Plain},
        kUnit,
        kSize,
        kColour,
        {s(u"zsl"), s(u"数量"), 80, R::Quantity},
        {s(u"zje"), s(u"成本"), 90, R::Amount},
    };
    sum.dataset = &fhtj;
    sum.sql = &shipmentCostSummarySql;
    sum.listDataset = s(u"fhcbhzb");
    w.summary = sum;
    customerWindow(w);
    w.side = CounterpartySide::CustomersAndDepartments;
    w.previews << previewRow(s(u"LY"), s(u"bmlyd.fr3"), s(u"LY"), s(u"bmly"))
               << previewRow(s(u"LT"), s(u"bmthd.fr3"), s(u"LY"), s(u"bmly"));
    // The line print is titled with the window's caption.
    w.titleVariable = true;
    w.classPickOnClick = true;
    return w;
}

}  // namespace jxc::reports
