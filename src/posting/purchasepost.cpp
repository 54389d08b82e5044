/*
 * Posts audited purchase receipts and purchase returns, and passes a receipt's payment difference
 * to the shared discount routine. Both audits run the same post(), where a flag picks tables,
 * columns and log text. In one transaction it goes from the header checks to the partner row, the
 * line ids, the FIFO allocation of a return, the ledger rows, the goods figures with their
 * recompute, and finally the layers of a receipt. The order matters: the ledger rows copy id2 from
 * the lines, and the goods loop runs over the ledger rows, not the document lines.
 */
#include "posting/purchasepost.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "posting/discount.h"
#include "posting/doctypes.h"
#include "posting/fifo.h"
#include "posting/postingsteps.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"
#include "posting/stockledger.h"

namespace jxc::posting {

namespace {

// One 'cj' or 'ct' row per line whose goods row exists, in line order; the running columns are
// left to the recompute.
void insertLedgerRows(db::Connection& c, bool receipt, const HeaderFacts& h, const QString& supplierName,
                      const QString& number)
{
    // A return is stored with negative quantity and amount, so post() can add both kinds to the
    // stock. Prices are brought to the base unit: 120 with factor 12 becomes 10. The 1.0 keeps the
    // division from being an integer one, and requireFactors has to run first because g_zhxs is
    // the divisor.
    const QString sql = receipt
        ? QStringLiteral(
              "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
              "a_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_note,gl_kc,gl_kczje,gl_sqsl,gl_sqje,"
              "gl_pjjj,gl_checker,gl_chkrq,t_ph,id2,g_xlh,gl_djh2,t_lh) "
              "select 'cj',b.gl_djh,?,b.g_sn,d.g_name,d.g_jm,d.dw_name,round(1.0*coalesce(b.jh_dj,0)/b.g_zhxs,8),"
              "coalesce(b.jh_zsl,0),coalesce(b.jh_zje,0),0,b.a_name,?,?,d.gg_name,d.color_name,coalesce(b.jh_zsl,0),"
              "'',0,?,0,0,0,0,d.g_pjjj,?,?,b.t_ph,b.id2,b.g_xlh,?,b.t_lh "
              "from jxc_jhsp b join jxc_goods d on b.g_sn=d.g_sn where b.gl_djh=? order by b.id")
        : QStringLiteral(
              "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
              "a_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_note,gl_kc,gl_kczje,gl_sqsl,gl_sqje,"
              "gl_pjjj,gl_checker,gl_chkrq,t_ph,id2,g_xlh) "
              "select 'ct',b.gl_djh,?,b.g_sn,d.g_name,d.g_jm,d.dw_name,round(1.0*coalesce(b.th_dj,0)/b.g_zhxs,8),"
              "-coalesce(b.th_zsl,0),-coalesce(b.th_zje,0),0,b.a_name,?,?,d.gg_name,d.color_name,coalesce(b.th_sl,0),"
              "'',0,?,0,0,0,0,d.g_pjjj,?,?,b.t_ph,b.id2,b.g_xlh "
              "from jxc_thsp b join jxc_goods d on b.g_sn=d.g_sn where b.gl_djh=? order by b.id");
    db::Statement st(c, sql);
    // Binding is by position. The receipt has one more placeholder, gl_djh2, ahead of the document
    // number, which is therefore 8 there and 7 for a return.
    st.bind(1, h.date).bind(2, h.partner).bind(3, supplierName).bind(4, h.note).bind(5, adminName).bind(6, today());
    if (receipt)
        st.bind(7, h.number2).bind(8, number);
    else
        st.bind(7, number);
    st.run();
}

QString supplierName(db::Connection& c, const QString& code)
{
    db::Statement st(c, QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn=? limit 1"));
    st.bind(1, code);
    return st.next() ? st.text(0) : QString();
}

// Makes a line's id2 its own id. The FIFO step and the ledger insert both read id2, so this has to
// run before them.
void setOwnId2(db::Connection& c, const QString& lineTable, const QString& number)
{
    db::Statement st(c, QStringLiteral("update %1 set id2=id where gl_djh=?").arg(lineTable));
    st.bind(1, number).run();
}

void post(const QString& number, bool receipt)
{
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    const QString lineTable = receipt ? QStringLiteral("jxc_jhsp") : QStringLiteral("jxc_thsp");
    // The two column lists must give the same facts in the same places; a return selects an empty
    // text in the eighth, where a receipt has gl_djh2.
    const HeaderFacts h = receipt
        ? readHeader(c, QStringLiteral("jxc_jhd"), QStringLiteral("j_status"),
                     QStringLiteral("ghs_sn,a_name,j_jhrq,j_note,j_yfje,j_sfje,j_jsfs,gl_djh2"), number)
        : readHeader(c, QStringLiteral("jxc_thd"), QStringLiteral("th_status"),
                     QStringLiteral("ghs_sn,a_name,th_thrq,th_note,th_yfje,th_sfje,th_jsfs,''"), number);
    // A header that is not found ends the posting quietly: nothing is written and no error is
    // raised.
    if (!h.found) {
        tx.commit();
        return;
    }
    // Both checks come before the first write of the posting.
    requirePartner(c, QStringLiteral("ghs"), h.partner, number);
    requireFactors(c, lineTable, number);

    appendPartnerRow(c, h, number, QStringLiteral("ghs"), receipt ? QStringLiteral("CJ") : QStringLiteral("CT"),
                     receipt ? QStringLiteral("采购进货单") : QStringLiteral("采购退货单"));
    setOwnId2(c, lineTable, number);

    if (!receipt && fifoOn()) {
        deleteConsumption(number);
        struct Line {
            QString goods;
            qint64 id2;
            QString receiptNo;
            double qty;
        };
        // The lines are read completely before the first allocation, so no select is still open on
        // them while FIFO works.
        std::vector<Line> lines;
        {
            db::Statement st(c, QStringLiteral("select g_sn,id2,gl_djh2,th_zsl from jxc_thsp where gl_djh=? order by id"));
            st.bind(1, number);
            while (st.next()) lines.push_back({st.text(0), st.integer(1), st.text(2), st.real(3)});
        }
        for (const Line& l : lines) {
            // A line that names its receipt in gl_djh2 is allocated against that receipt; a line
            // without one takes the general allocation.
            if (!l.receiptNo.isEmpty())
                fifoAllocateFromReceipt(number, l.goods, h.date, l.id2, l.receiptNo, l.qty);
            else
                fifoAllocate(number, l.goods, h.date, l.id2, QStringLiteral("ct"), l.qty);
        }
    }

    insertLedgerRows(c, receipt, h, supplierName(c, h.partner), number);

    const auto rows = postedRows(c, number);
    for (const PostedRow& r : rows) {
        // Read afresh for every row: when two lines carry the same goods, the second must start
        // from the stock and average the first has just written.
        const GoodsFigures g = goodsFigures(c, r.goods);
        const double average = provisionalAverage(g, r.qty, r.amount, r.price);
        if (receipt) {
            db::Statement up(c, QStringLiteral("update jxc_goods set g_kc=?,g_pjjj=?,g_cgpl=coalesce(g_cgpl,0)+1,"
                                           "g_scjj=?,ghs_sn=?,g_hyj=? where g_sn=?"));
            const double stock = keep8(g.stock + r.qty);
            up.bind(1, stock).bind(2, average).bind(3, r.price).bind(4, h.partner).bind(5, stock * average)
                .bind(6, r.goods).run();
        } else {
            // The quantity is negative here, so the addition lowers the stock: 10 and a row of -3
            // leave 7. Last price and g_hyj stay as they were.
            db::Statement up(c, QStringLiteral("update jxc_goods set g_kc=?,g_pjjj=?,g_cgpl=coalesce(g_cgpl,0)-1,"
                                           "ghs_sn=? where g_sn=?"));
            up.bind(1, keep8(g.stock + r.qty)).bind(2, average).bind(3, h.partner).bind(4, r.goods).run();
        }
        // The row was inserted with its running columns at 0; they get their values here.
        recalcStockLedger(c, r.id, false);
    }

    writeLog((receipt ? QStringLiteral("进货单") : QStringLiteral("采购退货单")) + number
             + QStringLiteral("通过审核，共") + QString::number(rows.size()) + QStringLiteral("种商品"));

    // Only a receipt brings in layers. They are written inside the transaction, after all its rows
    // are recomputed.
    if (receipt && fifoOn()) writeLedgerLayers(number, QStringLiteral("cj"), h.date);
    tx.commit();
}

}  // namespace

void auditPurchase(const QString& number)
{
    post(number, true);
}

void auditPurchaseReturn(const QString& number)
{
    post(number, false);
}

void applyPurchaseDiscount(const QString& number, double paid, double payable)
{
    // The inserted discount line has quantity 0 and factor 1, so it moves no stock and still
    // passes as a divisor in the ledger insert.
    static const DiscountTables kTables{
        "jxc_jhsp", "jxc_jhd", "jh_zje", "jh_sl", "jh_dj", "j_yfje", "j_sfje", "",
        "insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,t_ph,g_zhxs,jh_zsl,dw_name,g_sptm,g_tmbz) "
        "values (?,0,0,?,'00000000',?,'',1,0,'','','')"};
    applyDiscount(kTables, number, paid, payable);
}

}  // namespace jxc::posting
