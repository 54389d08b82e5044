#include "posting/stockledger.h"

#include "posting/postingsteps.h"
#include "posting/rounding.h"
#include "posting/decimals.h"
#include "platform/db/rowupdate.h"
#include "platform/db/statement.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace jxc::posting {

namespace {

enum class Movement {
    Inbound,         // cj ct sc st pd: average recomputed, the row price when the stock ends at 0
    Opening,         // qc: average recomputed, kept when the stock ends at 0
    Outbound,        // xs xt ly lt: stock falls by the quantity, average kept
    Other,           // anything else: stock and average of the row before
};

Movement movementOf(const char* flag, int len)
{
    if (len != 2) return Movement::Other;
    const char a = static_cast<char>(flag[0] | 0x20);
    const char b = static_cast<char>(flag[1] | 0x20);
    auto is = [&](char x, char y) { return a == x && b == y; };
    if (is('c', 'j') || is('c', 't') || is('s', 'c') || is('s', 't') || is('p', 'd')) return Movement::Inbound;
    if (is('q', 'c')) return Movement::Opening;
    if (is('x', 's') || is('x', 't') || is('l', 'y') || is('l', 't')) return Movement::Outbound;
    return Movement::Other;
}

RunningFigures step(RunningFigures f, Movement m, double q, double z, double p, const Decimals& d)
{
    double s = f.stock;
    double a = f.average;
    if (m == Movement::Inbound || m == Movement::Opening) {
        // A movement against the sign of the stock averages the magnitudes: a return of 2 worth 12
        // from 10 worth 50 gives 62/12, and a receipt into negative stock adds to its value's size.
        const int sq = sign8(q);
        const int ss = sign8(s);
        double b, w;
        if (sq != 0 && ss != 0 && sq != ss) {
            b = keep8(std::fabs(s) + std::fabs(q));
            w = keep8(std::fabs(f.value) + std::fabs(z));
        } else {
            b = keep8(s + q);
            w = keep8(f.value + z);
        }
        s = keep8(s + q);
        const bool baseZero = sign8(b) == 0;
        if (sign8(s) != 0 && !baseZero) {
            s = roundTo(s, d.qty);
            if (sign8(s) != 0) a = std::fabs(w / b);
        }
        if (m == Movement::Inbound && sign8(s) == 0 && !baseZero) a = std::fabs(p);
    } else if (m == Movement::Outbound) {
        s = keep8(s - q);
    }
    a = roundTo(a, d.price);
    s = roundTo(s, d.qty);
    double v = sign8(s) == 0 ? 0.0 : roundTo(a * s, d.value);
    if (s == 0.0) s = 0.0;  // no -0 in the ledger
    return {s, v, a};
}

struct LedgerRow {
    qint64 id;
    Movement movement;
    double q, z, p;
    double sqsl, sqje, kc, pjjj, kczje;
    bool anyNull;
};

}  // namespace

RunningFigures applyLedgerRow(const RunningFigures& before, const QString& flag, double qty, double amount,
                              double price, const Decimals& d)
{
    const QByteArray f = flag.toLatin1();
    return step(before, movementOf(f.constData(), static_cast<int>(f.size())), qty, amount, price, d);
}

void recalcStockLedger(db::Connection& c, qint64 ledgerId, bool leaveOut, const GoodsRowChange& change,
                       const Decimals& d)
{
    db::Statement st(c, QStringLiteral("select g_sn,gl_kdrq from jxc_goodslist where id=?"));
    st.bind(1, ledgerId);
    if (!st.next()) return;
    LedgerRowRef row{ledgerId, st.text(0), st.text(1)};
    st.reset();
    recalcStockLedger(c, row, leaveOut, change, d);
}

