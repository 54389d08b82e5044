#include "posting/fifo.h"

#include "posting/doctypes.h"
#include "posting/postingsteps.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QStringList>

#include <optional>

#include <vector>

namespace jxc::posting {

namespace {

// Text equality without regard to ASCII case, as the schema's text columns compare.
QString foldCase(const QString& s)
{
    QString out = s;
    for (QChar& ch : out)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ch = QChar(ch.unicode() | 0x20);
    return out;
}

struct Layer {
    qint64 id;
    QString number;
    qint64 id2;
    double price;
    double remaining;
    QString flag;
    bool open = true;  // its remaining quantity is above 0 at 8 decimals
};

const QString kLayerColumns = QStringLiteral("select id,gl_djh,id2,gl_dj,gl_sysl,g_sn,gl_flag from jxc_rklist ");

// The open layers of the goods a command consumes, read once and kept as they are consumed, so
// that every line after the first takes from what the lines before it left. Each take lowers
// its layer (by the layer's own row, so layers that share a key stay apart) and records itself.
class LayerBook {
public:
    LayerBook(db::Connection& c, const QString& number, const QString& date, const QString& kind)
        : number_(number), day_(date.left(10)), kind_(kind),
          lower_(c, QStringLiteral("update jxc_rklist set gl_sysl=? where id=?")),
          record_(c, QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_djh2,rkid,"
                                    "ckid) values (?,?,?,?,?,?,?,?,?,?)"))
    {
    }

    // Reads the open layers of the goods of `where` ("g_sn=?" or "g_sn in (...)") in the order
    // they are consumed: by goods, then oldest first.
    void load(db::Connection& c, const QString& where, const QString& value)
    {
        db::Statement st(c, kLayerColumns + QStringLiteral("where %1 and round(gl_sysl,8)>0 order by g_sn,gl_kdrq,id").arg(where));
        st.bind(1, value);
        while (st.next())
            layers_[foldCase(st.text(5))].push_back({st.integer(0), st.text(1), st.integer(2), st.real(3), st.real(4), st.text(6)});
    }

    // Which layers a walk takes from: any, those of one document, those of one movement kind.
    enum class Only { Any, Number, Flag };

    // Takes up to `rest` for line `lineId2` of `goods` from its open layers in order (with `only`,
    // those whose number or kind is `value`); returns the cost of what was taken, counted from 0
    // for this walk.
    double take(const QString& goods, qint64 lineId2, double& rest, Only only = Only::Any, const QString& value = {})
    {
        double cost = 0;
        if (sign8(rest) <= 0) return cost;
        const auto found = layers_.find(foldCase(goods));
        if (found == layers_.end()) return cost;
        std::vector<Layer>& layers = *found;
        const QString wanted = foldCase(value);
        for (Layer& l : layers) {
            if (!l.open) continue;
            if (only != Only::Any && foldCase(only == Only::Number ? l.number : l.flag) != wanted) continue;
            const double take = l.remaining >= rest ? rest : l.remaining;
            cost = keep8(cost + take * l.price);
            rest = keep8(rest - take);
            l.remaining = keep8(l.remaining - take);
            l.open = sign8(l.remaining) > 0;
            lower_.bind(1, l.remaining).bind(2, l.id).runAgain();
            record_.bind(1, kind_).bind(2, number_).bind(3, day_).bind(4, goods).bind(5, keep8(take)).bind(6, l.price);
            record_.bind(7, cost).bind(8, l.number).bind(9, l.id2).bind(10, lineId2).runAgain();
            if (sign8(rest) <= 0) break;
        }
        return cost;
    }

private:
    QString number_, day_, kind_;
    QHash<QString, std::vector<Layer>> layers_;  // by goods, without regard to case
    db::Statement lower_, record_;
};

// The FIFO cost of a sale line: what the layers covered, the rest at the entered cost price
// (per line unit; the rest is in base units); the cost per line unit is 0 for a line of no quantity.
struct SaleLineCost {
    double cost;
    double unitCost;
};
SaleLineCost saleLineCost(double covered, double rest, double entered, double lineQty, double factor)
{
    double cost = covered;
    if (sign8(rest) > 0) cost = keep8(cost + rest * entered / factor);
    return {cost, sign8(lineQty) == 0 ? 0.0 : keep8(cost / lineQty)};
}

double lineFactor(const db::Statement& st, int column)
{
    return !st.isNull(column) && sign8(st.real(column)) > 0 ? st.real(column) : 1.0;
}

}  // namespace

