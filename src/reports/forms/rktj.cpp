#include "reports/forms/rktj.h"

namespace jxc::reports {

namespace {

using R = ColumnRole;

QString s(const char16_t* t) { return QString::fromUtf16(t); }

// The statistics grid: number, date, counterparty, goods, price, quantity, amount, unit, size,
// colour, line note and, where the window shows it, the document note.
QList<ReportColumn> statisticsColumns(const QString& dateCaption, bool documentNote)
{
    QList<ReportColumn> c{
        {s(u"id"), {}, 40, R::Hidden},
        {s(u"gl_flag"), {}, 40, R::Hidden},
        {s(u"gl_djh"), s(u"单据号"), 125, R::DocumentNumber},
        {s(u"gl_kdrq"), dateCaption, 140, R::Date},
        {s(u"ghs_name"), s(u"相关单位"), 110, R::Plain},
        {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
        {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
        {s(u"gl_dj"), s(u"单价"), 80, R::Price},
        {s(u"gl_sl"), s(u"数量"), 70, R::Quantity},
        {s(u"gl_zje"), s(u"总金额"), 90, R::Amount},
        {s(u"dw_name"), s(u"单位"), 44, R::Plain},
        {s(u"gg_name"), s(u"规格型号"), 90, R::Plain},
        {s(u"color_name"), s(u"颜色"), 60, R::Colour},
        {s(u"t_ph"), s(u"备注"), 80, R::LineNote},
    };
    if (documentNote) c << ReportColumn{s(u"gl_note"), s(u"单据备注"), 120, R::Plain};
    return c;
}

const QStringList kWideKey{s(u"g_sn"), s(u"g_name"), s(u"gg_name"), s(u"g_jm"), s(u"gl_note"), s(u"t_ph")};
const QStringList kGoodsKey{s(u"g_sn"), s(u"g_name"), s(u"g_jm")};

void setSide(ReportWindowSpec& w, bool customers)
{
    w.side = customers ? CounterpartySide::CustomersAndDepartments : CounterpartySide::SuppliersAndDepartments;
    w.counterpartyLabel = customers ? s(u"客户/部门：") : s(u"供货商/部门：");
}

ReportWindowSpec statistics(const QString& cls, const QString& caption, const QString& dateCaption, bool customers,
                            const QString& partnerFlag, const QString& deptFlag, const QStringList& filterCaptions,
                            bool wideKey, const QString& listName)
{
    ReportWindowSpec w;
    w.className = cls;
    w.caption = caption;
    setSide(w, customers);
    w.keyLabel = wideKey ? s(u"商品及相关信息：") : s(u"商品名称或编码：");
    w.columns = statisticsColumns(dateCaption, wideKey);
    w.query.partnerFlags = {partnerFlag};
    w.query.deptFlags = {deptFlag};
    w.query.keyColumns = wideKey ? kWideKey : kGoodsKey;
    w.query.columns = ledgerColumnsOf(w.columns);
    w.query.defaultOrder = s(u"a.id desc");
    w.dataFilter = {{s(u"所有单据(&X)"), {}}, {filterCaptions[0], partnerFlag}, {filterCaptions[1], deptFlag}};
    w.listTemplate = listName + s(u".fr3");
    w.listDataset = listName;
    w.needsCostRight = true;
    w.needsSaleRight = customers;
    return w;
}

ReportWindowSpec statement(const QString& cls, const QString& caption, const QString& dateCaption, bool customers,
                           const QStringList& partnerFlags, const QStringList& deptFlags,
                           const QList<DataFilterItem>& filter, const QString& listName)
{
    ReportWindowSpec w;
    w.className = cls;
    w.caption = caption;
    setSide(w, customers);
    w.keyLabel = s(u"商品名称或编码：");
    const ReportColumn cls_{s(u"gc_name"), customers ? s(u"类别名称") : s(u"商品类别"), 90, R::Plain};
    const ReportColumn unit{s(u"dw_name"), s(u"单位"), 44, R::Plain};
    const ReportColumn size{s(u"gg_name"), s(u"规格型号"), 90, R::Plain};
    const ReportColumn price{s(u"gl_dj"), s(u"单价"), 80, R::Price};
    const ReportColumn qty{s(u"gl_sl"), s(u"数量"), 70, R::Quantity};
    const ReportColumn amount{s(u"gl_zje"), s(u"总金额"), 90, R::Amount};
    w.columns = {
        {s(u"id"), {}, 40, R::Hidden},
        {s(u"gl_flag"), {}, 40, R::Hidden},
        {s(u"gl_djh"), s(u"单据号"), 125, R::DocumentNumber},
        {s(u"gl_kdrq"), dateCaption, 140, R::Date},
        {s(u"ghs_name"), s(u"相关单位"), 110, R::Plain},
        {s(u"g_sn"), s(u"商品编号"), 90, R::Plain},
        {s(u"g_name"), s(u"商品名称"), 120, R::Plain},
        cls_,
    };
    // The shipping statement shows the figures before the unit, the receiving one after the size.
    if (customers)
        w.columns << price << qty << amount << unit << size;
    else
        w.columns << unit << size << price << qty << amount;
    w.columns << ReportColumn{s(u"color_name"), s(u"颜色"), 60, R::Colour} << ReportColumn{s(u"t_ph"), s(u"备注"), 80, R::LineNote};
    w.query.partnerFlags = partnerFlags;
    w.query.deptFlags = deptFlags;
    w.query.keyColumns = kGoodsKey;
    w.query.classFilter = ClassFilter::Equal;
    w.query.withClass = true;
    w.query.columns = ledgerColumnsOf(w.columns);
    w.query.defaultOrder = s(u"a.gl_kdrq desc,a.gl_djh desc,a.id");
    w.dataFilter = filter;
    w.listTemplate = listName + s(u".fr3");
    w.listDataset = listName;
    w.needsCostRight = true;
    w.needsSaleRight = customers;
    w.closeDataOnClose = true;
    return w;
}

}  // namespace

QStringList ledgerColumnsOf(const QList<ReportColumn>& columns)
{
    QStringList out;
    for (const ReportColumn& c : columns)
        if (c.field != u"gc_name") out << c.field;
    return out;
}

ReportWindowSpec rktjSpec()
{
    ReportWindowSpec w = statistics(s(u"TF_Rktj"), s(u"入库统计表"), s(u"入库日期"), false, s(u"cj"), s(u"sc"),
                                    {s(u"采购入库单(&Y)"), s(u"生产入库单(&Z)")}, true, s(u"rktjb"));
    w.previews = {purchaseReceiptPreview(), previewRow(s(u"SC"), s(u"scrkd.fr3"), s(u"SC"), s(u"scrk"))};
    return w;
}

ReportWindowSpec cktjSpec()
{
    ReportWindowSpec w = statistics(s(u"TF_Cktj"), s(u"出库统计表"), s(u"出库日期"), true, s(u"xs"), s(u"ly"),
                                    {s(u"销售出库单(&Y)"), s(u"部门领用单(&Z)")}, true, s(u"cktjb"));
    w.previews = {salesPreview(), previewRow(s(u"LY"), s(u"bmlyd.fr3"), s(u"LY"), s(u"bmly"))};
    return w;
}

ReportWindowSpec rkthtjSpec()
{
    ReportWindowSpec w = statistics(s(u"TF_Rkthtj"), s(u"退货统计表"), s(u"退货日期"), false, s(u"ct"), s(u"st"),
                                    {s(u"采购退单(&Y)"), s(u"次品返工单(&Z)")}, false, s(u"thtjb"));
    // Rework returns share the production receipts' line table and print data.
    w.previews = {purchaseReturnPreview(), previewRow(s(u"ST"), s(u"sctkd.fr3"), s(u"SC"), s(u"scrk"))};
    return w;
}

ReportWindowSpec cktktjSpec()
{
    ReportWindowSpec w = statistics(s(u"TF_Cktktj"), s(u"退库统计表"), s(u"退库日期"), true, s(u"xt"), s(u"lt"),
                                    {s(u"顾客退货单(&Y)"), s(u"部门退回单(&Z)")}, false, s(u"tktjb"));
    // Department returns share the requisitions' line table and print data.
    w.previews = {customerReturnPreview(), previewRow(s(u"LT"), s(u"bmthd.fr3"), s(u"LY"), s(u"bmly"))};
    return w;
}

ReportWindowSpec shdzdSpec()
{
    ReportWindowSpec w = statement(s(u"TF_Shdzd"), s(u"收货对帐单"), s(u"开单日期"), false, {s(u"cj"), s(u"ct")},
                                   {s(u"sc"), s(u"st")},
                                   {{s(u"所有单据(&V)"), {}},
                                    {s(u"采购入库单(&W)"), s(u"cj")},
                                    {s(u"采购退货单(&X)"), s(u"ct")},
                                    {s(u"生产入库单(&Y)"), s(u"sc")},
                                    {s(u"次品返工单(&Z)"), s(u"st")}},
                                   s(u"shdzd"));
    w.previews = {purchaseReceiptPreview(), previewRow(s(u"SC"), s(u"scrkd.fr3"), s(u"SC"), s(u"scrk")),
                  purchaseReturnPreview(), previewRow(s(u"ST"), s(u"sctkd.fr3"), s(u"SC"), s(u"scrk"))};
    return w;
}

ReportWindowSpec fhdzdSpec()
{
    ReportWindowSpec w = statement(s(u"TF_Fhdzd"), s(u"发货对帐单"), s(u"出库日期"), true, {s(u"xs"), s(u"xt")},
                                   {s(u"ly"), s(u"lt")},
                                   {{s(u"所有单据(&V)"), {}},
                                    {s(u"销售出库单(&W)"), s(u"xs")},
                                    {s(u"顾客退货单(&X)"), s(u"xt")},
                                    {s(u"部门领用单(&Y)"), s(u"ly")},
                                    {s(u"部门退回单(&Z)"), s(u"lt")}},
                                   s(u"fhdzd"));
    w.previews = {salesPreview(), previewRow(s(u"LY"), s(u"bmlyd.fr3"), s(u"LY"), s(u"bmly")), customerReturnPreview(),
                  previewRow(s(u"LT"), s(u"bmthd.fr3"), s(u"LY"), s(u"bmly"))};
    w.titleVariable = true;
    w.filterSurvivesQuery = true;
    w.sortRequery = true;
    // The fields a sort orders by; those the goods table shares are taken from the ledger.
    w.query.sortColumns = {s(u"a.gl_djh"), s(u"a.gl_kdrq"), s(u"a.ghs_name"), s(u"a.g_sn"), s(u"a.g_name"),
                           s(u"c.gc_name"), s(u"a.gl_dj"), s(u"a.gl_sl"), s(u"a.gl_zje"), s(u"a.dw_name"),
                           s(u"a.gg_name"), s(u"a.color_name"), s(u"a.t_ph")};
    return w;
}

}  // namespace jxc::reports
