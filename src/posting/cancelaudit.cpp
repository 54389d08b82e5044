#include "posting/cancelaudit.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/settings.h"
#include "posting/balances.h"
#include "posting/decimals.h"
#include "posting/fifo.h"
#include "posting/postingsteps.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"
#include "posting/stockcheck.h"
#include "posting/stockledger.h"

#include <vector>

namespace jxc::posting {

namespace {

struct Header {
    QString date;
    QString partner;
    QString checker;
};

using LedgerRow = PostedRow;

// The stock effect of taking one row back, per type.
void reverseOnGoods(db::Connection& c, DocType type, const LedgerRow& r)
{
    const GoodsFigures g = goodsFigures(c, r.goods);
    const double after = keep8(g.stock - r.qty);
    const int price = currentDecimals().price;
    auto backedOut = [&] { return roundTo((g.stock * g.average - r.amount) / after, price); };
    QString sql;
    Params p;
    switch (type) {
    case DocType::CJ:
    case DocType::CT:
    case DocType::ST: {
        const QString counter = type == DocType::CJ ? QStringLiteral("-1") : QStringLiteral("+1");
        if (sign8(after) > 0) {
            sql = QStringLiteral("update jxc_goods set g_kc=?,g_cgpl=coalesce(g_cgpl,0)%1,g_pjjj=? where g_sn=?").arg(counter);
            p = {after, backedOut(), r.goods};
        } else {
            sql = QStringLiteral("update jxc_goods set g_kc=?,g_cgpl=coalesce(g_cgpl,0)%1 where g_sn=?").arg(counter);
            p = {after, r.goods};
        }
        break;
    }
    case DocType::SC:
        sql = QStringLiteral("update jxc_goods set g_kc=?,g_cgpl=coalesce(g_cgpl,0)-1,g_pjjj=? where g_sn=?");
        p = {after, sign8(after) > 0 ? backedOut() : r.price, r.goods};
        break;
    case DocType::XS:
        sql = QStringLiteral("update jxc_goods set g_kc=?,g_xspl=coalesce(g_xspl,0)-1 where g_sn=?");
        p = {keep8(g.stock + r.qty), r.goods};
        break;
    case DocType::XT:
        sql = QStringLiteral("update jxc_goods set g_kc=?,g_xspl=coalesce(g_xspl,0)+1 where g_sn=?");
        p = {keep8(g.stock + r.qty), r.goods};
        break;
    case DocType::LY:
    case DocType::LT:
        sql = QStringLiteral("update jxc_goods set g_kc=? where g_sn=?");
        p = {keep8(g.stock + r.qty), r.goods};
        break;
    case DocType::PD:
        sql = QStringLiteral("update jxc_goods set g_kc=? where g_sn=?");
        p = {after, r.goods};
        break;
    }
    c.exec(sql, p);
}

// Whether the discount goods' rows are walked too (the types whose cancels always did).
bool walksDiscountRows(DocType t)
{
    return t == DocType::CJ || t == DocType::CT || t == DocType::LY;
}

// Layers deleted (inbound) or consumption given back (outbound); none for a stock take.
enum class FifoUndo { None, DeleteLayers, GiveBack };
FifoUndo fifoUndoOf(DocType t)
{
    switch (t) {
    case DocType::CJ:
    case DocType::SC:
    case DocType::XT:
    case DocType::LT: return FifoUndo::DeleteLayers;
    case DocType::CT:
    case DocType::ST:
    case DocType::XS:
    case DocType::LY: return FifoUndo::GiveBack;
    default: return FifoUndo::None;
    }
}

}  // namespace

QString checkCancelAllowed(const QString&)
{
    return QStringLiteral("ok");
}

CancelResult cancelAudit(DocType type, const QString& number, const CancelAnswers& answers)
{
    const DocTypeInfo& t = docTypeInfo(type);
    if (!hasRight(QLatin1String(t.rightColumn), t.rightPosition))
        return {CancelStatus::Refused, QString::fromUtf8(t.noRight)};

    db::Connection& c = currentDb();
    db::Transaction tx(c);

    Header h;
    {
        const QString partner = *t.partner ? col(t.partner) : QStringLiteral("''");
        db::Statement st(c, QStringLiteral("select %1,%2,%3 from %4 where %5=1 and gl_djh=? order by id limit 1")
                            .arg(col(t.date), partner, col(t.checker), col(t.header), col(t.status)));
        st.bind(1, number);
        // Nothing audited under the number: nothing to take back, and no partner to re-chain.
        if (!st.next()) return {CancelStatus::NotAudited, {}};
        h = {st.text(0), st.text(1), st.text(2)};
    }

    if (type == DocType::PD) {
        db::Statement st(c, QStringLiteral("select gl_djh from jxc_goodslist where gl_kdrq>? order by id limit 1"));
        st.bind(1, h.date);
        if (st.next())
            return {CancelStatus::Refused, QStringLiteral("在【%1】日期之后盘点商品已发生业务，\r\n\r\n单号为：【%2】，"
                                                          "\r\n\r\n该盘点单 %3 不能撤销！")
                                               .arg(h.date, st.text(0), number)};
        if (!answers.confirmed) return {CancelStatus::Confirm, QStringLiteral("您的操作将取消当前的单据，确认吗？")};
    } else {
        if (adminRole != QLatin1String("100001") && h.checker != adminName
            && !operatorHasRight(QLatin1String(t.rightColumn), t.rightPosition, h.checker))
            return {CancelStatus::Refused, QStringLiteral("单据：%1，的审核人：%2\r\n\r\n不允许其他人取消审核！")
                                               .arg(number, h.checker)};
        const QString hook = checkCancelAllowed(number);
        if (hook != QLatin1String("ok")) return {CancelStatus::Refused, hook};
        // Deleting layers that outbound documents already took from would leave their takes
        // pointing at nothing and let the same goods be costed out twice.
        if (fifoOn() && fifoUndoOf(type) == FifoUndo::DeleteLayers) {
            db::Statement st(c, QStringLiteral("select g_sn from jxc_rklist where gl_djh=? "
                                           "and round(coalesce(gl_sysl,0),8)<round(coalesce(gl_sl,0),8) order by id limit 1"));
            st.bind(1, number);
            if (st.next())
                return {CancelStatus::Refused,
                        QStringLiteral("单据：%1 的商品“%2”已按先进先出出库，\r\n\r\n请先取消相关出库单据的审核！")
                            .arg(number, st.text(0))};
        }
        if (type == DocType::CJ || type == DocType::XT || type == DocType::LT || type == DocType::SC) {
            const QString shortage = checkNegativeStock(c, number, QLatin1String(t.code));
            if (!shortage.isEmpty()) {
                if (!isTrueFlag(csKc)) return {CancelStatus::Refused, shortage};
                if (shortage != answers.acceptedShortage) return {CancelStatus::Question, shortage};
            }
        }
        if (!answers.confirmed)
            return {CancelStatus::Confirm,
                    QStringLiteral("您的操作将取消当前选中的已审核单据：") + number + QStringLiteral("，确认吗？")};
    }

    c.exec(QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(col(t.header), col(t.status)), {number});

    const std::vector<LedgerRow> rows = postedRows(c, number, walksDiscountRows(type));
    for (const LedgerRow& r : rows) {
        reverseOnGoods(c, type, r);
        if (type == DocType::LT) {
            // Each row once, even when two return lines name the same requisition line; the
            // factor is the return line's, so the returned quantity falls in that line's unit.
            double factor = 1;
            db::Statement st(c, QStringLiteral("select g_zhxs from jxc_bmlysp where gl_djh=? and id2=? order by id limit 1"));
            st.bind(1, number).bind(2, r.id2);
            if (st.next() && sign8(st.real(0)) > 0) factor = st.real(0);
            st.reset();
            c.exec(QStringLiteral("update jxc_bmlysp set ly_hhsl=round(coalesce(ly_hhsl,0)+?,8) where id=?"),
                   {r.qty / factor, r.id2});
        }
        recalcStockLedger(c, r.id, true);
    }

    c.exec(QStringLiteral("update %1 set %2=0,%3='',%4='' where gl_djh=?")
               .arg(col(t.header), col(t.status), col(t.checkDate), col(t.checker)),
           {number});
    c.exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    if (*t.side) {
        c.exec(QStringLiteral("delete from jxc_ysyfk where gl_djh=?"), {number});
        recalcBalances(c, h.partner, QLatin1String(t.side), h.date);
    }
    if (fifoOn()) {
        switch (fifoUndoOf(type)) {
        case FifoUndo::DeleteLayers: deleteLayers(number); break;
        case FifoUndo::GiveBack: fifoUndo(number); break;
        case FifoUndo::None: break;
        }
    }
    writeLog(QString::fromUtf8(t.cancelLog) + number);
    tx.commit();
    return {CancelStatus::Done, {}};
}

}  // namespace jxc::posting
