#include "posting/postdocument.h"

#include "core/oplog.h"
#include "posting/fifo.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"
#include "posting/stockledger.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace jxc::posting {

namespace {

struct Partner {
    QString name;
    QString address;  // customers: kept on the ledger rows as ck_name
};

Partner partnerOf(db::Connection& c, Side side, const QString& code)
{
    QString sql;
    switch (side) {
    case Side::Supplier: sql = QStringLiteral("select ghs_name,'' from jxc_ghsxx where ghs_sn=? limit 1"); break;
    case Side::Customer: sql = QStringLiteral("select kh_name,kh_address from jxc_khxx where kh_sn=? limit 1"); break;
    case Side::Department: sql = QStringLiteral("select de_name,'' from jxc_dept where de_sn=? order by id limit 1"); break;
    case Side::None: return {};
    }
    db::Statement st(c, sql);
    st.bind(1, code);
    if (!st.next()) return {};
    return {st.text(0), st.text(1)};
}

// The header's profit, from the lines' costs as entered (before FIFO re-costs them): amount less
// cost for a sale, cost less amount for a return.
void writeProfit(db::Connection& c, const DocTypeInfo& t, const QString& number)
{
    const QString a = QStringLiteral("coalesce(%1,0)").arg(col(t.l.amount));
    const QString k = QStringLiteral("coalesce(%1,0)").arg(col(t.l.cost));
    double profit = 0;
    {
        db::Statement st(c, QStringLiteral("select coalesce(sum(%1-%2),0) from %3 where gl_djh=?")
                            .arg(t.ledgerSign > 0 ? a : k, t.ledgerSign > 0 ? k : a, col(t.lines)));
        st.bind(1, number);
        if (st.next()) profit = keep8(st.real(0));
    }
    db::Statement up(c, QStringLiteral("update %1 set %2=? where gl_djh=?").arg(col(t.header), col(t.h.profit)));
    up.bind(1, profit).bind(2, number).runAgain();
}

// One stock-ledger row per line whose goods row exists, in line order; the running columns are
// left to the recompute. A return's rows carry the negated quantity and amount.
void insertLedgerRows(db::Connection& c, const CommandContext& x, const DocTypeInfo& t, const DocHeader& h,
                      const Partner& p)
{
    const QString sign = t.ledgerSign < 0 ? QStringLiteral("-") : QString();
    auto line = [](const char* column) { return QStringLiteral("coalesce(b.%1,0)").arg(col(column)); };
    // Names are joined with coalesce: a missing barcode note or gift mark must not empty the name.
    const QString name = *t.discount.giftColumn
        ? QStringLiteral("coalesce(d.g_name,'')||coalesce(b.g_tmbz,'')||coalesce(b.%1,'')").arg(col(t.discount.giftColumn))
        : QStringLiteral("d.g_name");
    const bool costed = *t.l.cost;
    const QString profit = costed ? QStringLiteral("round(%1-%2,8)")
                                        .arg(t.ledgerSign > 0 ? line(t.l.amount) : line(t.l.cost),
                                             t.ledgerSign > 0 ? line(t.l.cost) : line(t.l.amount))
                                  : QStringLiteral("0");
    QString columns = QStringLiteral(
        "gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,a_name,ghs_sn,ghs_name,gg_name,"
        "color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_note,gl_kc,gl_kczje,gl_sqsl,gl_sqje,gl_pjjj,gl_checker,gl_chkrq");
    QString values = QStringLiteral("?,b.gl_djh,?,b.%1,%2,d.g_jm,d.dw_name,round(1.0*%3/b.%4,8),%5%6,%5%7,%8,b.%9,?,?,"
                                    "d.gg_name,d.color_name,")
                         .arg(col(t.l.goods), name, line(t.l.price), col(t.l.factor), sign, line(t.l.totalQty),
                              line(t.l.amount), profit, col(t.l.owner))
                     + line(t.l.remaining) + QStringLiteral(",'',0,?,0,0,0,0,d.g_pjjj,?,?");
    for (const QString& copied : col(t.l.copied).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        columns += QLatin1Char(',') + copied;
        values += QStringLiteral(",b.") + copied;
    }
    db::Params extra;
    if (t.side == Side::Customer) {
        columns += QStringLiteral(",ck_name");
        values += QStringLiteral(",?");
        extra << p.address;
    }
    if (costed) {
        columns += QStringLiteral(",gl_cbj,gl_zcb");
        values += QStringLiteral(",round(1.0*%1/b.%2,8),%3%4").arg(line(t.l.costPrice), col(t.l.factor), sign, line(t.l.cost));
    }
    if (*t.h.number2) {
        columns += QStringLiteral(",gl_djh2");
        values += QStringLiteral(",?");
        extra << h.number2;
    }
    if (*t.h.project) {
        columns += QStringLiteral(",xm_name");
        values += QStringLiteral(",?");
        extra << h.project;
    }
    db::Statement st(c, QStringLiteral("insert into jxc_goodslist (%1) select %2 from %3 b join jxc_goods d on b.%4=d.g_sn "
                                   "where b.gl_djh=? order by b.id")
                        .arg(columns, values, col(t.lines), col(t.l.goods)));
    st.bind(1, col(t.flag)).bind(2, h.date).bind(3, h.partner).bind(4, p.name).bind(5, h.note);
    st.bind(6, x.operatorName).bind(7, x.today);
    int i = 8;
    for (const QVariant& v : extra) st.bind(i++, v.toString());
    st.bind(i, h.number).runAgain();
}

// A requisition audited again keeps what was returned against its lines: each line's returned
// quantity is counted afresh from the audited returns that name it (in the line's unit, as the
// return's audit raises it), and the write-off starts over.
void countReturns(db::Connection& c, const DocTypeInfo& t, const QString& number)
{
    const DocTypeInfo& r = docTypeInfo(DocType::LT);
    c.exec(QStringLiteral("update %1 set %2=0,%3=coalesce((select round(sum(1.0*coalesce(b.%4,0)/nullif(b.%5,0)),8) "
                          "from %6 b where b.id2=%1.id and b.gl_djh like ? and exists(select 1 from %7 h "
                          "where h.gl_djh=b.gl_djh and h.%8=1)),0) where gl_djh=?")
               .arg(col(t.lines), col(t.l.writtenOff), col(t.l.returnedHere), col(r.l.totalQty), col(r.l.factor),
                    col(r.lines), col(r.header), col(r.h.status)),
           {QLatin1String(r.code) + QLatin1Char('%'), number});
}

// Each return line raises the returned quantity of the line it names by its own quantity in
// that line's unit (its base quantity over its factor: the return keeps the requisition line's
// unit); two return lines on one requisition line raise it once each.
void raiseSourceLines(db::Connection& c, const DocTypeInfo& t, const QString& number)
{
    c.exec(QStringLiteral("update %1 set %2=round(coalesce(%2,0)+(select sum(1.0*coalesce(b.%3,0)/b.%4) from %1 b "
                          "where b.gl_djh=? and b.id2=%1.id),8) where id in (select id2 from %1 where gl_djh=?)")
               .arg(col(t.lines), col(t.l.returned), col(t.l.totalQty), col(t.l.factor)),
           {number, number});
}

void fifoAfterLedger(db::Connection& c, const DocTypeInfo& t, const DocHeader& h)
{
    if (t.fifo == FifoRole::Layers) writeLedgerLayers(c, h.number, col(t.flag), h.date);
    if (t.fifo == FifoRole::LineLayers) writeSalesReturnLayers(c, h.number, h.date);
}

// The goods row of one posted ledger row, settled with the recompute in one write.

// A purchase receipt or return, a production receipt or a rework return re-averages the cost:
// the walk of an item without earlier rows opens at the provisional average of the stock with the
// row. The receipts keep their price per base unit as the last purchase price; all count the
// purchase (a return counts it back); the supplier's documents name him as the item's main
// supplier (a department is no supplier).
GoodsRowChange purchaseGoodsRow(const CommandContext& x, const DocTypeInfo& t, const DocHeader& h, const PostedRow& r)
{
    GoodsRowChange change;
    change.openingAverage = [&x, r](double stock, double average) {
        return provisionalAverage({stock, average}, r.qty, r.amount, r.price, x.decimals);
    };
    change.set = QStringLiteral("g_cgpl=coalesce(g_cgpl,0)%1").arg(t.purchaseCounter > 0 ? QStringLiteral("+1") : QStringLiteral("-1"));
    if (t.purchaseCounter > 0) {
        change.set += QStringLiteral(",g_scjj=?");
        change.params << r.price;
    }
    if (t.side == Side::Supplier) {
        change.set += QStringLiteral(",ghs_sn=?");
        change.params << h.partner;
    }
    return change;
}

// A sale or customer return moves stock at the average of the day and counts the sale.
GoodsRowChange salesGoodsRow(const CommandContext&, const DocTypeInfo& t, const DocHeader&, const PostedRow&)
{
    GoodsRowChange change;
    change.set = QStringLiteral("g_xspl=coalesce(g_xspl,0)%1").arg(t.salesCounter > 0 ? QStringLiteral("+1") : QStringLiteral("-1"));
    return change;
}

using GoodsRowStep = GoodsRowChange (*)(const CommandContext&, const DocTypeInfo&, const DocHeader&, const PostedRow&);

GoodsRowStep goodsRowStep(const DocTypeInfo& t)
{
    if (t.purchaseCounter != 0 && (t.side == Side::Supplier || t.side == Side::Department)) return purchaseGoodsRow;
    if (t.salesCounter != 0) return salesGoodsRow;
    return nullptr;
}

// The customer's last price of each goods item sold, per base unit: the price of the item's last
// row; a gift's price of 0 is no price the customer traded at. A few statements per document,
// not one or two per line: the prices the customer has are updated, the missing ones added.
void writeCustomerPrices(db::Connection& c, const CommandContext& x, const DocTypeInfo& t, const DocHeader& h,
                         const std::vector<PostedRow>& rows)
{
    QSet<qint64> gifts;
    {
        db::Statement st(c, QStringLiteral("select id2 from %1 where gl_djh=? and coalesce(%2,'')<>''")
                                .arg(col(t.lines), col(t.discount.giftColumn)));
        st.bind(1, h.number);
        while (st.next()) gifts.insert(st.integer(0));
    }
    QStringList goods;  // in the order of their first row
    QHash<QString, double> price;
    for (const PostedRow& r : rows) {
        if (gifts.contains(r.id2)) continue;
        if (!price.contains(r.goods)) goods << r.goods;
        price[r.goods] = r.price;
    }
    const QString note = QStringLiteral("最近交易价");
    constexpr qsizetype kChunk = 300;  // bound values per statement stay far below any engine's limit
    for (qsizetype from = 0; from < goods.size(); from += kChunk) {
        const QStringList part = goods.mid(from, kChunk);
        const QString marks = QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','));
        db::Params cases, in;
        for (const QString& g : part) {
            cases << g << price[g];
            in << g;
        }
        c.exec(QStringLiteral("update jxc_khbj set kb_dj=case g_sn%1 end,kb_date=?,kb_note=? where kh_sn=? and g_sn in (%2)")
                   .arg(QStringLiteral(" when ? then ?").repeated(part.size()), marks),
               cases + db::Params{x.today, note, h.partner} + in);
        QSet<QString> have;
        {
            db::Statement st(c, QStringLiteral("select g_sn from jxc_khbj where kh_sn=? and g_sn in (%1)").arg(marks));
            st.bind(1, h.partner);
            for (qsizetype i = 0; i < part.size(); ++i) st.bind(static_cast<int>(i + 2), part[i]);
            while (st.next()) have.insert(st.text(0));
        }
        QStringList values;
        db::Params params;
        for (const QString& g : part) {
            if (have.contains(g)) continue;
            values << QStringLiteral("(?,?,?,?,?,?)");
            params << g << h.partner << price[g] << note << x.today << x.operatorName;
        }
        if (!values.isEmpty())
            c.exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj,kb_note,kb_date,a_name) values ") + values.join(QLatin1Char(',')),
                   params);
    }
}

