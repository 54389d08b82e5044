#include "sales/salesline.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "core/units.h"
#include "docframe/documentservice.h"
#include "platform/format/numtext.h"
#include "posting/costprice.h"
#include "posting/rounding.h"
#include "sales/salespending.h"
#include "sales/salesservice.h"

namespace jxc::sales {

using docframe::EntrySettings;
using posting::keep8;
using posting::roundTo;

QString minimumRateStop(const QString& minimum)
{
    return QStringLiteral("商品的最低折扣为：“") + minimum + QStringLiteral("”，") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("打折率不能低于最低折扣！");
}

namespace {

const QString kRetail = QStringLiteral("1000");

// The price column of the customer's level: "g_sj" for retail and for a type that names no level.
QString priceColumnFor(const QString& customer)
{
    const QString level = levelColumn(getKhType(customer));
    return level.isEmpty() ? QStringLiteral("g_sj") : level;
}

}  // namespace

double proposedPrice(const QString& customer, const QString& goods, bool addMode)
{
    double price = getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(priceColumnFor(customer)), {goods}).toDouble();
    if (addMode) {
        const QString p = getSalePrice(customer, goods);
        if (!p.isEmpty()) price = fmt::textToFloat(p);
    }
    return price;
}

double unitPrice(const QString& customer, const QString& goods, const QString& unit, bool baseUnit)
{
    const QString column = priceColumnFor(customer);
    if (baseUnit || unit.isEmpty())
        return getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goods}).toDouble();
    return getSqlValue(QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and dw_name=?").arg(column), {goods, unit}).toDouble();
}

std::array<double, 6> levelPrices(const QString& goods)
{
    std::array<double, 6> prices{};
    db::Query& q = openSelect(QStringLiteral("select g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5 from jxc_goods where g_sn=?"), {goods});
    if (!q.isEmpty()) {
        prices[0] = q.field(QStringLiteral("g_sj")).asFloat();
        for (int i = 1; i < 6; ++i) prices[size_t(i)] = q.field(QStringLiteral("g_sj") + QString::number(i)).asFloat();
    }
    q.close();
    return prices;
}

QString historySql(bool byCustomer, int limit)
{
    return QStringLiteral("select b.ls_xsrq,a.*,c.kh_name from jxc_lsxssp a,jxc_lsxsd b,jxc_khxx c where b.ls_status=1 and "
                          "a.gl_djh=b.gl_djh and b.kh_sn=c.kh_sn and a.g_sn=?%1 order by a.gl_djh desc,a.id desc limit %2")
        .arg(byCustomer ? QStringLiteral(" and b.kh_sn=?") : QString())
        .arg(limit);
}

QString giftHistorySql(bool byCustomer)
{
    return QStringLiteral(
               "select b.ls_xsrq,a.* from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and a.g_sn=?%1 "
               "order by a.id desc limit 10")
        .arg(byCustomer ? QStringLiteral(" and b.kh_sn=?") : QString());
}

QVariantList historyParams(const QString& goods, const QString& customer, bool byCustomer)
{
    QVariantList p{goods};
    if (byCustomer) p << customer;
    return p;
}

bool historyByCustomer() { return csActivate != QLatin1String("0") && csActivate != QLatin1String("False"); }

namespace {

// The goods' stock and average cost as they are now.
struct GoodsNow {
    bool found = false;
    double stock = 0;
    double average = 0;
    QString unit;
};

GoodsNow goodsNow(const QString& goods)
{
    GoodsNow g;
    db::Query& q = openSelect(QStringLiteral("select g_kc,g_pjjj,dw_name from jxc_goods where g_sn=?"), {goods});
    if (!q.isEmpty()) {
        g.found = true;
        g.stock = q.field(QStringLiteral("g_kc")).asFloat();
        g.average = q.field(QStringLiteral("g_pjjj")).asFloat();
        g.unit = q.field(QStringLiteral("dw_name")).asString();
    }
    q.close();
    return g;
}

// The checks of the editor's OK after the goods editors' shared start, in the order the clerk
// meets them; nothing written.
std::optional<cmd::Outcome> checkSaleLine(const SaleLine& l, const GoodsNow& g, double factor, const EntrySettings& s,
                                          const cmd::Answers& answers)
{
    const double minimum = docframe::typedNumber(csZdzk, nullptr);
    if (keep8(l.rate) < keep8(minimum)) return cmd::Outcome::refused(minimumRateStop(csZdzk));
    if (keep8(l.qty * factor) > keep8(g.stock)) {
        if (!isTrueFlag(csKc)) return cmd::Outcome::refused(kStockShortText);
        if (auto q = answers.ask(kStockShortQuestion)) return q;
    }
    const double sold = roundTo(l.rate * l.price, s.moneyDecimals);
    if (sold < factor * roundTo(g.average, s.moneyDecimals))
        if (auto q = answers.ask(kBelowAverageQuestion)) return q;
    if (sold < factor * roundTo(l.cost, s.moneyDecimals))
        if (auto q = answers.ask(kBelowCostQuestion)) return q;
    return std::nullopt;
}

}  // namespace