void fifoAllocate(db::Connection& c, const QString& number, const QString& goods, const QString& date, qint64 lineId2,
                  const QString& kind, double qty)
{
    Work tx(c);
    double rest = keep8(qty);
    double cost = 0;
    if (sign8(rest) > 0) {
        LayerBook book(c, number, date, kind);
        book.load(c, QStringLiteral("g_sn=?"), goods);
        cost = book.take(goods, lineId2, rest);
    }
    if (kind == QLatin1String("xs")) {
        const DocTypeInfo& t = docTypeInfo(DocType::XS);
        double entered = 0, lineQty = 0, factor = 1;
        {
            db::Statement st(c, QStringLiteral("select %1,%2,%3 from %4 where gl_djh=? and id2=? order by id limit 1")
                                .arg(col(t.l.costPrice), col(t.l.qty), col(t.l.factor), col(t.lines)));
            st.bind(1, number).bind(2, lineId2);
            if (st.next()) {
                entered = st.real(0);
                lineQty = st.real(1);
                factor = lineFactor(st, 2);
            }
        }
        const SaleLineCost s = saleLineCost(cost, rest, entered, lineQty, factor);
        db::Statement up(c, QStringLiteral("update %1 set %2=?,%3=? where gl_djh=? and id2=?")
                            .arg(col(t.lines), col(t.l.costPrice), col(t.l.cost)));
        up.bind(1, s.unitCost).bind(2, s.cost).bind(3, number).bind(4, lineId2).run();
    }
    tx.commit();
}

namespace {

// Layers chosen by one extra column first (`column` = `value`), then the oldest of any source.
void allocatePreferring(db::Connection& c, const QString& number, const QString& goods, const QString& date,
                        qint64 lineId2, const QString& kind, double qty, LayerBook::Only only, const QString& value)
{
    Work tx(c);
    double rest = keep8(qty);
    if (sign8(rest) > 0) {
        LayerBook book(c, number, date, kind);
        book.load(c, QStringLiteral("g_sn=?"), goods);
        book.take(goods, lineId2, rest, only, value);
        book.take(goods, lineId2, rest);
    }
    tx.commit();
}

}  // namespace

void fifoAllocateFromReceipt(db::Connection& c, const QString& number, const QString& goods, const QString& date,
                             qint64 lineId2, const QString& receipt, double qty)
{
    allocatePreferring(c, number, goods, date, lineId2, QStringLiteral("ct"), qty, LayerBook::Only::Number, receipt);
}

void fifoAllocateFromProduction(db::Connection& c, const QString& number, const QString& goods, const QString& date,
                                qint64 lineId2, const QString& kind, double qty)
{
    allocatePreferring(c, number, goods, date, lineId2, kind, qty, LayerBook::Only::Flag, QStringLiteral("sc"));
}

