/*
 * Brings the stored cost of outbound ledger rows back in line with the ledger and, on request,
 * carries it into the documents behind them. syncOutboundCosts refuses or asks first, then opens
 * the transaction and hands each goods code to updateglist. That method takes one code's rows in
 * date and id order, works out a fresh cost for each and corrects the row where the two differ.
 * With rewriteDocuments set, each row goes on to rewriteLines and then rewriteHeader; the order
 * matters because the header sums the line totals that were just written.
 */
#include "reports/costsync.h"

#include "core/settings.h"
#include "platform/db/statement.h"
#include "posting/costprice.h"
#include "posting/doctypes.h"
#include "posting/rounding.h"

#include <vector>

namespace jxc::reports {

using posting::keep8;
using posting::same8;

QString costSyncQuestion() { return QStringLiteral("价格同步会修改数据，\r\n\r\n并且不可恢复。现在是否同步？"); }
QString costSyncDoneText() { return QStringLiteral("单价同步完成！"); }
QString costSyncFifoRefusal()
{
    return QStringLiteral("当前成本核算方式为先进先出，出库成本取自入库批次，\r\n\r\n不能按移动平均价同步！");
}

namespace {

// One ledger row held in memory. The select turns nulls into 0, so the arithmetic on these fields
// needs no null checks.
struct OutRow {
    qint64 id;
    QString flag;
    QString number;
    QString date;
    // On requisition rows ("ly", "lt") this holds the cost; on sales and customer returns the cost
    // is in gl_cbj.
    double price;  // gl_dj
    double cost;   // gl_cbj
    double average;  // gl_pjjj
    double qty;    // gl_sl
    double amount;  // gl_zje
    double stock;  // gl_kc
};

// A document's lines of one goods item in its own unit: each line's cost per line unit is the
// base cost times the line's factor, its cost total the base quantity times the base cost.
struct LineRule {
    // Table and column names go into the SQL text through arg(), not as bound values, so they must
    // stay constants such as the three rules below.
    const char* table;
    const char* price;   // the line's cost (or price) per line unit
    const char* total;   // the line's cost (or amount) total
    const char* baseQty;
};
const LineRule kSaleLines{"jxc_lsxssp", "ls_cbj", "ls_zcb", "ls_zsl"};
const LineRule kReturnLines{"jxc_xsthsp", "th_cbj", "th_zcb", "th_zsl"};
const LineRule kRequisitionLines{"jxc_bmlysp", "ly_dj", "ly_zje", "ly_zsl"};

// Reads the lines first, then updates them one by one by id. With cost 2.5, factor 12 and base
// quantity 24, the line gets a unit cost of 30 and a total of 60. The total uses the base quantity
// and the base cost, so the factor does not enter it.
void rewriteLines(db::Connection& c, const LineRule& r, const QString& code, const QString& number, double cost)
{
    struct Line {
        qint64 id;
        double factor;
        double baseQty;
    };
    std::vector<Line> lines;
    {
        // Matches by goods and document number, so goods entered on several lines of a document
        // have all of them rewritten. A null factor reads as 1 here; a stored 0 is handled in the
        // loop.
        db::Statement st(c, QStringLiteral("select id,coalesce(g_zhxs,1),coalesce(%1,0) from %2 where g_sn=? and gl_djh=?")
                                .arg(QLatin1String(r.baseQty), QLatin1String(r.table)));
        st.bind(1, code).bind(2, number);
        while (st.next()) lines.push_back({st.integer(0), st.real(1), st.real(2)});
    }
    db::Statement up(c, QStringLiteral("update %1 set %2=?,%3=? where id=?")
                            .arg(QLatin1String(r.table), QLatin1String(r.price), QLatin1String(r.total)));
    for (const Line& l : lines) {
        // A line without a factor is kept in the base unit.
        const double factor = l.factor == 0 ? 1 : l.factor;
        up.bind(1, keep8(cost * factor)).bind(2, keep8(l.baseQty * cost)).bind(3, l.id).run();
        // The same prepared statement serves every line, so it is reset before the next binding.
        up.reset();
    }
}

// The header follows its lines: a requisition's total (negative on a return), a sale's profit
// (amount less cost) and a customer return's (cost less amount), as their audits write them.
void rewriteHeader(db::Connection& c, const QString& flag, const QString& number)
{
    QString sumSql, updateSql;
    // Turned to -1 for "lt" only: requisition return lines summing to 60 give a header total of
    // -60.
    double sign = 1;
    if (flag == u"ly" || flag == u"lt") {
        sumSql = QStringLiteral("select coalesce(sum(ly_zje),0) from jxc_bmlysp where gl_djh=?");
        updateSql = QStringLiteral("update jxc_bmlyd set ly_zje=? where gl_djh=?");
        if (flag == u"lt") sign = -1;
    } else if (flag == u"xs") {
        // Lines with an amount of 100 and a cost of 60 give a profit of 40. Nulls count as 0 on
        // each side, so one missing value does not drop the line from the sum.
        sumSql = QStringLiteral("select coalesce(sum(coalesce(ls_zje,0)-coalesce(ls_zcb,0)),0) from jxc_lsxssp where gl_djh=?");
        updateSql = QStringLiteral("update jxc_lsxsd set ls_lr=? where gl_djh=?");
    } else {
        // Taken for "xt", the one flag left of the four updateglist selects. The difference is
        // reversed: amount 100 and cost 60 give -40.
        sumSql = QStringLiteral("select coalesce(sum(coalesce(th_zcb,0)-coalesce(th_zje,0)),0) from jxc_xsthsp where gl_djh=?");
        updateSql = QStringLiteral("update jxc_xsthd set th_lr=? where gl_djh=?");
    }
    double value = 0;
    {
        db::Statement st(c, sumSql);
        st.bind(1, number);
        if (st.next()) value = keep8(sign * st.real(0));
    }
    db::Statement up(c, updateSql);
    up.bind(1, value).bind(2, number).run();
}

}  // namespace

void updateglist(db::Connection& c, const QString& code, const QString& fromDate, bool rewriteDocuments)
{
    // The discount goods carries no cost.
    if (code == posting::discountGoods()) return;
    std::vector<OutRow> rows;
    {
        // The rows are copied out before the first update, so the select is finished when its own
        // table starts to change.
        db::Statement st(c, QStringLiteral(
                                "select id,gl_flag,gl_djh,gl_kdrq,coalesce(gl_dj,0),coalesce(gl_cbj,0),coalesce(gl_pjjj,0),"
                                "coalesce(gl_sl,0),coalesce(gl_zje,0),coalesce(gl_kc,0) from jxc_goodslist "
                                "where g_sn=? and gl_kdrq>=? and gl_flag in ('xt','lt','xs','ly') order by gl_kdrq,id"));
        st.bind(1, code).bind(2, fromDate);
        while (st.next())
            rows.push_back({st.integer(0), st.text(1), st.text(2), st.text(3), st.real(4), st.real(5), st.real(6),
                            st.real(7), st.real(8), st.real(9)});
    }
    for (const OutRow& r : rows) {
        const double cost = posting::getCostPriceExcluding(c, code, r.date, r.id);
        const bool requisition = r.flag == u"ly" || r.flag == u"lt";
        // The old value must come from the column that the matching update below writes, or the
        // comparison would test the wrong figure.
        const double was = requisition ? r.price : r.cost;
        if (!same8(cost, was)) {
            if (requisition) {
                db::Statement up(c, QStringLiteral("update jxc_goodslist set gl_dj=?,gl_zje=? where id=?"));
                up.bind(1, cost).bind(2, keep8(r.qty * cost)).bind(3, r.id).run();
            } else {
                db::Statement up(c, QStringLiteral("update jxc_goodslist set gl_cbj=?,gl_zcb=?,gl_lr=? where id=?"));
                // With quantity 10, cost 6 and amount 100, gl_zcb becomes 60 and gl_lr 40.
                up.bind(1, cost).bind(2, keep8(r.qty * cost)).bind(3, keep8(r.amount - r.qty * cost)).bind(4, r.id).run();
            }
        } else if (same8(r.average, 0)) {
            // A row posted without an average takes the cost it agrees with.
            db::Statement up(c, QStringLiteral("update jxc_goodslist set gl_pjjj=?,gl_kczje=? where id=?"));
            // Stock 20 at cost 6 stores 120 in gl_kczje.
            up.bind(1, cost).bind(2, keep8(r.stock * cost)).bind(3, r.id).run();
        }
        // Depends on the caller's choice alone: documents are rewritten even where the ledger row
        // already agreed, so lines that had drifted from it are corrected too.
        if (!rewriteDocuments) continue;
        rewriteLines(c, requisition ? kRequisitionLines : r.flag == u"xs" ? kSaleLines : kReturnLines, code, r.number,
                     cost);
        rewriteHeader(c, r.flag, r.number);
    }
}

QStringList goodsWithOutboundRows(db::Connection& c, const QString& fromDate)
{
    QStringList out;
    // The flags and the date condition match the select in updateglist. A flag added there must be
    // added here, or goods having only such rows would be left out.
    db::Statement st(c, QStringLiteral("select distinct g_sn from jxc_goodslist where gl_kdrq>=? and g_sn<>? "
                                       "and gl_flag in ('xt','lt','xs','ly') order by g_sn"));
    st.bind(1, fromDate).bind(2, posting::discountGoods());
    while (st.next()) out << st.text(0);
    return out;
}

cmd::Outcome syncOutboundCosts(db::Connection& c, const QString& fromDate, bool rewriteDocuments,
                               const cmd::Answers& answers)
{
    // Checked before the question, so the user is not asked to confirm something that will be
    // refused.
    if (csCs032 == u"1") return cmd::Outcome::refused(costSyncFifoRefusal());
    // An outcome returned here ends the command before the transaction is opened.
    if (auto q = answers.ask(costSyncQuestion())) return *q;
    db::Transaction t(c);
    for (const QString& code : goodsWithOutboundRows(c, fromDate)) updateglist(c, code, fromDate, rewriteDocuments);
    // One commit after the last goods item, so all the items are stored together.
    t.commit();
    return cmd::Outcome::done(costSyncDoneText());
}

}  // namespace jxc::reports