void recalcStockLedger(db::Connection& c, const LedgerRowRef& row, bool leaveOut, const GoodsRowChange& change,
                       const Decimals& d)
{
    Work tx(c);
    const qint64 ledgerId = row.id;
    const QByteArray goodsUtf8 = row.goods.toUtf8();
    const QByteArray dateUtf8 = row.date.toUtf8();

    // The walk opens with two reads: the opening figures and the goods row in one (part 0 the
    // last row before the date, part 1 the goods row), then the rows from the date on, slice by
    // slice in the (g_sn, gl_kdrq, id) order, each slice straight from the index. (A third arm of
    // the union would need a subquery for its order and limit, which costs more per row than
    // the round trip it saves.)
#define JXC_COLUMNS "id,gl_flag,gl_sl,gl_zje,gl_dj,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje"
    static const QString opening =
        QStringLiteral("select 0 as part," JXC_COLUMNS " from (select " JXC_COLUMNS " from jxc_goodslist "
                       "where g_sn=? and gl_kdrq<? order by gl_kdrq desc,id desc limit 1) a "
                       "union all select 1,0,'',0,0,0,0,0,g_kc,g_pjjj,g_hyj from (select g_kc,g_pjjj,g_hyj "
                       "from jxc_goods where g_sn=? limit 1) b");
    // A slice is read in two seeks of the (g_sn, gl_kdrq, id) index: the rest of the date it starts
    // in (after an id), then the later dates, each straight from the index. One seek on the row value
    // (gl_kdrq,id)>(?,?) would find the date alone and step over the date's earlier rows again for
    // every slice, which a long ledger with many rows a day pays for at every slice.
#define JXC_SAME_DATE(excluded)                                                                                \
    QStringLiteral("select " JXC_COLUMNS ",gl_kdrq from jxc_goodslist where g_sn=? and gl_kdrq=? and id>?"        \
                   excluded " order by id limit 2048")
#define JXC_LATER_DATES(op, excluded)                                                                          \
    QStringLiteral("select " JXC_COLUMNS ",gl_kdrq from jxc_goodslist where g_sn=? and gl_kdrq" op "?" excluded    \
                   " order by gl_kdrq,id limit ?")
    static const QString sameDate[2] = {JXC_SAME_DATE(""), JXC_SAME_DATE(" and id<>?")};
    // [from the date itself][leaving the row out]
    static const QString laterDates[2][2] = {{JXC_LATER_DATES(">", ""), JXC_LATER_DATES(">", " and id<>?")},
                                             {JXC_LATER_DATES(">=", ""), JXC_LATER_DATES(">=", " and id<>?")}};
#undef JXC_LATER_DATES
#undef JXC_SAME_DATE
#undef JXC_COLUMNS

    RunningFigures run;
    bool haveOpening = false;
    double goodsKc = 0, goodsPjjj = 0, goodsHyj = 0;
    bool goodsFound = false, goodsNull = false;
    std::vector<LedgerRow> rows;
    constexpr int kSlice = 2048;
    rows.reserve(kSlice);
    QByteArray lastDate;
    qint64 lastId = 0;
    auto readRows = [&](db::Statement& st) {
        while (st.next()) {
            int flagSize = 0;
            const char* flag = st.utf8(1, &flagSize);
            LedgerRow r{st.integer(0), movementOf(flag, flagSize), st.real(2), st.real(3), st.real(4), 0, 0, 0, 0, 0, false};
            bool n[5];
            r.sqsl = st.real(5, &n[0]);
            r.sqje = st.real(6, &n[1]);
            r.kc = st.real(7, &n[2]);
            r.pjjj = st.real(8, &n[3]);
            r.kczje = st.real(9, &n[4]);
            r.anyNull = n[0] || n[1] || n[2] || n[3] || n[4];
            rows.push_back(r);
            if (rows.size() == static_cast<size_t>(kSlice)) {
                int dateSize = 0;
                const char* date = st.utf8(10, &dateSize);
                lastDate = QByteArray(date, dateSize);
                lastId = r.id;
            }
        }
    };
    // Reads the slice after (afterDate, afterId); the last row of a full slice is where the next
    // starts. The first slice (afterId 0) takes the whole date in the one seek of the later dates.
    auto readSlice = [&](const QByteArray& afterDate, qint64 afterId) {
        rows.clear();
        if (afterId != 0) {
            db::Statement st(c, sameDate[leaveOut ? 1 : 0]);
            st.bind(1, goodsUtf8).bind(2, afterDate).bind(3, afterId);
            if (leaveOut) st.bind(4, ledgerId);
            readRows(st);
        }
        if (rows.size() == static_cast<size_t>(kSlice)) return;
        db::Statement st(c, laterDates[afterId == 0 ? 1 : 0][leaveOut ? 1 : 0]);
        st.bind(1, goodsUtf8).bind(2, afterDate);
        int i = 3;
        if (leaveOut) st.bind(i++, ledgerId);
        st.bind(i, static_cast<qint64>(kSlice - rows.size()));
        readRows(st);
    };
    {
        // The opening and the first slice do not depend on each other: on a server they go in
        // one round trip (an audit walks one goods item per line, under the set's writer lock).
        db::Statement st(c, opening);
        st.bind(1, goodsUtf8).bind(2, dateUtf8).bind(3, goodsUtf8);
        st.send();
        readSlice(dateUtf8, 0);
        while (st.next()) {
            if (st.integer(0) == 0) {
                haveOpening = true;
                run = {st.real(8), st.real(10), st.real(9)};
            } else {
                goodsFound = true;
                goodsNull = st.isNull(8) || st.isNull(9) || st.isNull(10);
                goodsKc = st.real(8);
                goodsPjjj = st.real(9);
                goodsHyj = st.real(10);
            }
        }
    }
    if (!haveOpening)
        run = {0.0, 0.0, change.openingAverage ? change.openingAverage(goodsKc, goodsPjjj) : goodsPjjj};

    // The rows are walked in slices of the (g_sn, gl_kdrq, id) order: each slice is read in full
    // before any of its rows is written, and its pages are still in the cache when they are.
    // One write per slice on a server, a prepared statement per row on SQLite.
    using db::ColumnType;
    db::RowUpdate write(c, QStringLiteral("jxc_goodslist"),
                        {{QStringLiteral("gl_sqsl"), ColumnType::Real}, {QStringLiteral("gl_sqje"), ColumnType::Real},
                         {QStringLiteral("gl_kc"), ColumnType::Real}, {QStringLiteral("gl_pjjj"), ColumnType::Real},
                         {QStringLiteral("gl_kczje"), ColumnType::Real}});
    bool walked = false;
    for (bool first = true;; first = false) {
        if (!first) readSlice(lastDate, lastId);
        if (!walked && !haveOpening && !rows.empty() && rows.front().movement == Movement::Outbound)
            run.average = rows.front().pjjj;
        walked = walked || !rows.empty();

        for (const LedgerRow& r : rows) {
            const RunningFigures before = run;
            run = step(run, r.movement, r.q, r.z, r.p, d);
            if (!r.anyNull && same8(r.sqsl, before.stock) && same8(r.sqje, before.value) && same8(r.kc, run.stock)
                && same8(r.pjjj, run.average) && same8(r.kczje, run.value))
                continue;
            write.bind(1, keep8(before.stock)).bind(2, keep8(before.value)).bind(3, run.stock).bind(4, run.average);
            write.bind(5, run.value).bind(6, r.id);
            write.add();
        }
        write.send();
        if (rows.size() < static_cast<size_t>(kSlice)) break;
    }

    if (leaveOut) {
        db::Statement st(c, QStringLiteral("delete from jxc_goodslist where id=?"));
        st.bind(1, ledgerId);
        st.runAgain();
    }

    // The goods row follows the latest remaining row: the last one walked, else the opening row;
    // with no row left the stock is 0 at the last average of the run.
    const double kc = (!walked && !haveOpening) ? 0.0 : run.stock;
    const double pjjj = run.average;
    const double hyj = keep8(kc * pjjj);
    if (goodsFound && (!change.set.isEmpty() || goodsNull || !same8(goodsKc, kc) || !same8(goodsPjjj, pjjj)
                       || !same8(goodsHyj, hyj))) {
        const QString more = change.set.isEmpty() ? QString() : QLatin1Char(',') + change.set;
        db::Statement st(c, QStringLiteral("update jxc_goods set g_kc=?,g_pjjj=?,g_hyj=?%1 where g_sn=?").arg(more));
        st.bind(1, kc).bind(2, pjjj).bind(3, hyj);
        int i = 4;
        for (const QVariant& v : change.params) {
            if (v.typeId() == QMetaType::QString)
                st.bind(i++, v.toString());
            else
                st.bind(i++, v.toDouble());
        }
        st.bind(i, goodsUtf8);
        // Nothing is read of it: on a server it goes with the next line's first read.
        st.runAgain();
    }
    tx.commit();
}

}  // namespace jxc::posting
