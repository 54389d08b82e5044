/*
 * Finds a unit cost by trying sources in a fixed order and returning the first that gives a value.
 * Both public functions read the goods row first, so a fixed cost ends the search before the
 * ledger is queried, and both end at the stored average or 0. Every result is rounded by money()
 * on its way out.
 */
#include "posting/costprice.h"

#include "core/settings.h"
#include "posting/rounding.h"
#include "posting/decimals.h"
#include "platform/db/statement.h"

#include <optional>

namespace jxc::posting {

namespace {

struct GoodsCost {
    bool found = false;
    bool fixed = false;
    double presetPrice = 0;  // g_jj
    std::optional<double> average;  // g_pjjj
};

// An unknown goods code leaves the defaults, so the caller still searches the ledger and ends at 0
// if that has nothing.
GoodsCost readGoods(db::Connection& c, const QString& goods)
{
    GoodsCost g;
    db::Statement st(c, QStringLiteral("select g_gdcbj,g_jj,g_pjjj from jxc_goods where g_sn=? limit 1"));
    st.bind(1, goods);
    if (!st.next()) return g;
    g.found = true;
    // The stored yes/no reads "-1" or "0"; NULL reads "" and is not set.
    g.fixed = isTrueFlag(st.text(0));
    g.presetPrice = st.real(1);
    if (!st.isNull(2)) g.average = st.real(2);
    return g;
}

// The first column of the first row, when there is a row and its value is not NULL.
std::optional<double> firstValue(db::Connection& c, const QString& sql, std::initializer_list<QVariant> params)
{
    db::Statement st(c, sql);
    int i = 1;
    for (const QVariant& p : params) {
        // Only a LongLong is bound as an integer; other types go in as text, so a ledger id must
        // be wrapped as qlonglong.
        if (p.typeId() == QMetaType::LongLong) st.bind(i++, p.toLongLong());
        else st.bind(i++, p.toString());
    }
    if (!st.next() || st.isNull(0)) return std::nullopt;
    return st.real(0);
}

double money(double v)
{
    return roundTo(v, currentDecimals().price);
}

}  // namespace

double getCostPrice(db::Connection& c, const QString& goods, const QString& date)
{
    const GoodsCost g = readGoods(c, goods);
    if (g.fixed) return money(g.presetPrice);
    // The limit applies before the NULL test: if the latest row has no average, older rows are not
    // tried.
    if (auto v = firstValue(c, QStringLiteral("select gl_pjjj from jxc_goodslist where g_sn=? and gl_kdrq<=? "
                                              "order by gl_kdrq desc,id desc limit 1"),
                            {goods, date}))
        return money(*v);
    return money(g.average.value_or(0.0));
}


double getCostPriceExcluding(db::Connection& c, const QString& goods, const QString& date, qint64 ledgerId)
{
    const GoodsCost g = readGoods(c, goods);
    if (g.fixed) return money(g.presetPrice);
    const QVariant id = QVariant::fromValue<qlonglong>(ledgerId);

    // The row before this one on the date of the latest other row up to the date.
    {
        db::Statement st(c, QStringLiteral("select gl_kdrq from jxc_goodslist where g_sn=? and id<>? and gl_kdrq<=? "
                                       "order by gl_kdrq desc,id desc limit 1"));
        st.bind(1, goods).bind(2, ledgerId).bind(3, date);
        if (st.next()) {
            const QString d2 = st.text(0);
            st.reset();
            // For ledgerId 7 with other rows 5 and 9 on its date, row 5 is read. If the other rows
            // are 3 and 8 on an earlier date, row 3 is read, since the id bound holds there too.
            if (auto v = firstValue(c, QStringLiteral("select gl_pjjj from jxc_goodslist where g_sn=? and gl_kdrq=? "
                                                      "and id<? order by id desc limit 1"),
                                    {goods, d2, id}))
                return money(*v);
        }
    }
    // Rows of the day itself are left out here. A row with a NULL gl_flag fails the <> test as
    // well and waits for the next query.
    if (auto v = firstValue(c, QStringLiteral("select gl_pjjj from jxc_goodslist where g_sn=? and gl_kdrq<? "
                                              "and gl_flag<>'qc' order by gl_kdrq desc,id desc limit 1"),
                            {goods, date}))
        return money(*v);
    if (auto v = firstValue(c, QStringLiteral("select gl_pjjj from jxc_goodslist where g_sn=? and gl_kdrq<? "
                                              "order by gl_kdrq desc,id desc limit 1"),
                            {goods, date}))
        return money(*v);
    if (auto v = firstValue(c, QStringLiteral("select gl_pjjj from jxc_goodslist where g_sn=? and gl_kdrq<=? "
                                              "order by gl_kdrq desc,id desc limit 1"),
                            {goods, date}))
        return money(*v);
    return money(g.average.value_or(0.0));
}


}  // namespace jxc::posting
