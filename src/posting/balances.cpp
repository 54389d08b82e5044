#include "posting/balances.h"

#include "platform/format/numtext.h"
#include "posting/postingsteps.h"
#include "posting/rounding.h"
#include "posting/decimals.h"
#include "platform/db/rowupdate.h"
#include "platform/db/statement.h"

#include <vector>

namespace jxc::posting {

namespace {

// The latest row of one partner and side up to a bound; the index (k_ghskh, k_type, k_rq, id)
// answers it from one end of a range.
double lastBalance(db::Connection& c, const QString& partner, Side side, const QString& date,
                   bool inclusive, qint64 idLimit, bool* found)
{
    const QString cmp = inclusive ? QStringLiteral("<=") : QStringLiteral("<");
    QString sql = QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? and k_rq") + cmp
                  + QStringLiteral("?");
    if (idLimit > 0) sql += QStringLiteral(" and id<?");
    sql += QStringLiteral(" order by k_rq desc,id desc limit 1");
    db::Statement st(c, sql);
    st.bind(1, partner).bind(2, sideCode(side)).bind(3, date);
    if (idLimit > 0) st.bind(4, idLimit);
    *found = st.next();
    return *found ? st.real(0) : 0.0;
}

}  // namespace

QString getBalanceAt(db::Connection& c, const QString& partner, Side side, const QString& date, qint64 idLimit)
{
    bool found = false;
    const double v = lastBalance(c, partner, side, date, true, idLimit, &found);
    return found ? fmt::floatToText(v) : QStringLiteral("0");
}



QString getLatestBalance(db::Connection& c, const QString& partner, Side side)
{
    db::Statement st(c, QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? "
                                   "order by k_rq desc,id desc limit 1"));
    st.bind(1, partner).bind(2, sideCode(side));
    if (!st.next()) return QStringLiteral("0");
    return fmt::floatToText(roundTo(st.real(0), currentDecimals().total));
}


namespace {

struct ChainRow {
    qint64 id;
    double stored;
    bool storedNull;
    double movement;
};

void readChainRows(db::Statement& st, std::vector<ChainRow>& rows)
{
    while (st.next())
        rows.push_back({st.integer(0), st.real(1), st.isNull(1), st.real(2) + st.real(3) - st.real(4)});
}

// Walks `rows` on from `balance`, rewrites the balances that are not right, and sets the
// partner's outstanding balance to the end balance.
void rechain(db::Connection& c, const QString& partner, Side side, double balance, const std::vector<ChainRow>& rows)
{
    {
        db::RowUpdate write(c, QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_ljje"), db::ColumnType::Real}});
        for (const ChainRow& r : rows) {
            balance = keep8(balance + r.movement);
            if (!r.storedNull && same8(r.stored, balance)) continue;
            write.bind(1, balance).bind(2, r.id);
            write.add();
        }
        write.send();
    }

    QString master;
    if (side == Side::Customer)
        master = QStringLiteral("update jxc_khxx set kh_lwje=? where kh_sn=? and (kh_lwje is null or round(kh_lwje,8)<>?)");
    else if (side == Side::Supplier)
        master = QStringLiteral("update jxc_ghsxx set ghs_lwje=? where ghs_sn=? and (ghs_lwje is null or round(ghs_lwje,8)<>?)");
    if (!master.isEmpty()) {
        db::Statement st(c, master);
        st.bind(1, balance).bind(2, partner).bind(3, balance);
        // Nothing is read of it: on a server it goes with the command's next read.
        st.runAgain();
    }
}

}  // namespace

void recalcBalances(db::Connection& c, const QString& partner, Side side, const QString& date)
{
    Work tx(c);
    bool found = false;
    const double balance = lastBalance(c, partner, side, date, false, 0, &found);
    std::vector<ChainRow> rows;
    {
        db::Statement st(c, QStringLiteral("select id,k_ljje,k_qcje,k_yfje,k_sfje from jxc_ysyfk "
                                       "where k_ghskh=? and k_type=? and k_rq>=? order by k_rq,id"));
        st.bind(1, partner).bind(2, sideCode(side)).bind(3, date);
        readChainRows(st, rows);
    }
    rechain(c, partner, side, balance, rows);
    tx.commit();
}

ChainPoint lastRowUpTo(db::Connection& c, const QString& partner, Side side, const QString& date)
{
    db::Statement st(c, QStringLiteral("select id,k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? and k_rq<=? "
                                       "order by k_rq desc,id desc limit 1"));
    st.bind(1, partner).bind(2, sideCode(side)).bind(3, date);
    if (!st.next()) return {};
    return {st.integer(0), st.real(1)};
}

void recalcBalancesAfter(db::Connection& c, const QString& partner, Side side, const QString& date,
                         const ChainPoint& from)
{
    Work tx(c);
    std::vector<ChainRow> rows;
    // Two seeks of the (k_ghskh, k_type, k_rq, id) index: the rest of the date after the row,
    // then the later dates. A partner with many rows on one date (a busy supplier's day) is not
    // read whole for each document added at its end. On a server both go in one round trip.
    db::Statement sameDate(c, QStringLiteral("select id,k_ljje,k_qcje,k_yfje,k_sfje from jxc_ysyfk "
                                             "where k_ghskh=? and k_type=? and k_rq=? and id>? order by id"));
    sameDate.bind(1, partner).bind(2, sideCode(side)).bind(3, date).bind(4, from.id);
    sameDate.send();
    db::Statement later(c, QStringLiteral("select id,k_ljje,k_qcje,k_yfje,k_sfje from jxc_ysyfk "
                                          "where k_ghskh=? and k_type=? and k_rq>? order by k_rq,id"));
    later.bind(1, partner).bind(2, sideCode(side)).bind(3, date);
    later.send();
    readChainRows(sameDate, rows);
    readChainRows(later, rows);
    rechain(c, partner, side, from.balance, rows);
    tx.commit();
}

}  // namespace jxc::posting
