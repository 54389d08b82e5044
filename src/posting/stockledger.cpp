#include "posting/stockledger.h"

#include "posting/postingsteps.h"
#include "posting/rounding.h"
#include "posting/decimals.h"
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

    // One round trip opens the walk: part 0 the last row before the date (the opening figures),
    // part 1 the goods row, part 2 the first slice of the rows from the date on.
#define JXC_COLUMNS "id,gl_flag,gl_sl,gl_zje,gl_dj,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje,gl_kdrq"
#define JXC_OPENING(excluded)                                                                                   \
    QStringLiteral("select 0 as part," JXC_COLUMNS " from (select " JXC_COLUMNS " from jxc_goodslist "            \
                   "where g_sn=? and gl_kdrq<? order by gl_kdrq desc,id desc limit 1) a "                       \
                   "union all select 1,0,'',0,0,0,0,0,g_kc,g_pjjj,g_hyj,'' from (select g_kc,g_pjjj,g_hyj "     \
                   "from jxc_goods where g_sn=? limit 1) b "                                                  \
                   "union all select 2," JXC_COLUMNS " from (select " JXC_COLUMNS " from jxc_goodslist "       \
                   "where g_sn=? and gl_kdrq>=?" excluded " order by gl_kdrq,id limit 2048) c order by 1,12,2")
    static const QString openings[2] = {JXC_OPENING(""), JXC_OPENING(" and id<>?")};
#undef JXC_OPENING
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
    // A walk row as read; `slice` counts the rows of its slice read so far.
    auto readRow = [&](const db::Statement& st, int offset, size_t slice) {
        int flagSize = 0;
        const char* flag = st.utf8(offset + 1, &flagSize);
        LedgerRow r{st.integer(offset), movementOf(flag, flagSize), st.real(offset + 2), st.real(offset + 3),
                    st.real(offset + 4), 0, 0, 0, 0, 0, false};
        bool n[5];
        r.sqsl = st.real(offset + 5, &n[0]);
        r.sqje = st.real(offset + 6, &n[1]);
        r.kc = st.real(offset + 7, &n[2]);
        r.pjjj = st.real(offset + 8, &n[3]);
        r.kczje = st.real(offset + 9, &n[4]);
        r.anyNull = n[0] || n[1] || n[2] || n[3] || n[4];
        if (slice + 1 == kSlice) {
            int dateSize = 0;
            const char* date = st.utf8(offset + 10, &dateSize);
            lastDate = QByteArray(date, dateSize);
            lastId = r.id;
        }
        rows.push_back(r);
    };
    {
        db::Statement st(c, openings[leaveOut ? 1 : 0]);
        st.bind(1, goodsUtf8).bind(2, dateUtf8).bind(3, goodsUtf8).bind(4, goodsUtf8).bind(5, dateUtf8);
        if (leaveOut) st.bind(6, ledgerId);
        while (st.next()) {
            switch (st.integer(0)) {
            case 0:
                haveOpening = true;
                run = {st.real(8), st.real(10), st.real(9)};
                break;
            case 1:
                goodsFound = true;
                goodsNull = st.isNull(8) || st.isNull(9) || st.isNull(10);
                goodsKc = st.real(8);
                goodsPjjj = st.real(9);
                goodsHyj = st.real(10);
                break;
            default: readRow(st, 1, rows.size()); break;
            }
        }
    }
    if (!haveOpening)
        run = {0.0, 0.0, change.openingAverage ? change.openingAverage(goodsKc, goodsPjjj) : goodsPjjj};

    // The rows are walked in slices of the (g_sn, gl_kdrq, id) order: each slice is read in full
    // before any of its rows is written, and its pages are still in the cache when they are.
#define JXC_SLICE(excluded)                                                                                   \
    QStringLiteral("select id,gl_flag,gl_sl,gl_zje,gl_dj,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje,gl_kdrq "          \
                   "from jxc_goodslist where g_sn=? and (gl_kdrq,id)>(?,?)" excluded " order by gl_kdrq,id limit 2048")
    static const QString slices[2] = {JXC_SLICE(""), JXC_SLICE(" and id<>?")};
#undef JXC_SLICE

    db::Statement write(c, QStringLiteral("update jxc_goodslist set gl_sqsl=?,gl_sqje=?,gl_kc=?,gl_pjjj=?,gl_kczje=? "
                                          "where id=?"));
    bool walked = false;
    for (bool first = true;; first = false) {
        if (!first) {
            rows.clear();
            db::Statement st(c, slices[leaveOut ? 1 : 0]);
            st.bind(1, goodsUtf8).bind(2, lastDate).bind(3, lastId);
            if (leaveOut) st.bind(4, ledgerId);
            while (st.next()) readRow(st, 0, rows.size());
        }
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
            write.runAgain();
        }
        if (rows.size() < static_cast<size_t>(kSlice)) break;
    }

    if (leaveOut) {
        db::Statement st(c, QStringLiteral("delete from jxc_goodslist where id=?"));
        st.bind(1, ledgerId);
        st.run();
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
        int i = 1;
        st.bind(i++, kc).bind(i++, pjjj).bind(i++, hyj);
        for (const QVariant& v : change.params) {
            if (v.typeId() == QMetaType::QString)
                st.bind(i++, v.toString());
            else
                st.bind(i++, v.toDouble());
        }
        st.bind(i, goodsUtf8);
        st.run();
    }
    tx.commit();
}

}  // namespace jxc::posting