// A stock take books, for each line whose counted quantity differs from the booked one at 8
// decimals, the difference at the goods item's average cost as it stands at the audit (the amount
// rounded to the total decimals), named after the goods' main supplier. No partner row, no FIFO
// layers, no counters: the recompute of each row settles the stock. The rows go in with a few
// statements per document, not one per line, since a count covers the whole store.
void insertCountRows(db::Connection& c, const CommandContext& x, const DocTypeInfo& t, const DocHeader& h)
{
    struct CountRow {
        QString goods, name, jm, unit, owner, supplier, spec, colour;
        double price, qty, amount;
    };
    std::vector<CountRow> rows;
    {
        db::Statement st(c, QStringLiteral("select b.%1,d.g_name,d.g_jm,d.dw_name,b.%2,d.ghs_sn,d.gg_name,d.color_name,"
                                           "coalesce(d.g_pjjj,0),coalesce(b.%3,0),coalesce(b.%4,0) from %5 b "
                                           "join jxc_goods d on b.%1=d.g_sn where b.gl_djh=? order by b.id")
                                .arg(col(t.l.goods), col(t.l.owner), col(t.l.totalQty), col(t.l.booked), col(t.lines)));
        st.bind(1, h.number);
        while (st.next()) {
            const double diff = keep8(st.real(9) - st.real(10));
            if (sign8(diff) == 0) continue;
            const double price = st.real(8);
            rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6),
                            st.text(7), price, diff, roundTo(price * diff, x.decimals.total)});
        }
    }
    const QString note = QStringLiteral("库存盘点");
    constexpr size_t kChunk = 50;  // 19 bound values a row stay far below any engine's limit
    for (size_t from = 0; from < rows.size(); from += kChunk) {
        const size_t to = std::min(rows.size(), from + kChunk);
        QStringList values;
        db::Params params;
        for (size_t i = from; i < to; ++i) {
            const CountRow& r = rows[i];
            values << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,'',0,?,0,0,0,?,?,0,0,'')");
            params << col(t.flag) << h.number << h.date << r.goods << r.name << r.jm << r.unit << r.price << r.qty
                   << r.amount << r.owner << r.supplier << note << r.spec << r.colour << r.qty << note
                   << x.operatorName << x.today;
        }
        c.exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,"
                              "gl_zje,gl_lr,a_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_note,"
                              "gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,t_ph) values ")
                   + values.join(QLatin1Char(',')),
               params);
    }
}

