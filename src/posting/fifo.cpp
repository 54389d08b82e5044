#include "posting/fifo.h"

#include "posting/doctypes.h"
#include "posting/postingsteps.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"

#include <QStringList>

#include <vector>

namespace jxc::posting {

namespace {

struct Layer {
    qint64 id;
    QString number;
    qint64 id2;
    double price;
    double remaining;
};

std::vector<Layer> openLayers(db::Connection& c, const QString& sql, const QString& goods, const QString& extra)
{
    std::vector<Layer> layers;
    db::Statement st(c, sql);
    st.bind(1, goods);
    if (!extra.isNull()) st.bind(2, extra);
    while (st.next()) layers.push_back({st.integer(0), st.text(1), st.integer(2), st.real(3), st.real(4)});
    return layers;
}

// Takes up to `rest` from the layers in order; returns the cost of what was taken. Each take
// lowers its layer (by the layer's own row, so layers that share a key stay apart) and records
// the running cost of this walk.
double consume(db::Connection& c, const std::vector<Layer>& layers, const QString& number, const QString& goods,
               const QString& date, qint64 lineId2, const QString& kind, double& rest)
{
    double cost = 0;
    if (sign8(rest) <= 0) return cost;
    for (const Layer& l : layers) {
        const double take = l.remaining >= rest ? rest : l.remaining;
        cost = keep8(cost + take * l.price);
        rest = keep8(rest - take);
        db::Statement up(c, QStringLiteral("update jxc_rklist set gl_sysl=? where id=?"));
        up.bind(1, keep8(l.remaining - take)).bind(2, l.id).run();
        db::Statement ins(c, QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,"
                                        "gl_djh2,rkid,ckid) values (?,?,?,?,?,?,?,?,?,?)"));
        ins.bind(1, kind).bind(2, number).bind(3, date.left(10)).bind(4, goods).bind(5, keep8(take))
            .bind(6, l.price).bind(7, cost).bind(8, l.number).bind(9, l.id2).bind(10, lineId2).run();
        if (sign8(rest) <= 0) break;
    }
    return cost;
}

const QString kLayerColumns = QStringLiteral("select id,gl_djh,id2,gl_dj,gl_sysl from jxc_rklist ");

double allocateOldest(db::Connection& c, const QString& number, const QString& goods, const QString& date,
                      qint64 lineId2, const QString& kind, double& rest)
{
    if (sign8(rest) <= 0) return 0;
    const auto layers = openLayers(
        c, kLayerColumns + QStringLiteral("where g_sn=? and round(gl_sysl,8)>0 order by gl_kdrq,id"), goods, {});
    return consume(c, layers, number, goods, date, lineId2, kind, rest);
}

}  // namespace

void fifoAllocate(db::Connection& c, const QString& number, const QString& goods, const QString& date, qint64 lineId2,
                  const QString& kind, double qty)
{
    Work tx(c);
    double rest = keep8(qty);
    double cost = allocateOldest(c, number, goods, date, lineId2, kind, rest);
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
                if (!st.isNull(2) && sign8(st.real(2)) > 0) factor = st.real(2);
            }
        }
        // The entered cost price is per line unit; the rest is in base units.
        if (sign8(rest) > 0) cost = keep8(cost + rest * entered / factor);
        const double unitCost = sign8(lineQty) == 0 ? 0.0 : keep8(cost / lineQty);
        db::Statement up(c, QStringLiteral("update %1 set %2=?,%3=? where gl_djh=? and id2=?")
                            .arg(col(t.lines), col(t.l.costPrice), col(t.l.cost)));
        up.bind(1, unitCost).bind(2, cost).bind(3, number).bind(4, lineId2).run();
    }
    tx.commit();
}

namespace {

// Layers chosen by one extra column first (`column` = `value`), then the oldest of any source.
void allocatePreferring(db::Connection& c, const QString& number, const QString& goods, const QString& date,
                        qint64 lineId2, const QString& kind, double qty, const QString& column, const QString& value)
{
    Work tx(c);
    double rest = keep8(qty);
    if (sign8(rest) > 0) {
        const auto layers = openLayers(
            c, kLayerColumns + QStringLiteral("where g_sn=? and %1=? and round(gl_sysl,8)>0 order by gl_kdrq,id").arg(column),
            goods, value);
        consume(c, layers, number, goods, date, lineId2, kind, rest);
    }
    allocateOldest(c, number, goods, date, lineId2, kind, rest);
    tx.commit();
}

}  // namespace

void fifoAllocateFromReceipt(db::Connection& c, const QString& number, const QString& goods, const QString& date,
                             qint64 lineId2, const QString& receipt, double qty)
{
    allocatePreferring(c, number, goods, date, lineId2, QStringLiteral("ct"), qty, QStringLiteral("gl_djh"), receipt);
}

void fifoAllocateFromProduction(db::Connection& c, const QString& number, const QString& goods, const QString& date,
                                qint64 lineId2, const QString& kind, double qty)
{
    allocatePreferring(c, number, goods, date, lineId2, kind, qty, QStringLiteral("gl_flag"), QStringLiteral("sc"));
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
