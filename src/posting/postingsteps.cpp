#include "posting/postingsteps.h"

#include "core/loginstate.h"
#include "platform/db/dberror.h"
#include "platform/format/datetime.h"
#include "posting/balances.h"
#include "posting/decimals.h"
#include "posting/doctypes.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"

namespace jxc::posting {

HeaderFacts readHeader(db::Connection& c, const QString& table, const QString& status, const QString& columns,
                       const QString& number)
{
    HeaderFacts h;
    db::Statement st(c, QStringLiteral("select %1 from %2 where gl_djh=? order by case when %3=1 then 0 else 1 end,id "
                                   "limit 1")
                        .arg(columns, table, status));
    st.bind(1, number);
    if (!st.next()) return h;
    h.found = true;
    h.partner = st.text(0);
    h.maker = st.text(1);
    h.date = st.text(2);
    h.note = st.text(3);
    h.due = st.real(4);
    h.paid = st.real(5);
    h.byPayment = !st.isNull(6) && st.text(6).trimmed() == QLatin1String("0");
    h.number2 = st.text(7);
    return h;
}

void requirePartner(db::Connection& c, const QString& side, const QString& partner, const QString& number)
{
    const bool supplier = side == QLatin1String("ghs");
    db::Statement st(c, supplier ? QStringLiteral("select count(*) from jxc_ghsxx where ghs_sn=?")
                             : QStringLiteral("select count(*) from jxc_khxx where kh_sn=?"));
    st.bind(1, partner);
    if (st.next() && st.integer(0) > 0) return;
    throw db::DbError(QStringLiteral("单据：%1 的%2“%3”不存在，不能审核！")
                          .arg(number, supplier ? QStringLiteral("供货商") : QStringLiteral("客户"), partner));
}

void requireFactors(db::Connection& c, const QString& lineTable, const QString& number)
{
    db::Statement st(c, QStringLiteral("select g_sn from %1 where gl_djh=? and not (round(coalesce(g_zhxs,0),8)>0) "
                                   "order by id limit 1")
                        .arg(lineTable));
    st.bind(1, number);
    if (!st.next()) return;
    throw db::DbError(
        QStringLiteral("单据：%1 中商品“%2”的单位换算系数为0，不能审核！").arg(number, st.text(0)));
}

void appendPartnerRow(db::Connection& c, const HeaderFacts& h, const QString& number, const QString& side,
                      const QString& kind, const QString& kindText)
{
    const double before = getBalanceAt(c, h.partner, side, h.date).toDouble();
    // Settled by the amount paid: the document adds as much as was paid, so the balance stays.
    const double due = h.byPayment ? h.paid : h.due;
    db::Statement st(c, QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,"
                                   "k_ljje,k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) "
                                   "values (?,?,'','',?,?,0,0,?,?,?,?,?,1,?,?)"));
    st.bind(1, h.partner).bind(2, h.maker).bind(3, keep8(due)).bind(4, keep8(h.paid))
        .bind(5, keep8(before + due - h.paid)).bind(6, side).bind(7, kind).bind(8, kindText).bind(9, h.note)
        .bind(10, h.date).bind(11, number).run();
    recalcBalances(c, h.partner, side, h.date);
}

std::vector<PostedRow> postedRows(db::Connection& c, const QString& number, bool withDiscountLine)
{
    std::vector<PostedRow> rows;
    db::Statement st(c, QStringLiteral("select id,g_sn,gl_sl,gl_zje,gl_dj,id2 from jxc_goodslist where gl_djh=? "
                                   "and (g_sn<>? or ?=1) order by id"));
    st.bind(1, number).bind(2, discountGoods()).bind(3, qint64(withDiscountLine ? 1 : 0));
    while (st.next()) rows.push_back({st.integer(0), st.text(1), st.real(2), st.real(3), st.real(4), st.integer(5)});
    return rows;
}

GoodsFigures goodsFigures(db::Connection& c, const QString& goods)
{
    db::Statement st(c, QStringLiteral("select g_kc,g_pjjj from jxc_goods where g_sn=? limit 1"));
    st.bind(1, goods);
    if (!st.next()) return {};
    return {st.real(0), st.real(1)};
}

double provisionalAverage(const GoodsFigures& g, double qty, double amount, double price)
{
    const double after = keep8(g.stock + qty);
    if (sign8(after) <= 0) return price;
    return roundTo((g.stock * g.average + amount) / after, currentDecimals().price);
}

QString today()
{
    return fmt::dateText(fmt::today());
}

}  // namespace jxc::posting