namespace {

// What both editors write alike: where (by the mode), the sale's number and date, the goods, the
// note, the part and order numbers, and the costs.
docframe::EditorRow saleRow(const QString& mode, qint64 id, const SaleContext& sale, const QString& goods, const QString& note,
                            const QString& partNo, const QString& orderNo)
{
    docframe::EditorRow row;
    row.target = docframe::editorTarget(mode);
    row.id = id;
    row.number = sale.number;
    row.date = sale.date;
    row.goods = goods;
    row.note = safeSqlText(note.trimmed());
    // The picker shows a staged row's note from its own column.
    const docframe::EditorPlaces& own = salesKind().editor;
    row.columns = {{own.partNo.staged, own.partNo.line, safeSqlText(partNo.trimmed())},
                   {own.orderNo.staged, own.orderNo.line, safeSqlText(orderNo.trimmed())},
                   {QStringLiteral("ts_note"), QString(), row.note}};
    return row;
}

// The line's rate, costs (its own per base unit, per line unit, the line's) and gift mark.
void addSaleColumns(docframe::EditorRow& row, double rate, double ownCost, double lineCost, double totalCost, const QString& gift)
{
    const posting::LineColumns& c = salesKind().type->l;
    const docframe::EditorPlaces& own = salesKind().editor;
    row.columns << docframe::EditorColumn{own.rate.staged, own.rate.line, keep8(rate)}
                << docframe::EditorColumn{own.ownCost.staged, own.ownCost.line, keep8(ownCost)}
                << docframe::EditorColumn{QStringLiteral("ts_cbj"), posting::col(c.costPrice), lineCost}
                << docframe::EditorColumn{QStringLiteral("ts_zcb"), posting::col(c.cost), totalCost}
                << docframe::EditorColumn{QStringLiteral("t_zp"), QStringLiteral("t_zp"), gift};
}

cmd::Outcome writeSaleRow(docframe::EditorRow& row)
{
    SalesService sales;
    SalesPendingService pending;
    return sales.writeEditorRow(row, pending);
}

}  // namespace

cmd::Outcome writeSaleLine(SaleLine& l, const cmd::Answers& answers)
{
    const EntrySettings s = EntrySettings::current();
    if (keep8(l.rate) <= 0) return cmd::Outcome::refused(kRateWrongText);
    // A unit whose factor is 0 would sell a line of no stock: refused as every goods editor does.
    double factor = 1;
    QString barcode;
    const cmd::Outcome start = docframe::editorStart(l.goods, l.qty, l.unit, kQtyWrongText, &factor, &barcode);
    if (!start.isDone()) return start;
    const GoodsNow g = goodsNow(l.goods);
    if (auto stop = checkSaleLine(l, g, factor, s, answers)) return *stop;

    double price = l.price;
    double rate = l.rate;
    if (keep8(l.total) > 0 && keep8(price) == 0) {
        rate = 1;
        price = l.total / l.qty;
    }
    docframe::EditorRow row = saleRow(l.mode, l.id, l.sale, l.goods, l.note, l.partNo, l.orderNo);
    row.price = roundTo(price, s.moneyDecimals);
    row.qty = keep8(l.qty);
    row.amount = keep8(l.total);
    row.totalQty = keep8(factor * row.qty);
    row.factor = keep8(factor);
    row.unit = l.unit;
    row.barcode = barcode;
    const double lineCost = keep8(factor * l.cost);
    addSaleColumns(row, rate, l.cost, lineCost, s.amount(lineCost * row.qty),
                   QString());
    // A new line's discounted amount starts as its amount, and it was not scanned.
    row.newColumns = {{QString(), QStringLiteral("ls_zhje"), row.amount}, {QString(), QStringLiteral("g_tmbz"), QString()}};
    const cmd::Outcome o = writeSaleRow(row);
    l.sale.number = row.number;
    return o;
}

cmd::Outcome writeGiftLine(GiftLine& l, const cmd::Answers& answers)
{
    const EntrySettings s = EntrySettings::current();
    const GoodsNow g = goodsNow(l.goods);
    if (!g.found) return cmd::Outcome::refused(docframe::kNoGoodsText);
    if (keep8(l.qty) <= 0) return cmd::Outcome::refused(kQtyWrongText);
    // A gift may leave the stock negative whatever the setting says, once the clerk agrees.
    if (keep8(l.qty) > keep8(g.stock))
        if (auto q = answers.ask(kGiftStockQuestion)) return *q;
    // A gift comes from the picker or stands on the document already, never as a new entry line.
    if (docframe::editorTarget(l.mode) == docframe::EditorTarget::NewEntry) return cmd::Outcome::nothing();

    // In the base unit at price 0, with the cost of the sale's date.
    docframe::EditorRow row = saleRow(l.mode, l.id, l.sale, l.goods, l.note, l.partNo, l.orderNo);
    row.qty = keep8(l.qty);
    row.totalQty = row.qty;
    row.unit = g.unit;
    row.barcode = getUnitBarcode(l.goods, g.unit);
    const double cost = posting::getCostPrice(currentDb(), l.goods, l.sale.date.left(10));
    addSaleColumns(row, 1, cost, keep8(cost), s.amount(cost * row.qty), kGiftMark);
    return writeSaleRow(row);
}

}  // namespace jxc::sales