void fifoTakeDocument(db::Connection& c, const DocTypeInfo& t, const QString& number, const QString& date)
{
    if (t.fifo != FifoRole::Consume && t.fifo != FifoRole::ConsumeReceiptFirst
        && t.fifo != FifoRole::ConsumeProductionFirst && t.fifo != FifoRole::LineLayers)
        return;
    Work tx(c);
    deleteConsumption(c, number);
    const QString kind = col(t.flag);
    const bool costsLines = t.type == DocType::XS;
    struct Line {
        qint64 id;
        qint64 id2;
        QString goods;
        double qty;  // base units
        QString source;
        double entered, lineQty, factor;
    };
    std::vector<Line> lines;
    {
        const QString source = *t.l.source ? QStringLiteral("coalesce(%1,'')").arg(col(t.l.source)) : QStringLiteral("''");
        const QString cost = costsLines ? QStringLiteral("%1,%2,%3").arg(col(t.l.costPrice), col(t.l.qty), col(t.l.factor))
                                        : QStringLiteral("0,0,1");
        db::Statement st(c, QStringLiteral("select id,id2,%1,%2,%3,%4 from %5 where gl_djh=? order by id")
                                .arg(col(t.l.goods), col(t.l.totalQty), source, cost, col(t.lines)));
        st.bind(1, number);
        while (st.next())
            lines.push_back({st.integer(0), st.integer(1), st.text(2), st.real(3), st.text(4), st.real(5), st.real(6),
                             lineFactor(st, 7)});
    }
    if (t.fifo == FifoRole::LineLayers) {
        // A customer return costs its lines that name no sale from the purchase prices.
        for (const Line& l : lines)
            if (l.source.isEmpty()) setSalesReturnCost(c, number, l.goods, date);
        tx.commit();
        return;
    }

    LayerBook book(c, number, date, kind);
    book.load(c, QStringLiteral("g_sn in (select %1 from %2 where gl_djh=?)").arg(col(t.l.goods), col(t.lines)), number);
    std::optional<db::Statement> lineCost;
    if (costsLines)
        lineCost.emplace(c, QStringLiteral("update %1 set %2=?,%3=? where id=?").arg(col(t.lines), col(t.l.costPrice), col(t.l.cost)));
    for (const Line& l : lines) {
        double rest = keep8(l.qty);
        if (t.fifo == FifoRole::ConsumeReceiptFirst && !l.source.isEmpty())
            book.take(l.goods, l.id2, rest, LayerBook::Only::Number, l.source);
        else if (t.fifo == FifoRole::ConsumeProductionFirst)
            book.take(l.goods, l.id2, rest, LayerBook::Only::Flag, QStringLiteral("sc"));
        const double cost = book.take(l.goods, l.id2, rest);
        if (lineCost) {
            // The audit has just set every line's id2 to its id, so the line is its own row.
            const SaleLineCost s = saleLineCost(cost, rest, l.entered, l.lineQty, l.factor);
            lineCost->bind(1, s.unitCost).bind(2, s.cost).bind(3, l.id).runAgain();
        }
    }
    tx.commit();
}

void setSalesReturnCost(db::Connection& c, const QString& number, const QString& goods, const QString& date)
{
    const DocTypeInfo& p = docTypeInfo(DocType::CJ);
    const DocTypeInfo& t = docTypeInfo(DocType::XT);
    const QString day = date.left(10);
    // A purchase line's price is per its own unit: divided by its factor it is per base unit.
    const QString purchase = QStringLiteral("select a.%1,a.%2 from %3 a join %4 b on a.gl_djh=b.gl_djh "
                                            "where b.%5=1 and a.g_sn=? and b.%6")
                                 .arg(col(p.l.price), col(p.l.factor), col(p.lines), col(p.header), col(p.h.status),
                                      col(p.h.date))
                             + QStringLiteral("%1? order by a.id %2 limit 1");
    double base = 0;
    bool found = false;
    for (const auto& [cmp, order] : {std::pair{"<=", "desc"}, std::pair{">", "asc"}}) {
        db::Statement st(c, purchase.arg(QLatin1String(cmp), QLatin1String(order)));
        st.bind(1, goods).bind(2, day);
        if (st.next()) {
            const double factor = st.isNull(1) || sign8(st.real(1)) <= 0 ? 1.0 : st.real(1);
            base = st.real(0) / factor;
            found = true;
            break;
        }
    }
    if (!found) {
        db::Statement st(c, QStringLiteral("select g_pjjj from jxc_goods where g_sn=? limit 1"));
        st.bind(1, goods);
        if (st.next()) base = st.real(0);
    }
    db::Statement up(c, QStringLiteral("update %1 set %2=round(?*(case when coalesce(%3,0)>0 then %3 else 1 end),8),"
                                   "%4=round(coalesce(%5,0)*?,8) where g_sn=? and gl_djh=?")
                        .arg(col(t.lines), col(t.l.costPrice), col(t.l.factor), col(t.l.cost), col(t.l.totalQty)));
    up.bind(1, base).bind(2, base).bind(3, goods).bind(4, number).run();
}

