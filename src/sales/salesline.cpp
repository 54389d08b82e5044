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

// The checks of the editor's OK in the order the clerk meets them; nothing written.
std::optional<cmd::Outcome> checkSaleLine(const SaleLine& l, const GoodsNow& g, double factor, const EntrySettings& s,
                                          const cmd::Answers& answers)
{
    if (keep8(l.rate) <= 0) return cmd::Outcome::refused(kRateWrongText);
    if (keep8(l.qty) <= 0) return cmd::Outcome::refused(kQtyWrongText);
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

cmd::Outcome writeSaleLine(SaleLine& l, const cmd::Answers& answers)
{
    const EntrySettings s = EntrySettings::current();
    const GoodsNow g = goodsNow(l.goods);
    if (!g.found) return cmd::Outcome::refused(docframe::kNoGoodsText);
    const double factor = s.extraUnits ? getUnitFactor(l.goods, l.unit) : 1.0;
    if (auto stop = checkSaleLine(l, g, factor, s, answers)) return *stop;

    double price = l.price;
    double rate = l.rate;
    if (keep8(l.total) > 0 && keep8(price) == 0) {
        rate = 1;
        price = l.total / l.qty;
    }
    const QString barcode = getUnitBarcode(l.goods, l.unit);
    const double p = roundTo(price, s.moneyDecimals);
    const double lineCost = keep8(factor * l.cost);
    const double qty = keep8(l.qty);
    const double amount = keep8(l.total);
    const double totalCost = s.ownTotals ? roundTo(lineCost * qty, s.totalDecimals) : keep8(lineCost * qty);
    const QString note = safeSqlText(l.note.trimmed());
    const QString partNo = safeSqlText(l.partNo.trimmed());
    const QString orderNo = safeSqlText(l.orderNo.trimmed());
    // The values every mode writes, in this order after the mode's own columns.
    const QVariantList values{p,      qty,      amount,          keep8(rate), note,       keep8(factor * qty), keep8(factor),
                              l.unit, barcode, keep8(l.cost), lineCost,    totalCost, partNo,              orderNo};
    const QString lineSet = QStringLiteral("ls_dj=?,ls_sl=?,ls_zje=?,ls_dzl=?,t_ph=?,ls_zsl=?,g_zhxs=?,dw_name=?,g_sptm=?,"
                                           "ls_cbj2=?,ls_cbj=?,ls_zcb=?,t_lh=?,t_khdh=?,t_zp=''");
    const QString stagedSet = QStringLiteral("ts_dj=?,ts_sl=?,ts_zje=?,ts_dzl=?,t_ph=?,ts_zsl=?,g_zhxs=?,dw_name=?,g_sptm=?,"
                                             "ts_cbj2=?,ts_cbj=?,ts_zcb=?,t_lh=?,t_khdh=?,t_zp='',ts_note=?");

    if (l.mode == mode::kEntryNew) {
        SalesService entry;
        return entry.addLines(l.sale.number, l.sale.date, [&](const QString& n) {
            execSql(QStringLiteral("insert into jxc_lsxssp (ls_dj,ls_sl,ls_zje,ls_dzl,t_ph,ls_zsl,g_zhxs,dw_name,g_sptm,ls_cbj2,ls_cbj,"
                                   "ls_zcb,t_lh,t_khdh,t_zp,gl_djh,g_sn,a_name,ls_zhje,g_tmbz) "
                                   "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',?,?,?,?,'')"),
                    values + QVariantList{n, l.goods, adminName, amount});
            return cmd::Outcome::done();
        });
    }
    if (l.mode == mode::kPending) {
        SalesPendingService pending;
        return pending.changeLines(l.sale.number, [&] {
            const int n = execSql(QStringLiteral("update jxc_lsxssp set %1,a_name=? where id=? and gl_djh=?").arg(lineSet),
                                  values + QVariantList{adminName, l.id, l.sale.number});
            return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
        });
    }
    db::Transaction tx(currentDb());
    int n = 0;
    if (l.mode == mode::kEntry) {
        n = execSql(QStringLiteral("update jxc_lsxssp set %1 where id=? and a_name=?").arg(lineSet), values + QVariantList{l.id, adminName});
    } else if (l.mode == mode::kStagedAdd) {
        n = execSql(QStringLiteral("insert into jxc_tempspxf (ts_dj,ts_sl,ts_zje,ts_dzl,t_ph,ts_zsl,g_zhxs,dw_name,g_sptm,ts_cbj2,ts_cbj,"
                                   "ts_zcb,t_lh,t_khdh,t_zp,ts_note,g_sn,a_name) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',?,?,?)"),
                    values + QVariantList{note, l.goods, adminName});
    } else if (l.mode == mode::kStaged) {
        n = execSql(QStringLiteral("update jxc_tempspxf set %1 where id=? and a_name=?").arg(stagedSet),
                    values + QVariantList{note, l.id, adminName});
    } else {
        return cmd::Outcome::nothing();
    }
    if (n == 0) return cmd::Outcome::nothing();
    tx.commit();
    return cmd::Outcome::done();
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

    const QString barcode = getUnitBarcode(l.goods, g.unit);
    const double cost = posting::getCostPrice(currentDb(), l.goods, l.sale.date.left(10));
    const double qty = keep8(l.qty);
    const double totalCost = s.ownTotals ? roundTo(cost * qty, s.totalDecimals) : keep8(cost * qty);
    const QString note = safeSqlText(l.note.trimmed());
    const QString partNo = safeSqlText(l.partNo.trimmed());
    const QString orderNo = safeSqlText(l.orderNo.trimmed());
    const QVariantList values{qty, note, qty, keep8(cost), totalCost, keep8(cost), partNo, orderNo, kGiftMark};
    const QString lineSet = QStringLiteral("ls_dj=0,ls_zje=0,ls_dzl=1,ls_sl=?,t_ph=?,ls_zsl=?,ls_cbj=?,ls_zcb=?,ls_cbj2=?,t_lh=?,"
                                           "t_khdh=?,t_zp=?");

    if (l.mode == mode::kPending) {
        SalesPendingService pending;
        return pending.changeLines(l.sale.number, [&] {
            const int n = execSql(QStringLiteral("update jxc_lsxssp set %1,a_name=? where id=? and gl_djh=?").arg(lineSet),
                                  values + QVariantList{adminName, l.id, l.sale.number});
            return n > 0 ? cmd::Outcome::done() : cmd::Outcome::nothing();
        });
    }
    db::Transaction tx(currentDb());
    int n = 0;
    if (l.mode == mode::kEntry) {
        n = execSql(QStringLiteral("update jxc_lsxssp set %1 where id=? and a_name=?").arg(lineSet), values + QVariantList{l.id, adminName});
    } else if (l.mode == mode::kStagedAdd) {
        n = execSql(QStringLiteral("insert into jxc_tempspxf (ts_dj,ts_zje,ts_dzl,ts_sl,t_ph,ts_zsl,ts_cbj,ts_zcb,ts_cbj2,t_lh,t_khdh,"
                                   "t_zp,ts_note,g_zhxs,dw_name,g_sptm,g_sn,a_name) values (0,0,1,?,?,?,?,?,?,?,?,?,?,1,?,?,?,?)"),
                    values + QVariantList{note, g.unit, barcode, l.goods, adminName});
    } else if (l.mode == mode::kStaged) {
        n = execSql(QStringLiteral("update jxc_tempspxf set ts_dj=0,ts_zje=0,ts_dzl=1,ts_sl=?,t_ph=?,ts_zsl=?,ts_cbj=?,ts_zcb=?,"
                                   "ts_cbj2=?,t_lh=?,t_khdh=?,t_zp=?,ts_note=? where id=? and a_name=?"),
                    values + QVariantList{note, l.id, adminName});
    } else {
        return cmd::Outcome::nothing();
    }
    if (n == 0) return cmd::Outcome::nothing();
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::sales
