#include "sales/kitissue.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "platform/db/query.h"
#include "platform/format/numtext.h"
#include "posting/rounding.h"
#include "sales/salesservice.h"

#include <vector>

namespace jxc::sales {

using posting::keep8;
using posting::roundTo;

namespace {

struct Component {
    QString goods;
    double perSet = 0;
    double stock = 0;
    double price = 0;  // the customer's level column, unrounded
    double cost = 0;   // moving average, unrounded
    QString unit;
    QString barcode;
};

// The components in bill order; `priceColumn` is one of the goods' price columns.
std::vector<Component> components(const QString& kit, const QString& priceColumn)
{
    db::Query q(&currentDb(), QStringLiteral("kitComponents"));
    openSql(q,
            QStringLiteral("select c.pl_gsn,c.pl_sl,b.g_kc,b.%1 as price,b.g_pjjj,b.dw_name,b.g_sptm from jxc_plxx c "
                           "join jxc_goods b on b.g_sn=c.pl_gsn where c.g_sn=? order by c.id")
                .arg(priceColumn),
            {kit});
    std::vector<Component> out;
    for (q.first(); !q.eof(); q.next()) {
        out.push_back({q.field(QStringLiteral("pl_gsn")).asString(), q.field(QStringLiteral("pl_sl")).asFloat(),
                       q.field(QStringLiteral("g_kc")).asFloat(), q.field(QStringLiteral("price")).asFloat(),
                       q.field(QStringLiteral("g_pjjj")).asFloat(), q.field(QStringLiteral("dw_name")).asString(),
                       q.field(QStringLiteral("g_sptm")).asString()});
    }
    return out;
}

}  // namespace

QString kitNote(const QString& kitName, const QString& sets)
{
    return kitName + QStringLiteral("：【数量：") + sets + QStringLiteral("】 配料出库。");
}

cmd::Outcome issueKit(SalesService& service, QString& number, const QString& date, const QString& customer, const QString& kit,
                      double sets, const cmd::Answers& answers)
{
    const docframe::EntrySettings s = docframe::EntrySettings::current();
    // The fourth character of the customer's type names the level, read whether price levels are
    // switched on or not; retail, no type and a type naming no level sell at the retail price.
    const QString level =
        levelColumn(getSqlValue(QStringLiteral("select kt_sn from jxc_khxx where kh_sn=? order by id limit 1"), {customer}));
    const QString priceColumn = level.isEmpty() ? QStringLiteral("g_sj") : level;
    return service.addLines(number, date.left(10), [&](const QString& n) {
        const std::vector<Component> parts = components(kit, priceColumn);
        for (const Component& c : parts) {
            if (keep8(c.stock - c.perSet * sets) < 0) {
                if (auto q = answers.ask(kKitStockQuestion)) return *q;
                break;
            }
        }
        const int d = s.amountDecimals();
        for (const Component& c : parts) {
            const double qty = keep8(c.perSet * sets);
            const double costPrice = roundTo(c.cost, s.moneyDecimals);
            // Amounts from the unrounded price: 6 at 4.375 is 26.25, shown at the price 4.38.
            execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_ph,t_zp,ls_zsl,"
                                   "g_zhxs,dw_name,g_sptm,ls_cbj,ls_zcb,g_tmbz,ls_cbj2,t_lh,t_khdh) "
                                   "values (?,?,?,?,?,?,1,1,'','',?,1,?,?,?,?,'',?,'','')"),
                    {n, roundTo(c.price, s.moneyDecimals), qty, roundTo(c.price * qty, d), c.goods, adminName, qty, c.unit,
                     c.barcode, costPrice, roundTo(qty * c.cost, d), costPrice});
        }
        return cmd::Outcome::done();
    });
}

}  // namespace jxc::sales