void postCount(db::Connection& c, const CommandContext& x, const DocTypeInfo& t, const DocHeader& h)
{
    insertCountRows(c, x, t, h);
    const std::vector<PostedRow> rows = postedRows(c, h.number);
    for (const PostedRow& r : rows) recalcStockLedger(c, {r.id, r.goods, r.date}, false, GoodsRowChange{}, x.decimals);
    writeLog(c, x.operatorName, text(t.auditLog).arg(h.number).arg(rows.size()));
}

}  // namespace

bool canPost(DocType type)
{
    const DocTypeInfo& t = docTypeInfo(type);
    return t.side == Side::Supplier || t.side == Side::Customer || type == DocType::LY || type == DocType::LT
        || type == DocType::SC || type == DocType::ST || type == DocType::PD;
}

QString sourceOverrun(db::Connection& c, DocType type, const QString& number)
{
    const DocTypeInfo& t = docTypeInfo(type);
    if (t.lineKey != LineKey::SourceLine) return {};
    const DocTypeInfo& s = docTypeInfo(DocType::LY);
    struct Returned {
        QString goods;
        double qty = 0;  // in the requisition line's unit
    };
    std::vector<qint64> order;
    QHash<qint64, Returned> byLine;
    {
        db::Statement st(c, QStringLiteral("select id2,%1,%2,%3 from %4 where gl_djh=? order by id")
                                .arg(col(t.l.goods), col(t.l.totalQty), col(t.l.factor), col(t.lines)));
        st.bind(1, number);
        while (st.next()) {
            const qint64 line = st.integer(0);
            const double factor = sign8(st.real(3)) > 0 ? st.real(3) : 1.0;
            if (!byLine.contains(line)) {
                order.push_back(line);
                byLine.insert(line, {st.text(1), 0});
            }
            byLine[line].qty += st.real(2) / factor;
        }
    }
    // The open quantity of a line of an audited requisition; a line that is gone or whose
    // requisition is no longer audited has nothing open.
    db::Statement open(c, QStringLiteral("select coalesce(a.%1,0)-coalesce(a.%2,0)-coalesce(a.%3,0) from %4 a "
                                         "where a.id=? and a.gl_djh like ? and exists(select 1 from %5 h where "
                                         "h.gl_djh=a.gl_djh and h.%6=1)")
                              .arg(col(s.l.qty), col(s.l.returnedHere), col(s.l.writtenOff), col(s.lines), col(s.header),
                                   col(s.h.status)));
    for (qint64 line : order) {
        open.bind(1, line).bind(2, QLatin1String(s.code) + QLatin1Char('%'));
        const double left = open.next() ? open.real(0) : 0;
        open.reset();
        const Returned& r = byLine[line];
        if (keep8(r.qty) > keep8(left))
            return QStringLiteral("单据：%1 的商品“%2”退回数量不能大于剩余数量！").arg(number, r.goods);
    }
    return {};
}

