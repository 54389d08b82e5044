#include "reports/stocksummary.h"

#include "core/datepreset.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "platform/db/likepattern.h"
#include "platform/db/connection.h"
#include "platform/db/rowinsert.h"
#include "platform/db/statement.h"
#include "posting/doctypes.h"
#include "posting/rounding.h"
#include "reports/costsync.h"

#include <cmath>
#include <cstring>

namespace jxc::reports {

namespace {

// The period's ledger rows, driven from the goods: each item's rows of the period are one range of
// the ledger's goods index, which also carries the columns summed, so the plan holds with or
// without the engine's statistics, for a month as for all time ("cross join" keeps that order on
// SQLite). Bound: the period's first and last day, the discount goods.
const QString kPeriodRows = QStringLiteral(
    "from jxc_goods g cross join jxc_goodslist l where l.g_sn=g.g_sn and l.gl_kdrq>=? and l.gl_kdrq<=? and g.g_sn<>?");

const QString kInsert = QStringLiteral(
    "insert into jxc_jxchz (g_sn,hz_kc,hz_kczje,hz_rksl,hz_rkzje,hz_cksl,hz_ckzje,hz_glkc,hz_glkczje,a_name) ");
const QStringList kColumns{QStringLiteral("g_sn"),    QStringLiteral("hz_kc"),   QStringLiteral("hz_kczje"),
                           QStringLiteral("hz_rksl"), QStringLiteral("hz_rkzje"), QStringLiteral("hz_cksl"),
                           QStringLiteral("hz_ckzje"), QStringLiteral("hz_glkc"), QStringLiteral("hz_glkczje"),
                           QStringLiteral("a_name")};

// The movements as the summary counts them. Inbound at their size: receipts, customer returns
// (and sales of negative quantity), requisition returns, production; signed: stock takes and
// opening entries; outbound at their size: sales, purchase returns, requisitions, rework returns.
// At cost, the sales side (customer returns, sales) counts its cost instead of its amount. The SQL
// below and addMovement() say the same rule, one for the engine and one for the program.
//
// Sales come first in each case: they are most of a shop's ledger, and a row stops at the kind it
// matches. Each sum names the kind once in a simple case: the ledger's million rows pass through
// four of them, and a chain of in-lists per row cost more than the reading itself.
QString sumsSelect(bool atCost)
{
    const QString salesSide = atCost ? QStringLiteral("abs(l.gl_zcb)") : QStringLiteral("abs(l.gl_zje)");
    // The kinds are the program's own lower-case codes. On the server they are compared as plain
    // text: a case-blind comparison would fold both sides of each of the million rows' tests. (A
    // file compares them without regard to case whatever the cast, as it does every text.)
    const QString kind = QStringLiteral("cast(l.gl_flag as text)");
    const QString inQty = QStringLiteral(
        "sum(case l.gl_flag when 'xs' then (case when l.gl_sl<0 then -l.gl_sl else 0 end) when 'cj' then abs(l.gl_sl) "
        "when 'xt' then abs(l.gl_sl) when 'lt' then abs(l.gl_sl) when 'sc' then abs(l.gl_sl) "
        "when 'pd' then l.gl_sl when 'qc' then l.gl_sl else 0 end)");
    const QString inAmount = QStringLiteral(
        "sum(case l.gl_flag when 'xs' then (case when l.gl_sl<0 then %1 else 0 end) when 'cj' then abs(l.gl_zje) "
        "when 'xt' then %2 when 'lt' then abs(l.gl_zje) when 'sc' then abs(l.gl_zje) "
        "when 'pd' then l.gl_zje when 'qc' then l.gl_zje else 0 end)")
                                 .arg(salesSide, salesSide);
    const QString outQty = QStringLiteral(
        "sum(case l.gl_flag when 'xs' then (case when l.gl_sl>0 then l.gl_sl else 0 end) when 'ct' then abs(l.gl_sl) "
        "when 'ly' then abs(l.gl_sl) when 'st' then abs(l.gl_sl) else 0 end)");
    const QString outAmount = QStringLiteral(
        "sum(case l.gl_flag when 'xs' then (case when l.gl_sl>0 then %1 else 0 end) when 'ct' then abs(l.gl_zje) "
        "when 'ly' then abs(l.gl_zje) when 'st' then abs(l.gl_zje) else 0 end)")
                                  .arg(salesSide);
    QString sums = QStringLiteral("%1,%2,%3,%4").arg(inQty, inAmount, outQty, outAmount);
    sums.replace(QStringLiteral("case l.gl_flag when"), QStringLiteral("case ") + kind + QStringLiteral(" when"));
    return QStringLiteral("select g.g_sn,%1 ").arg(sums) + kPeriodRows + QStringLiteral(" group by g.g_sn");
}

void addMovement(GoodsMovements& m, const char* kind, int size, double qty, double amount, double cost, bool atCost)
{
    if (size != 2) return;
    const double salesSide = std::abs(atCost ? cost : amount);
    // Without regard to case, as the file's own comparison of the kinds (| 0x20 lowers A-Z and
    // makes nothing else a lower-case letter).
    switch (((kind[0] | 0x20) << 8) | (kind[1] | 0x20)) {
    case ('x' << 8) | 's':
        if (qty < 0) {
            m.inQty -= qty;
            m.inAmount += salesSide;
        } else if (qty > 0) {
            m.outQty += qty;
            m.outAmount += salesSide;
        }
        break;
    case ('x' << 8) | 't':
        m.inQty += std::abs(qty);
        m.inAmount += salesSide;
        break;
    case ('c' << 8) | 'j':
    case ('l' << 8) | 't':
    case ('s' << 8) | 'c':
        m.inQty += std::abs(qty);
        m.inAmount += std::abs(amount);
        break;
    case ('p' << 8) | 'd':
    case ('q' << 8) | 'c':
        m.inQty += qty;
        m.inAmount += amount;
        break;
    case ('c' << 8) | 't':
    case ('l' << 8) | 'y':
    case ('s' << 8) | 't':
        m.outQty += std::abs(qty);
        m.outAmount += std::abs(amount);
        break;
    default:
        break;
    }
}

// The discount goods carries its totals only: what purchases and sales booked on it.
const QString kDiscountSums = QStringLiteral(
    "select g_sn,0,0,0,sum(case when gl_flag='cj' then gl_zje else 0 end),0,"
    "sum(case when gl_flag='xs' then gl_zje else 0 end),0,0,? from jxc_goodslist "
    "where g_sn=? and gl_kdrq>=? and gl_kdrq<=? group by g_sn");

// The goods condition of the key over the goods item's code, short code, name and size.
QString keyCondition(const QString& alias, const QString& key, db::Params& p)
{
    if (key.isEmpty()) return {};
    QStringList parts;
    for (const char* col : {"g_sn", "g_jm", "g_name", "gg_name"}) {
        parts << QStringLiteral("%1.%2 like ? escape '\\'").arg(alias, QLatin1String(col));
        p << db::likeContains(key);
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The row of each goods item that holds its stock at a point: the last one by date and id among
// `bound` ("y.gl_kdrq<=?" or "y.gl_kdrq<?"), found through the goods index.
QString lastRowSql(const QString& bound)
{
    return QStringLiteral("(select y.id from jxc_goodslist y where y.g_sn=g.g_sn and ") + bound +
           QStringLiteral(" order by y.gl_kdrq desc,y.id desc limit 1)");
}

}  // namespace

std::vector<GoodsMovements> periodMovements(db::Connection& c, const QString& from, const QString& to, bool atCost,
                                            MovementSumming by)
{
    std::vector<GoodsMovements> out;
    if (by == MovementSumming::ByEngine) {
        db::Statement pass(c, sumsSelect(atCost));
        pass.bindAll({from, to, posting::discountGoods()});
        while (pass.next()) out.push_back({pass.text(0), pass.real(1), pass.real(2), pass.real(3), pass.real(4)});
        return out;
    }
    // Item by item: the order is the goods index's own on a file, so it costs no sorting there.
    db::Statement rows(c, QStringLiteral("select g.g_sn,l.gl_flag,l.gl_sl,l.gl_zje,l.gl_zcb ") + kPeriodRows +
                              QStringLiteral(" order by g.g_sn"));
    rows.bindAll({from, to, posting::discountGoods()});
    QByteArray current;
    GoodsMovements* m = nullptr;
    while (rows.next()) {
        int size = 0;
        const char* goods = rows.utf8(0, &size);
        if (!m || current.size() != size || std::memcmp(current.constData(), goods, static_cast<size_t>(size)) != 0) {
            current = QByteArray(goods, size);
            out.push_back({QString::fromUtf8(current)});
            m = &out.back();
        }
        int kindSize = 0;
        const char* kind = rows.utf8(1, &kindSize);
        addMovement(*m, kind, kindSize, rows.real(2), rows.real(3), atCost ? rows.real(4) : 0.0, atCost);
    }
    return out;
}

cmd::Outcome buildStockSummary(db::Connection& c, const StockSummaryInput& in)
{
    const QString d1 = periodStartText(in.from);
    const QString d2 = periodEndText(in.to);
    const QString key = safeSqlText(in.key.trimmed());
    const QString& who = in.operatorName;
    db::Transaction t(c);
    c.exec(QStringLiteral("delete from jxc_jxchz where a_name=?"), {who});
    // The period's sums are read and then written: a server reads the ledger with several workers
    // for a plain read, but with one for an insert of what it reads, and the pass over the ledger
    // is most of the build's time there. The rows are few (one per goods item).
    {
        const std::vector<GoodsMovements> moved = periodMovements(
            c, d1, d2, in.atCost, c.rowsTravel() ? MovementSumming::ByEngine : MovementSumming::ByReading);
        db::RowInsert rows(c, QStringLiteral("jxc_jxchz"), kColumns);
        for (const GoodsMovements& m : moved)
            rows.add({m.goods, 0.0, 0.0, m.inQty, m.inAmount, m.outQty, m.outAmount, 0.0, 0.0, who});
        rows.send();
    }
    c.exec(kInsert + kDiscountSums, {who, posting::discountGoods(), d1, d2});

    // Closing: each goods item's last row up to the period's end (with "统计本期", only when that
    // row lies in the period, that is when the item moved in it).
    {
        db::Params p{who, d2};
        QString sql = kInsert + QStringLiteral("select g.g_sn,0,0,0,0,0,0,x.gl_kc,x.gl_kczje,? from jxc_goods g "
                                               "inner join jxc_goodslist x on x.id=") +
                      lastRowSql(QStringLiteral("y.gl_kdrq<=?")) + QStringLiteral(" where g.g_sn<>'00000000'");
        if (in.periodOnly) {
            sql += QStringLiteral(" and x.gl_kdrq>=?");
            p << d1;
        }
        sql += keyCondition(QStringLiteral("g"), key, p);
        c.exec(sql, p);
    }
    // Opening: the last row before the period, of the items listed (with "统计本期" only those
    // already in the work table). A period from the ledger's first day on (all time) has none, and
    // one look at the date index spares a search per goods item.
    db::Statement before(c, QStringLiteral("select 1 from jxc_goodslist where gl_kdrq<? limit 1"));
    before.bind(1, d1);
    if (before.next()) {
        before.reset();
        // The row found lies before the period; saying so of x as well lets the server read only
        // those rows (none over all time) instead of hashing the whole ledger against the goods.
        db::Params p{who, d1, d1};
        QString sql = kInsert + QStringLiteral("select g.g_sn,x.gl_kc,x.gl_kczje,0,0,0,0,0,0,? from jxc_goods g "
                                               "inner join jxc_goodslist x on x.id=") +
                      lastRowSql(QStringLiteral("y.gl_kdrq<?")) +
                      QStringLiteral(" where x.gl_kdrq<? and g.g_sn<>'00000000'");
        if (in.periodOnly) {
            sql += QStringLiteral(" and g.g_sn in (select distinct g_sn from jxc_jxchz where a_name=?)");
            p << who;
        }
        sql += keyCondition(QStringLiteral("g"), key, p);
        c.exec(sql, p);
    }
    t.commit();
    return cmd::Outcome::done();
}

LedgerReportSql stockSummarySql(const StockSummaryInput& in)
{
    LedgerReportSql out;
    db::Params& p = out.params;
    QString sql = QStringLiteral(
        "select k.g_sn,k.gl_kc,k.gl_kczje,k.rksl,k.rkzje,k.cksl,k.ckzje,k.glkc,k.glkczje,");
    if (in.atCost)
        sql += QStringLiteral("k.gl_kc+k.rksl-k.cksl-k.glkc as cesl,k.gl_kczje+k.rkzje-k.ckzje-k.glkczje as ceje,");
    sql += QStringLiteral(
        "c.gc_name,b.g_name,b.dw_name,b.gg_name,b.color_name from (select g_sn,sum(hz_kc) as gl_kc,"
        "sum(hz_kczje) as gl_kczje,sum(hz_rksl) as rksl,sum(hz_rkzje) as rkzje,sum(hz_cksl) as cksl,"
        "sum(hz_ckzje) as ckzje,sum(hz_glkc) as glkc,sum(hz_glkczje) as glkczje from jxc_jxchz where a_name=? "
        "group by g_sn) k inner join jxc_goods b on k.g_sn=b.g_sn inner join jxc_goodsclass c on b.gc_sn=c.gc_sn "
        "where 1=1");
    p << in.operatorName;
    sql += keyCondition(QStringLiteral("b"), safeSqlText(in.key.trimmed()), p);
    if (!in.classCode.isEmpty()) {
        sql += QStringLiteral(" and b.gc_sn like ? escape '\\'");
        p << db::likePrefix(in.classCode);
    }
    out.sql = sql + QStringLiteral(" order by b.g_sn");
    return out;
}

QStringList goodsToRepair(const QList<SummaryDifference>& rows)
{
    QStringList out;
    for (const SummaryDifference& r : rows)
        if (posting::keep8(std::abs(r.amount)) > 1 && r.goods != posting::discountGoods() && !out.contains(r.goods)) out << r.goods;
    return out;
}

QString differenceCheckQuestion() { return QStringLiteral("金额核对会修改数据，\r\n\r\n并且不可恢复。现在是否核对？"); }

cmd::Outcome checkDifferences(db::Connection& c, const QStringList& goods, const QString& fromDate, bool rewriteLines,
                              const cmd::Answers& answers)
{
    if (csCs032 == u"1") return cmd::Outcome::refused(costSyncFifoRefusal());
    if (auto q = answers.ask(differenceCheckQuestion())) return *q;
    db::Transaction t(c);
    for (const QString& code : goods) updateglist(c, code, fromDate, rewriteLines);
    t.commit();
    return cmd::Outcome::done(costSyncDoneText());
}

}  // namespace jxc::reports
