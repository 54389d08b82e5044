#include "posting/cancelaudit.h"

#include "core/oplog.h"
#include "core/rights.h"
#include "posting/balances.h"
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

// The goods row of one ledger row taken back, settled with the recompute in one write: the
// purchase counters go back, and an inbound row's amount leaves the stock value so that a walk
// without earlier rows opens at the average without it.
GoodsRowChange reversal(const CommandContext& x, const DocTypeInfo& t, const PostedRow& r)
{
    GoodsRowChange change;
    if (t.purchaseCounter != 0)
        change.set = QStringLiteral("g_cgpl=coalesce(g_cgpl,0)%1").arg(t.purchaseCounter > 0 ? QStringLiteral("-1") : QStringLiteral("+1"));
    else if (t.salesCounter != 0)
        change.set = QStringLiteral("g_xspl=coalesce(g_xspl,0)%1").arg(t.salesCounter > 0 ? QStringLiteral("-1") : QStringLiteral("+1"));
    if (t.reversal != GoodsReversal::StockOnly) {
        const bool priceWhenEmpty = t.reversal == GoodsReversal::BackOutAverageOrPrice;
        const int decimals = x.decimals.price;
        change.openingAverage = [r, priceWhenEmpty, decimals](double stock, double average) {
            const double after = keep8(stock - r.qty);
            if (sign8(after) > 0) return roundTo((stock * average - r.amount) / after, decimals);
            return priceWhenEmpty ? r.price : average;
        };
    }
    return change;
}

// Whether the document's takes from FIFO layers are given back (outbound kinds) or its layers
// deleted (inbound kinds).
bool writesLayers(const DocTypeInfo& t)
{
    return t.fifo == FifoRole::Layers || t.fifo == FifoRole::LineLayers;
}

// The refusal naming the first audited return that names a line of the requisition, "" when
// none does.
QString auditedReturnOf(db::Connection& c, const QString& number)
{
    const DocTypeInfo& t = docTypeInfo(DocType::LY);
    const DocTypeInfo& r = docTypeInfo(DocType::LT);
    db::Statement st(c, QStringLiteral("select b.gl_djh,a.g_sn from %1 a join %2 b on b.id2=a.id where a.gl_djh=? "
                                       "and b.gl_djh like ? and exists(select 1 from %3 h where h.gl_djh=b.gl_djh and h.%4=1) "
                                       "order by b.id limit 1")
                            .arg(col(t.lines), col(r.lines), col(r.header), col(r.h.status)));
    st.bind(1, number).bind(2, QLatin1String(r.code) + QLatin1Char('%'));
    if (!st.next()) return {};
    return QStringLiteral("单据：%1 的商品“%2”已由部门退回单 %3 退回，\r\n\r\n请先取消该退回单的审核！")
        .arg(number, st.text(1), st.text(0));
}

}  // namespace

QString checkCancelAllowed(const QString&)
{
    return QStringLiteral("ok");
}