void postDocument(db::Connection& c, const CommandContext& x, DocType type, const DocHeader& h)
{
    const DocTypeInfo& t = docTypeInfo(type);
    if (t.direction == StockDirection::Count) return postCount(c, x, t, h);
    if (t.side == Side::Supplier || t.side == Side::Customer) appendPartnerRow(c, t, h);
    if (*t.h.profit) writeProfit(c, t, h.number);
    if (t.lineKey == LineKey::Own)
        sendWrite(c, QStringLiteral("update %1 set id2=id where gl_djh=?").arg(col(t.lines)), {h.number});
    else
        raiseSourceLines(c, t, h.number);
    if (*t.l.returnedHere) countReturns(c, t, h.number);
    // FIFO before the ledger rows are written: a sale's lines get their FIFO cost here, so its
    // ledger rows carry it.
    if (x.fifo) fifoTakeDocument(c, t, h.number, h.date);

    insertLedgerRows(c, x, t, h, partnerOf(c, t.side, h.partner));
    // A sale's discount line is profit in full.
    if (*t.h.profit && t.discount.applies)
        sendWrite(c, QStringLiteral("update jxc_goodslist set gl_lr=gl_zje where g_sn=? and gl_djh=?"), {discountGoods(), h.number});

    const std::vector<PostedRow> rows = postedRows(c, h.number);
    const GoodsRowStep step = goodsRowStep(t);
    for (const PostedRow& r : rows)
        recalcStockLedger(c, {r.id, r.goods, r.date}, false, step ? step(x, t, h, r) : GoodsRowChange{}, x.decimals);
    if (t.side == Side::Customer && *t.discount.giftColumn) writeCustomerPrices(c, x, t, h, rows);

    writeLog(c, x.operatorName, text(t.auditLog).arg(h.number).arg(rows.size()));
    if (x.fifo) fifoAfterLedger(c, t, h);
}

}  // namespace jxc::posting
