/*
 * Builds the settings rows of six ledger windows: four statistics and two statements. Both
 * families start from ledgerWindow, which sets side, labels, rights and list print, and then add
 * columns, query and data filter. The grid's column list is made first and the query's field list
 * is derived from it. Movement kinds are passed as lists read by position, so their order decides
 * which kinds belong to partners and which to departments.
 */
#include "reports/forms/rktj.h"
#include "platform/format/u16.h"

namespace jxc::reports {

namespace {

using R = ColumnRole;

// The statistics grid: number, date, counterparty, goods, price, quantity, amount, unit, size,
// colour, line note and, where the window shows it, the document note.
QList<ReportColumn> statisticsColumns(const QString& dateCaption, bool documentNote)
{
    // Starts with the two hidden fields and the document number, which gives 14 columns, or 15
    // with the document note.
    QList<ReportColumn> c = documentColumns();
    c << ReportColumn{s(u"gl_kdrq"), dateCaption, 140, R::Date}
      << ReportColumn{s(u"ghs_name"), s(u"相关单位"), 110, R::Plain}
      << ReportColumn{s(u"g_sn"), s(u"商品编号"), 90, R::Plain}
      << ReportColumn{s(u"g_name"), s(u"商品名称"), 120, R::Plain}
      << ReportColumn{s(u"gl_dj"), s(u"单价"), 80, R::Price}
      << ReportColumn{s(u"gl_sl"), s(u"数量"), 70, R::Quantity}
      << ReportColumn{s(u"gl_zje"), s(u"总金额"), 90, R::Amount}
      << ReportColumn{s(u"dw_name"), s(u"单位"), 44, R::Plain}
      << ReportColumn{s(u"gg_name"), s(u"规格型号"), 90, R::Plain}
      << ReportColumn{s(u"color_name"), s(u"颜色"), 60, R::Colour}
      << ReportColumn{s(u"t_ph"), s(u"备注"), 80, R::LineNote};
    if (documentNote) c << ReportColumn{s(u"gl_note"), s(u"单据备注"), 120, R::Plain};
    return c;
}

// The wide key also searches size, document note and line note. The windows using it are the ones
// that show the document note column, so a match there is visible in the grid.
const QStringList kWideKey{s(u"g_sn"), s(u"g_name"), s(u"gg_name"), s(u"g_jm"), s(u"gl_note"), s(u"t_ph")};
const QStringList kGoodsKey{s(u"g_sn"), s(u"g_name"), s(u"g_jm")};

// The receiving side's four kinds, the shipping side's four, as the data filter names them.
const QList<DataFilterItem> kReceivingKinds{{s(u"采购入库单"), s(u"cj")}, {s(u"采购退货单"), s(u"ct")},
                                            {s(u"生产入库单"), s(u"sc")}, {s(u"次品返工单"), s(u"st")}};

// A window over the ledger's movements of `customers`' side: its class, caption, counterparty
// box and goods key, and the list print named `listName`; prices need the cost right, and on the
// customers' side the sale right too.
ReportWindowSpec ledgerWindow(const QString& cls, const QString& caption, bool customers, const QString& keyLabel,
                              const QString& listName)
{
    ReportWindowSpec w;
    w.className = cls;
    w.caption = caption;
    w.side = customers ? CounterpartySide::CustomersAndDepartments : CounterpartySide::SuppliersAndDepartments;
    w.counterpartyLabel = customers ? s(u"客户/部门：") : s(u"供货商/部门：");
    w.keyLabel = keyLabel;
    // For example, "rktjb" gives the template "rktjb.fr3" and the data set "rktjb".
    setListPrint(w.listTemplate, w.listDataset, listName);
    w.needsCostRight = true;
    w.needsSaleRight = customers;
    return w;
}

ReportWindowSpec statistics(const QString& cls, const QString& caption, const QString& dateCaption, bool customers,
                            const QList<DataFilterItem>& kinds, bool wideKey, const QString& listName,
                            const QList<DocumentPreview>& previews)
{
    // wideKey settles three things together: the label of the key box, the document note column
    // and the fields the key searches.
    ReportWindowSpec w = ledgerWindow(cls, caption, customers, wideKey ? s(u"商品及相关信息：") : s(u"商品名称或编码："),
                                      listName);
    w.columns = statisticsColumns(dateCaption, wideKey);
    // Needs at least two kinds, the partners' first and the departments' second. For the receiving
    // statistics that is "cj" for suppliers and "sc" for departments; swapped, each side would be
    // queried for the other's movements.
    w.query.partnerFlags = {kinds[0].flag};
    w.query.deptFlags = {kinds[1].flag};
    w.query.keyColumns = wideKey ? kWideKey : kGoodsKey;
    // Derived from the columns, so it must come after they are set; a column added later would be
    // missing from the query.
    w.query.columns = ledgerColumnsOf(w.columns);
    w.query.defaultOrder = s(u"a.id desc");
    w.dataFilter = dataFilterOf(kinds);
    w.previews = previews;
    return w;
}

// A statement lists both sides' kinds of its counterparties, the partners' first.
ReportWindowSpec statement(const QString& cls, const QString& caption, const QString& dateCaption, bool customers,
                           const QList<DataFilterItem>& kinds, const QString& listName)
{
    // Previews stay empty here, so each caller sets its own.
    ReportWindowSpec w = ledgerWindow(cls, caption, customers, s(u"商品名称或编码："), listName);
    const ReportColumn cls_{s(u"gc_name"), customers ? s(u"类别名称") : s(u"商品类别"), 90, R::Plain};
    const ReportColumn unit{s(u"dw_name"), s(u"单位"), 44, R::Plain};
    const ReportColumn size{s(u"gg_name"), s(u"规格型号"), 90, R::Plain};
    const ReportColumn price{s(u"gl_dj"), s(u"单价"), 80, R::Price};
    const ReportColumn qty{s(u"gl_sl"), s(u"数量"), 70, R::Quantity};
    const ReportColumn amount{s(u"gl_zje"), s(u"总金额"), 90, R::Amount};
    w.columns = documentColumns();
    w.columns << ReportColumn{s(u"gl_kdrq"), dateCaption, 140, R::Date}
              << ReportColumn{s(u"ghs_name"), s(u"相关单位"), 110, R::Plain}
              << ReportColumn{s(u"g_sn"), s(u"商品编号"), 90, R::Plain}
              << ReportColumn{s(u"g_name"), s(u"商品名称"), 120, R::Plain} << cls_;
    // The shipping statement shows the figures before the unit, the receiving one after the size.
    if (customers)
        w.columns << price << qty << amount << unit << size;
    else
        w.columns << unit << size << price << qty << amount;
    w.columns << ReportColumn{s(u"color_name"), s(u"颜色"), 60, R::Colour} << ReportColumn{s(u"t_ph"), s(u"备注"), 80, R::LineNote};
    // Needs four kinds, two for partners and then two for departments: "cj", "ct" and "sc", "st"
    // when receiving, "xs", "xt" and "ly", "lt" when shipping.
    w.query.partnerFlags = {kinds[0].flag, kinds[1].flag};
    w.query.deptFlags = {kinds[2].flag, kinds[3].flag};
    w.query.keyColumns = kGoodsKey;
    w.query.classFilter = ClassFilter::Equal;
    // Goes with the gc_name column, which ledgerColumnsOf leaves out of the ledger fields.
    w.query.withClass = true;
    w.query.columns = ledgerColumnsOf(w.columns);
    // Newest date first, then the higher document number, while the lines inside one document keep
    // ascending id order.
    w.query.defaultOrder = s(u"a.gl_kdrq desc,a.gl_djh desc,a.id");
    w.dataFilter = dataFilterOf(kinds);
    w.closeDataOnClose = true;
    return w;
}

}  // namespace

// Keeps the grid's order and ignores roles, so the hidden id and gl_flag are queried too. gc_name
// is dropped because it does not belong to the ledger: a statement's 15 columns become 14 fields.
QStringList ledgerColumnsOf(const QList<ReportColumn>& columns)
{
    QStringList out;
    for (const ReportColumn& c : columns)
        if (c.field != u"gc_name") out << c.field;
    return out;
}

QList<ReportColumn> documentColumns()
{
    return {{s(u"id"), {}, 40, R::Hidden}, {s(u"gl_flag"), {}, 40, R::Hidden}, {s(u"gl_djh"), s(u"单据号"), 125, R::DocumentNumber}};
}

// Letters count back from Z by the number of kinds. Two kinds give X for the "all" item, then Y
// and Z; four give V, then W to Z. More than 25 kinds would run past A.
QList<DataFilterItem> dataFilterOf(const QList<DataFilterItem>& kinds)
{
    // The items are lettered so that the last one is Z.
    const auto letter = [&](qsizetype i) { return QStringLiteral("(&%1)").arg(QChar(char16_t(u'Z' - (kinds.size() - i)))); };
    // The empty flag makes this first item keep every kind.
    QList<DataFilterItem> out{{s(u"所有单据") + letter(0), {}}};
    for (qsizetype i = 0; i < kinds.size(); ++i) out << DataFilterItem{kinds[i].caption + letter(i + 1), kinds[i].flag};
    return out;
}

// Callers pick by index, so the order is fixed: 0 and 1 are the partners' issue and return, 2 and
// 3 the departments'. The list is built on the first call, so its use does not depend on the order
// in which source files are initialised.
const QList<DataFilterItem>& shippingKinds()
{
    static const QList<DataFilterItem> kinds{{s(u"销售出库单"), s(u"xs")}, {s(u"顾客退货单"), s(u"xt")},
                                             {s(u"部门领用单"), s(u"ly")}, {s(u"部门退回单"), s(u"lt")}};
    return kinds;
}

void setListPrint(QString& listTemplate, QString& listDataset, const QString& name)
{
    listTemplate = name + s(u".fr3");
    listDataset = name;
}

// Rework returns share the production receipts' line table and print data, department returns
// the requisitions'.
DocumentPreview productionPreview() { return previewRow(s(u"SC"), s(u"scrkd.fr3"), s(u"SC"), s(u"scrk")); }
DocumentPreview reworkPreview() { return previewRow(s(u"ST"), s(u"sctkd.fr3"), s(u"SC"), s(u"scrk")); }
DocumentPreview requisitionPreview() { return previewRow(s(u"LY"), s(u"bmlyd.fr3"), s(u"LY"), s(u"bmly")); }
DocumentPreview departmentReturnPreview() { return previewRow(s(u"LT"), s(u"bmthd.fr3"), s(u"LY"), s(u"bmly")); }

ReportWindowSpec rktjSpec()
{
    // Kinds 0 and 2 are the two receipts, "cj" from suppliers and "sc" from departments. The
    // filter menu then reads all (X), purchase (Y), production (Z).
    return statistics(s(u"TF_Rktj"), s(u"入库统计表"), s(u"入库日期"), false, {kReceivingKinds[0], kReceivingKinds[2]},
                      true, s(u"rktjb"), {purchaseReceiptPreview(), productionPreview()});
}

ReportWindowSpec cktjSpec()
{
    // Takes the issues "xs" and "ly". Being on the customers' side, prices need the sale right
    // besides the cost right.
    return statistics(s(u"TF_Cktj"), s(u"出库统计表"), s(u"出库日期"), true, {shippingKinds()[0], shippingKinds()[2]},
                      true, s(u"cktjb"), {salesPreview(), requisitionPreview()});
}

ReportWindowSpec rkthtjSpec()
{
    // The purchase return is named shorter here.
    return statistics(s(u"TF_Rkthtj"), s(u"退货统计表"), s(u"退货日期"), false,
                      {{s(u"采购退单"), s(u"ct")}, kReceivingKinds[3]}, false, s(u"thtjb"),
                      {purchaseReturnPreview(), reworkPreview()});
}

ReportWindowSpec cktktjSpec()
{
    // The odd positions are the returns, "xt" from customers and "lt" from departments. The narrow
    // key leaves out the document note column.
    return statistics(s(u"TF_Cktktj"), s(u"退库统计表"), s(u"退库日期"), true, {shippingKinds()[1], shippingKinds()[3]},
                      false, s(u"tktjb"), {customerReturnPreview(), departmentReturnPreview()});
}

ReportWindowSpec shdzdSpec()
{
    // Passes all four receiving kinds in their stored order, which already puts the suppliers'
    // pair before the departments'.
    ReportWindowSpec w = statement(s(u"TF_Shdzd"), s(u"收货对帐单"), s(u"开单日期"), false, kReceivingKinds, s(u"shdzd"));
    w.previews = {purchaseReceiptPreview(), productionPreview(), purchaseReturnPreview(), reworkPreview()};
    return w;
}

ReportWindowSpec fhdzdSpec()
{
    ReportWindowSpec w = statement(s(u"TF_Fhdzd"), s(u"发货对帐单"), s(u"出库日期"), true, shippingKinds(), s(u"fhdzd"));
    w.previews = {salesPreview(), requisitionPreview(), customerReturnPreview(), departmentReturnPreview()};
    w.titleVariable = true;
    // Sorting re-runs the query in this window, so without this a click on a column header would
    // also drop the chosen kind.
    w.filterSurvivesQuery = true;
    // Works with the sort fields below, which follow the 13 visible columns of the shipping layout
    // in the same order. A column moved or added in the statement needs the same change there.
    w.sortRequery = true;
    // The fields a sort orders by; those the goods table shares are taken from the ledger.
    w.query.sortColumns = {s(u"a.gl_djh"), s(u"a.gl_kdrq"), s(u"a.ghs_name"), s(u"a.g_sn"), s(u"a.g_name"),
                           s(u"c.gc_name"), s(u"a.gl_dj"), s(u"a.gl_sl"), s(u"a.gl_zje"), s(u"a.dw_name"),
                           s(u"a.gg_name"), s(u"a.color_name"), s(u"a.t_ph")};
    return w;
}

}  // namespace jxc::reports
