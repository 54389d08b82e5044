/*
 * Changes sales that are still pending: a single line cell, or the sale's header together with its
 * settlement. Both start from the base service, which is given this kind's tables and texts. A
 * header change runs in one transaction, in an order that matters: header, payment, goods total,
 * old discount line, then the new discount or the receivable.
 */
#include "sales/salespending.h"

#include "core/dbo.h"
#include "core/settings.h"
#include "posting/discount.h"
#include "posting/rounding.h"

namespace jxc::sales {

using docframe::EntrySettings;
using posting::keep8;

const docframe::PendingKind& salesPendingKind()
{
    static const docframe::PendingKind kind = docframe::entryPendingKind(
        salesKind(), QStringLiteral("jxc_khxx"), QStringLiteral("kh_"), QStringLiteral("客户"), QStringLiteral("商品销售单"), &csXsje);
    return kind;
}

SalesPendingService::SalesPendingService() : PendingService(salesPendingKind()) {}

QString SalesPendingService::linesSql() const
{
    return QStringLiteral("select a.*,(coalesce(b.g_name,'')||coalesce(a.g_tmbz,'')||coalesce(a.t_zp,'')) as g_name,b.gg_name,"
                          "b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.hj_name from jxc_lsxssp a,jxc_goods b where a.g_sn=b.g_sn and "
                          "a.gl_djh=? order by a.id");
}

cmd::Outcome SalesPendingService::changeCell(const QString& number, qint64 lineId, LineCell cell, const QString& value)
{
    // The test that the line belongs to the sale sits inside the callback, so it runs as part of
    // the same change as the write; a line id of another sale changes nothing.
    return changeLines(number, [&] {
        // Only a line of this sale.
        if (getSqlValue(QStringLiteral("select id from jxc_lsxssp where id=? and gl_djh=?"), {lineId, number}).isEmpty())
            return cmd::Outcome::nothing();
        return changeLine(lineId, cell, value);
    });
}

cmd::Outcome SalesPendingService::changeSale(const SaleChange& given, QString* newNumber)
{
    const EntrySettings s = EntrySettings::current();
    SaleChange c = given;
    c.date = c.date.left(10);
    // Rounded like the goods total below, so that a stray decimal does not turn into a discount.
    const double received = s.ownTotals ? posting::roundTo(c.received, s.totalDecimals) : keep8(c.received);

    db::Transaction tx(currentDb());
    QString number;
    // A new date can change the number, so the statements below use the one returned here.
    cmd::Outcome o = changeDocument(c, &number);
    if (!o.isDone()) return o;
    execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=?,ls_jsfs=? where gl_djh=? and ls_status=0"), {received, c.settlement, number});

    auto receivable = [&] {
        const double v = getSqlValue(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=? and g_sn<>?"),
                                     {number, posting::discountGoods()})
                             .toDouble();
        return s.ownTotals ? posting::roundTo(v, s.totalDecimals) : keep8(v);
    };
    const double due = receivable();
    // The discount line is drawn afresh from the sale as it is now.
    execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and g_sn=?"), {number, posting::discountGoods()});
    // With goods at 100 and 95 received, settlement 0 hands both amounts to applyDiscount, while
    // equal amounts leave no discount line; another settlement stores 100 as due and leaves the 5
    // open.
    if (c.settlement == 0) {
        if (!posting::same8(received, due)) posting::applyDiscount(currentDb(), posting::DocType::XS, number, received, due);
        updateHeaderAmounts(number);
    } else {
        execSql(QStringLiteral("update jxc_lsxsd set ls_yfje=? where gl_djh=? and ls_status=0"), {receivable(), number});
    }
    tx.commit();
    if (newNumber) *newNumber = number;
    return cmd::Outcome::done();
}

}  // namespace jxc::sales