cmd::Outcome cancelAudit(db::Connection& c, DocType type, const QString& number, const cmd::Answers& answers,
                         CancelMode mode)
{
    const DocTypeInfo& t = docTypeInfo(type);
    if (!hasRight(col(t.rightColumn), t.cancelRight)) return cmd::Outcome::refused(text(t.noCancelRight));
    const CommandContext x = CommandContext::current();

    db::Transaction tx(c);
    Header h;
    {
        const QString partner = *t.h.partner ? col(t.h.partner) : QStringLiteral("''");
        db::Statement st(c, QStringLiteral("select %1,%2,%3 from %4 where %5=1 and gl_djh=? order by id limit 1")
                            .arg(col(t.h.date), partner, col(t.h.checker), col(t.header), col(t.h.status)));
        st.bind(1, number);
        // Nothing audited under the number: nothing to take back, and no partner to re-chain.
        if (!st.next()) return cmd::Outcome::nothing(NotAudited);
        h = {st.text(0), st.text(1), st.text(2)};
    }

    if (t.direction == StockDirection::Count) {
        // Whether anything came later is asked in date order, which the ledger's date index answers
        // whatever plan a server keeps for the statement (in entry order a kept plan read the whole
        // ledger); only a refusal looks for the first later row in entry order, to name it.
        bool later = false;
        {
            db::Statement st(c, QStringLiteral("select gl_kdrq from jxc_goodslist where gl_kdrq>? order by gl_kdrq limit 1"));
            st.bind(1, h.date);
            later = st.next();
        }
        db::Statement st(c, QStringLiteral("select gl_djh from jxc_goodslist where gl_kdrq>? order by id limit 1"));
        st.bind(1, h.date);
        if (later && st.next())
            return cmd::Outcome::refused(QStringLiteral("在【%1】日期之后盘点商品已发生业务，\r\n\r\n单号为：【%2】，"
                                                        "\r\n\r\n该盘点单 %3 不能撤销！")
                                             .arg(h.date, st.text(0), number));
    } else {
        if (x.operatorRole != QLatin1String("100001") && h.checker != x.operatorName
            && !operatorHasRight(col(t.rightColumn), t.cancelRight, h.checker))
            return cmd::Outcome::refused(QStringLiteral("单据：%1，的审核人：%2\r\n\r\n不允许其他人取消审核！")
                                             .arg(number, h.checker));
        const QString hook = checkCancelAllowed(number);
        if (hook != QLatin1String("ok")) return cmd::Outcome::refused(hook);
        // A requisition whose lines audited returns name stays audited: back to pending, its lines
        // could be changed or deleted under the returns, and their stock would no longer match
        // what was taken.
        if (*t.l.returnedHere) {
            const QString by = auditedReturnOf(c, number);
            if (!by.isEmpty()) return cmd::Outcome::refused(by);
        }
        // Deleting layers that outbound documents already took from would leave their takes
        // pointing at nothing and let the same goods be costed out twice.
        if (x.fifo && writesLayers(t)) {
            db::Statement st(c, QStringLiteral("select g_sn from jxc_rklist where gl_djh=? "
                                           "and round(coalesce(gl_sysl,0),8)<round(coalesce(gl_sl,0),8) order by id limit 1"));
            st.bind(1, number);
            if (st.next()) {
                QString refusal = QStringLiteral("单据：%1 的商品“%2”已按先进先出出库，\r\n\r\n请先取消相关出库单据的审核！")
                                      .arg(number, st.text(0));
                // The clerk is told which documents those are, the first few of them.
                constexpr int kNamed = 5;
                const LayerTakers takers = fifoTakers(c, number, kNamed);
                if (!takers.numbers.isEmpty())
                    refusal += QStringLiteral("\r\n\r\n相关出库单据：%1%2")
                                   .arg(takers.numbers.join(QStringLiteral("、")),
                                        takers.total > kNamed ? QStringLiteral(" 等 %1 张").arg(takers.total) : QString());
                return cmd::Outcome::refused(refusal);
            }
        }
        if (t.cancelTestsStock) {
            const QString shortage = checkNegativeStock(c, type, number, x.negativeStock);
            if (!shortage.isEmpty()) {
                if (!x.negativeStock) return cmd::Outcome::refused(shortage);
                if (auto q = answers.ask(shortage)) return *q;
            }
        }
    }
    if (mode == CancelMode::Ask) {
        QString question = text(t.cancelQuestion);
        if (question.contains(QLatin1String("%1"))) question = question.arg(number);
        if (auto q = answers.ask(question)) return *q;
    }

    c.exec(QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(col(t.header), col(t.h.status)), {number});

    const std::vector<PostedRow> rows = postedRows(c, number, t.cancelWalksDiscountLine);
    for (const PostedRow& r : rows) {
        if (*t.l.returned) {
            // Each row once, even when two return lines name the same requisition line; the
            // factor is the return line's, so the returned quantity falls in that line's unit.
            double factor = 1;
            db::Statement st(c, QStringLiteral("select %1 from %2 where gl_djh=? and id2=? order by id limit 1")
                                .arg(col(t.l.factor), col(t.lines)));
            st.bind(1, number).bind(2, r.id2);
            if (st.next() && sign8(st.real(0)) > 0) factor = st.real(0);
            st.reset();
            c.exec(QStringLiteral("update %1 set %2=round(coalesce(%2,0)+?,8) where id=?").arg(col(t.lines), col(t.l.returned)),
                   {r.qty / factor, r.id2});
        }
        recalcStockLedger(c, {r.id, r.goods, r.date}, true, reversal(x, t, r), x.decimals);
    }

    c.exec(QStringLiteral("update %1 set %2=0,%3='',%4='' where gl_djh=?")
               .arg(col(t.header), col(t.h.status), col(t.h.checkDate), col(t.h.checker)),
           {number});
    c.exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    if (t.side == Side::Supplier || t.side == Side::Customer) {
        c.exec(QStringLiteral("delete from jxc_ysyfk where gl_djh=?"), {number});
        recalcBalances(c, h.partner, t.side, h.date);
    }
    if (x.fifo && t.fifo != FifoRole::None) {
        if (writesLayers(t))
            deleteLayers(c, number);
        else
            fifoUndo(c, number);
    }
    writeLog(c, x.operatorName, text(t.cancelLog) + number);
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::posting
