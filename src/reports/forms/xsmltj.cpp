/*
 * Builds the specs of two report windows over goods that go out, one showing profit and one
 * showing cost. Each spec function passes its differences to profitWindow(), which fills in a line
 * view and a summary view, and then sets the few fields its own window needs. The line view is
 * described by data (flags, key columns, class filter), while the summary has a function that
 * writes its whole statement, so the selection rules stand in two places and have to change
 * together.
 */
#include "reports/forms/xsmltj.h"

#include "core/datamodule.h"
#include "reports/forms/rktj.h"
#include "reports/grossprofit.h"
#include "platform/format/u16.h"

namespace jxc::reports {

namespace {

using R = ColumnRole;
using Right = ColumnRight;

// Functions rather than stored pointers, so F_DataModule is read when the data set is asked for,
// not while the spec is built.
db::Query* mltj() { return &F_DataModule->Q_Mltj; }
db::Query* fhtj() { return &F_DataModule->Q_Fhtj; }

const ReportColumn kUnit{s(u"dw_name"), s(u"单位"), 44, R::Plain};
const ReportColumn kSize{s(u"gg_name"), s(u"规格型号"), 90, R::Plain};
const ReportColumn kColour{s(u"color_name"), s(u"颜色"), 60, R::Colour};

// What sets the two customer-side windows apart; everything else they share.
struct ProfitWindowRow {
    // Rows are filled by position: neighbours of one type, such as className and caption or
    // deptFlags and keyColumns, can be swapped without the compiler noticing.
    QString className;
    QString caption;
    CounterpartySide side;
    QString keyLabel;
    QList<ReportColumn> lineColumns;  // after the hidden id and kind and the number
    QStringList deptFlags;
    QStringList keyColumns;
    ClassFilter classFilter;
    QList<DataFilterItem> dataFilter;
    QString lineList;  // the line view's template and dataset name
    QList<ReportColumn> summaryColumns;  // around the unit, size and colour
    int summaryFactsAt;                  // where the unit, size and colour stand among them
    db::Query* (*summaryDataset)();
    // Receives the query bar's input but not the line view's query, so the function repeats the
    // movement kinds, key columns and class rule; they must match deptFlags, keyColumns and
    // classFilter for both views to agree.
    LedgerReportSql (*summarySql)(const LedgerReportInput&);
    QString summaryList;
    QList<DocumentPreview> previews;  // besides the sale's and the customer return's
};

ReportWindowSpec profitWindow(const ProfitWindowRow& r)
{
    ReportWindowSpec w;
    w.className = r.className;
    w.caption = r.caption;
    w.side = r.side;
    w.counterpartyLabel = s(u"客户/部门：");
    w.keyLabel = r.keyLabel;
    w.columns = documentColumns() + r.lineColumns;
    w.query.partnerFlags = {s(u"xs"), s(u"xt")};
    w.query.deptFlags = r.deptFlags;
    w.query.keyColumns = r.keyColumns;
    w.query.classFilter = r.classFilter;
    w.query.withClass = true;
    // ledgerReportSql() compares the finished order text with this exact spelling before it
    // considers bounding the rows by id; another spelling would lose that path.
    w.query.defaultOrder = s(u"a.id desc");
    // Derived from w.columns, so it must follow their assignment; gc_name is not among these
    // because the withClass join supplies it.
    w.query.columns = ledgerColumnsOf(w.columns);
    w.dataFilter = r.dataFilter;
    setListPrint(w.listTemplate, w.listDataset, r.lineList);
    SummaryViewSpec sum;
    sum.columns = r.summaryColumns;
    // Each insert at the same index pushes the earlier ones right, so the list runs backwards to
    // read unit, size, colour. With summaryFactsAt 4 they land at 4, 5 and 6, just after the class
    // name at 3.
    for (const ReportColumn& c : {kColour, kSize, kUnit}) sum.columns.insert(r.summaryFactsAt, c);
    sum.dataset = r.summaryDataset;
    sum.sql = r.summarySql;
    setListPrint(sum.listTemplate, sum.listDataset, r.summaryList);
    w.summary = sum;
    // "打印" needs both rights; the columns name their own.
    w.needsCostRight = true;
    w.needsSaleRight = true;
    w.closeDataOnClose = true;
    w.exportXlsOnly = true;
    w.previews = QList<DocumentPreview>{salesPreview(), customerReturnPreview()} + r.previews;
    return w;
}

}  // namespace

// With no department flags, only the xs and xt kinds set in profitWindow() are listed. The data
// filter takes shippingKinds() by index, so it relies on the sale and the customer return standing
// first there.
ReportWindowSpec xsmltjSpec()
{
    ReportWindowSpec w = profitWindow({
        s(u"TF_Xsmltj"),
        s(u"销售毛利统计表"),
        CounterpartySide::CustomersOnly,
        s(u"商品或客户地址："),
        {{s(u"ghs_name"), s(u"客户名称"), 110, R::Plain},
         {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
         {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
         {s(u"gc_name"), s(u"商品类别"), 90, R::Plain},
         {s(u"gl_sl"), s(u"数量"), 70, R::Quantity},
         {s(u"gl_cbj"), s(u"成本价"), 80, R::Price, Right::Cost},
         {s(u"gl_zcb"), s(u"成本额"), 90, R::Amount, Right::Cost},
         {s(u"gl_dj"), s(u"销售价"), 80, R::Price, Right::Sale},
         {s(u"gl_zje"), s(u"销售额"), 90, R::Amount, Right::Sale},
         {s(u"gl_lr"), s(u"毛利"), 90, R::Amount, Right::Both},
         {s(u"lrl"), s(u"利润率"), 60, R::Rate},
         {s(u"gl_kdrq"), s(u"销售日期"), 140, R::Date},
         kUnit,
         kSize,
         kColour,
         {s(u"ck_name"), s(u"客户地址"), 120, R::Plain},
         {s(u"t_ph"), s(u"备注"), 80, R::LineNote}},
        {},
        {s(u"g_sn"), s(u"g_name"), s(u"g_jm"), s(u"ck_name")},
        ClassFilter::Prefix,
        dataFilterOf({shippingKinds()[0], shippingKinds()[1]}),
        s(u"xsmldjb"),
        {{s(u"kh_name"), s(u"客户名称"), 120, R::CountedName},
         {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
         {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
         {s(u"gc_name"), s(u"商品类别"), 90, R::Plain},
         {s(u"glzcb"), s(u"销售成本"), 90, R::Amount},
         {s(u"zsl"), s(u"销售数量"), 80, R::Quantity},
         {s(u"zje"), s(u"销售额"), 90, R::Amount},
         {s(u"zlr"), s(u"毛利"), 90, R::Amount},
         {s(u"lrl"), s(u"利润率"), 60, R::Rate},
         {s(u"kh_address"), s(u"客户地址"), 120, R::Plain}},
        4,
        &mltj,
        &grossProfitSummarySql,
        s(u"xsmlhzb"),
        {},
    });
    // The count stands beside "记录数：" under the number too: the date column that also carries it
    // lies past the right edge of a 1024-wide screen.
    for (ReportColumn& c : w.columns)
        if (c.field == s(u"gl_djh")) c.role = R::CountedName;
    // The rate is computed beside the ledger's columns.
    w.query.columns.removeAll(s(u"lrl"));
    // The alias has to equal the rate column's field, lrl, for the grid to find it. A line with
    // profit 30 on an amount of 120 shows 25.
    w.query.extraSelect = profitRateExpression(s(u"a.gl_lr"), s(u"a.gl_zje")) + s(u" as lrl");
    w.classOnlyWhileNamed = true;
    w.classTreeMarks = true;
    return w;
}

// Adds the department kinds ly and lt, hence the full shippingKinds() and two more previews. The
// summary's zje is the cost, since shipmentCostSummarySql() sums gl_zcb under that name, whereas
// gl_zje in the line view is the amount.
ReportWindowSpec fhcbSpec()
{
    ReportWindowSpec w = profitWindow({
        s(u"TF_Fhcb"),
        s(u"发货成本统计"),
        CounterpartySide::CustomersAndDepartments,
        s(u"商品名称或编码："),
        {{s(u"gl_kdrq"), s(u"出库日期"), 140, R::Date},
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
         {s(u"t_ph"), s(u"备注"), 80, R::LineNote}},
        {s(u"ly"), s(u"lt")},
        {s(u"g_sn"), s(u"g_name"), s(u"g_jm")},
        ClassFilter::Equal,
        dataFilterOf(shippingKinds()),
        s(u"fhcbdjb"),
        {{s(u"ghs_name"), s(u"相关单位"), 120, R::CountedName},
         {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
         {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
         {s(u"gc_name"), s(u"类别名称"), 90, R::Plain},
         {s(u"zsl"), s(u"数量"), 80, R::Quantity},
         {s(u"zje"), s(u"成本"), 90, R::Amount}},
        4,
        &fhtj,
        &shipmentCostSummarySql,
        s(u"fhcbhzb"),
        {requisitionPreview(), departmentReturnPreview()},
    });
    // The line print is titled with the window's caption.
    w.titleVariable = true;
    w.classPickOnClick = true;
    return w;
}

}  // namespace jxc::reports