void fifoUndo(db::Connection& c, const QString& number)
{
    Work tx(c);
    struct Taken {
        QString layerNumber;
        double qty;
        qint64 layerId2;
    };
    std::vector<Taken> taken;
    {
        db::Statement st(c, QStringLiteral("select gl_djh2,gl_sl,rkid from jxc_cklist where gl_djh=? order by id"));
        st.bind(1, number);
        while (st.next()) taken.push_back({st.text(0), st.real(1), st.integer(2)});
    }
    // Added, then capped at the layer's quantity: a layer given back more than it lost stops full.
    db::Statement up(c, QStringLiteral("update jxc_rklist set gl_sysl=case when round(coalesce(gl_sysl,0)+?,8)>"
                                   "round(coalesce(gl_sl,0),8) then gl_sl else round(coalesce(gl_sysl,0)+?,8) end "
                                   "where gl_djh=? and id2=?"));
    for (const Taken& t : taken) {
        up.bind(1, t.qty).bind(2, t.qty).bind(3, t.layerNumber).bind(4, t.layerId2).run();
        up.reset();
    }
    deleteConsumption(c, number);
    tx.commit();
}

LayerTakers fifoTakers(db::Connection& c, const QString& receipt, int limit)
{
    LayerTakers t;
    db::Statement st(c, QStringLiteral("select gl_djh from jxc_cklist where gl_djh2=? group by gl_djh order by min(id)"));
    st.bind(1, receipt);
    while (st.next()) {
        if (t.total++ < limit) t.numbers << st.text(0);
    }
    return t;
}

void writeLedgerLayers(db::Connection& c, const QString& number, const QString& kind, const QString& date)
{
    Work tx(c);
    deleteLayers(c, number);
    // Quantity, amount, store, remaining quantity, key.
    QString columns = QStringLiteral("gl_sl,gl_zje,'',gl_sl,id2");
    if (kind == QLatin1String("sc"))
        columns = QStringLiteral("gl_sl,gl_zje,ck_sn,gl_sl,id");
    else if (kind == QLatin1String("lt"))
        columns = QStringLiteral("-1*(gl_sl),-1*(gl_zje),ck_sn,-1*(gl_sl),id2");
    const QStringList col = columns.split(QLatin1Char(','));
    db::Statement st(c, QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,"
                                   "gl_sysl,gl_dqkc,id2) select gl_flag,gl_djh,?,g_sn,gl_dj,%1,%2,%3,%4,0,%5 "
                                   "from jxc_goodslist where gl_djh=? order by id")
                        .arg(col[0], col[1], col[2], col[3], col[4]));
    st.bind(1, date.left(10)).bind(2, number).run();
    tx.commit();
}

void writeSalesReturnLayers(db::Connection& c, const QString& number, const QString& date)
{
    const DocTypeInfo& t = docTypeInfo(DocType::XT);
    Work tx(c);
    deleteLayers(c, number);
    // The layer's unit cost is per base unit, like its quantity.
    db::Statement st(c, QStringLiteral(
                        "insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) "
                        "select ?,gl_djh,?,g_sn,case when round(coalesce(%1,0),8)=0 then 0 else "
                        "round(coalesce(%2,0)/%1,8) end,coalesce(%1,0),coalesce(%2,0),'',coalesce(%1,0),0,id2 "
                        "from %3 where gl_djh=? order by id")
                        .arg(col(t.l.totalQty), col(t.l.cost), col(t.lines)));
    st.bind(1, col(t.flag)).bind(2, date.left(10)).bind(3, number).run();
    tx.commit();
}

void deleteLayers(db::Connection& c, const QString& number)
{
    db::Statement st(c, QStringLiteral("delete from jxc_rklist where gl_djh=?"));
    st.bind(1, number).run();
}

void deleteConsumption(db::Connection& c, const QString& number)
{
    db::Statement st(c, QStringLiteral("delete from jxc_cklist where gl_djh=?"));
    st.bind(1, number).run();
}

}  // namespace jxc::posting
