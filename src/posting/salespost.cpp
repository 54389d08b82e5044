/*
 * Posts audited sales and customer returns, and passes a sale's payment difference to the shared
 * discount routine. Both audits share post(), where a flag picks tables, columns and signs. The
 * path is header checks, partner row, header profit, line ids, FIFO costing, ledger rows, then
 * stock, recompute and customer price row by row, and finally the layers of a return, all in one
 * transaction. Costs flow from the document lines into the ledger rows, so FIFO has to finish with
 * the lines before the ledger insert copies them.
 */
#include "posting/salespost.h"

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

struct Customer {
    QString name;
    QString address;
};

// An unknown code gives empty name and address; post() calls requirePartner before it gets here.
Customer customer(db::Connection& c, const QString& code)
{
    db::Statement st(c, QStringLiteral("select kh_name,kh_address from jxc_khxx where kh_sn=? limit 1"));
    st.bind(1, code);
    if (!st.next()) return {};
    return {st.text(0), st.text(1)};
}

// Profit is amount less cost for a sale and cost less amount for a return, so a return takes back
// what its sale earned: sold at 100 with cost 70 gives 30, returned it gives -30. A document
// without lines gets 0.
void writeProfit(db::Connection& c, const QString& number, bool sale)
{
    double profit = 0;
    {
        db::Statement st(c, sale ? QStringLiteral("select coalesce(sum(coalesce(ls_zje,0)-coalesce(ls_zcb,0)),0) "
                                              "from jxc_lsxssp where gl_djh=?")
                             : QStringLiteral("select coalesce(sum(coalesce(th_zcb,0)-coalesce(th_zje,0)),0) "
                                              "from jxc_xsthsp where gl_djh=?"));
        st.bind(1, number);
        if (st.next()) profit = keep8(st.real(0));
    }
    db::Statement up(c, sale ? QStringLiteral("update jxc_lsxsd set ls_lr=? where gl_djh=?")
                         : QStringLiteral("update jxc_xsthd set th_lr=? where gl_djh=?"));
    up.bind(1, profit).bind(2, number).run();
}

// Writes one ledger row per line whose goods row exists; a line without one is left out, and so
// changes no stock either. A sale is stored with positive quantities and a return with negative
// ones, the opposite of their effect on the stock, which is why post() subtracts them. The price
// and unit cost are divided by g_zhxs, so requireFactors must have run. The ghs_ columns hold the
// customer here.
void insertLedgerRows(db::Connection& c, bool sale, const HeaderFacts& h, const Customer& k, const QString& number)
{
    // Names are joined with coalesce: a missing barcode note or gift mark must not empty the name.
    const QString sql = sale
        ? QStringLiteral(
              "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
              "a_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_note,gl_kc,gl_kczje,gl_sqsl,gl_sqje,"
              "gl_pjjj,gl_checker,gl_chkrq,g_xlh,t_ph,ck_name,gl_cbj,gl_zcb,id2,gl_djh2,t_lh,t_khdh) "
              "select 'xs',b.gl_djh,?,b.g_sn,coalesce(d.g_name,'')||coalesce(b.g_tmbz,'')||coalesce(b.t_zp,''),"
              "d.g_jm,d.dw_name,round(1.0*coalesce(b.ls_dj,0)/b.g_zhxs,8),coalesce(b.ls_zsl,0),coalesce(b.ls_zje,0),"
              "round(coalesce(b.ls_zje,0)-coalesce(b.ls_zcb,0),8),b.a_name,?,?,d.gg_name,d.color_name,"
              "coalesce(b.ls_zsl,0),'',0,?,0,0,0,0,d.g_pjjj,?,?,b.g_xlh,b.t_ph,?,"
              "round(1.0*coalesce(b.ls_cbj,0)/b.g_zhxs,8),coalesce(b.ls_zcb,0),b.id2,?,b.t_lh,b.t_khdh "
              "from jxc_lsxssp b join jxc_goods d on b.g_sn=d.g_sn where b.gl_djh=? order by b.id")
        : QStringLiteral(
              "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
              "a_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_note,gl_kc,gl_kczje,gl_sqsl,gl_sqje,"
              "gl_pjjj,gl_checker,gl_chkrq,g_xlh,t_ph,ck_name,gl_cbj,gl_zcb,id2) "
              "select 'xt',b.gl_djh,?,b.g_sn,d.g_name,"
              "d.g_jm,d.dw_name,round(1.0*coalesce(b.th_dj,0)/b.g_zhxs,8),-coalesce(b.th_zsl,0),-coalesce(b.th_zje,0),"
              "round(coalesce(b.th_zcb,0)-coalesce(b.th_zje,0),8),b.a_name,?,?,d.gg_name,d.color_name,"
              "coalesce(b.th_zsl,0),'',0,?,0,0,0,0,d.g_pjjj,?,?,b.g_xlh,b.t_ph,?,"
              "round(1.0*coalesce(b.th_cbj,0)/b.g_zhxs,8),-coalesce(b.th_zcb,0),b.id2 "
              "from jxc_xsthsp b join jxc_goods d on b.g_sn=d.g_sn where b.gl_djh=? order by b.id");
    db::Statement st(c, sql);
    // Positions 1 to 7 are the same for both statements, with the address going to ck_name. The
    // sale then has gl_djh2 before the document number, which moves the number from 8 to 9.
    st.bind(1, h.date).bind(2, h.partner).bind(3, k.name).bind(4, h.note).bind(5, adminName).bind(6, today())
        .bind(7, k.address);
    if (sale)
        st.bind(8, h.number2).bind(9, number);
    else
        st.bind(8, number);
    st.run();
}

// The customer's last price of a goods item, per base unit.
void writeCustomerPrice(db::Connection& c, const QString& customerCode, const QString& goods, double price)
{
    // The update is tried first and its row count decides: 0 means this customer has no price for
    // the goods yet, and a row is inserted. The operator's name is written only with that insert,
    // so a later sale leaves it alone.
    const int changed = c.exec(QStringLiteral("update jxc_khbj set kb_dj=?,kb_date=?,kb_note=? where kh_sn=? and g_sn=?"),
                               {price, today(), QStringLiteral("最近交易价"), customerCode, goods});
    if (changed == 0)
        c.exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj,kb_note,kb_date,a_name) values (?,?,?,?,?,?)"),
               {goods, customerCode, price, QStringLiteral("最近交易价"), today(), adminName});
}

// Finds the document line behind a ledger row by id2, which works only because post() has set id2
// on the lines before the ledger rows copied it.
bool isGiftLine(db::Connection& c, const QString& number, qint64 id2)
{
    db::Statement st(c, QStringLiteral("select coalesce(t_zp,'') from jxc_lsxssp where gl_djh=? and id2=? limit 1"));
    st.bind(1, number).bind(2, id2);
    return st.next() && !st.text(0).isEmpty();
}

void post(const QString& number, bool sale)
{
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    const QString lineTable = sale ? QStringLiteral("jxc_lsxssp") : QStringLiteral("jxc_xsthsp");
    // Both lists have eight columns in matching places; a return has no gl_djh2 in its header list
    // and selects an empty text for it.
    const HeaderFacts h = sale
        ? readHeader(c, QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_status"),
                     QStringLiteral("kh_sn,a_name,ls_xsrq,ls_note,ls_yfje,ls_sfje,ls_jsfs,gl_djh2"), number)
        : readHeader(c, QStringLiteral("jxc_xsthd"), QStringLiteral("th_status"),
                     QStringLiteral("kh_sn,a_name,th_xsrq,th_note,th_yfje,th_sfje,th_jsfs,''"), number);
    // No header found means nothing to post: the call ends without an error and writes nothing.
    if (!h.found) {
        tx.commit();
        return;
    }
    requirePartner(c, QStringLiteral("kh"), h.partner, number);
    requireFactors(c, lineTable, number);

    appendPartnerRow(c, h, number, QStringLiteral("kh"), sale ? QStringLiteral("XS") : QStringLiteral("XT"),
                     sale ? QStringLiteral("商品销售单") : QStringLiteral("顾客退货单"));
    // The header profit is taken from the costs as entered, before FIFO re-costs the lines.
    writeProfit(c, number, sale);
    {
        // FIFO, the ledger rows and isGiftLine all identify a line by id2, so it has to be set
        // before them.
        db::Statement st(c, QStringLiteral("update %1 set id2=id where gl_djh=?").arg(lineTable));
        st.bind(1, number).run();
    }

    if (fifoOn()) {
        deleteConsumption(number);
        struct Line {
            QString goods;
            qint64 id2;
            double qty;
            QString sale;
        };
        // The lines are collected first so that no select is open on the table while the costing
        // runs.
        std::vector<Line> lines;
        {
            db::Statement st(c, sale ? QStringLiteral("select g_sn,id2,ls_zsl,'' from jxc_lsxssp where gl_djh=? order by id")
                                 : QStringLiteral("select g_sn,id2,th_zsl,coalesce(gl_djh2,'') from jxc_xsthsp "
                                                  "where gl_djh=? order by id"));
            st.bind(1, number);
            while (st.next()) lines.push_back({st.text(0), st.integer(1), st.real(2), st.text(3)});
        }
        for (const Line& l : lines) {
            // Sale lines are all allocated, gifts included. On a return, only a line that names no
            // sale in gl_djh2 is costed here; one that names a sale is passed over in this loop.
            if (sale)
                fifoAllocate(number, l.goods, h.date, l.id2, QStringLiteral("xs"), l.qty);
            else if (l.sale.isEmpty())
                setSalesReturnCost(number, l.goods, h.date);
        }
    }

    const Customer k = customer(c, h.partner);
    insertLedgerRows(c, sale, h, k, number);
    // Has to follow the insert, because it overwrites the profit the insert worked out as amount
    // less cost.
    if (sale) {
        // The whole amount of the discount line counts as profit.
        db::Statement st(c, QStringLiteral("update jxc_goodslist set gl_lr=gl_zje where g_sn=? and gl_djh=?"));
        st.bind(1, discountGoods()).bind(2, number).run();
    }

    const auto rows = postedRows(c, number);
    for (const PostedRow& r : rows) {
        // One subtraction serves both kinds: from a stock of 10, a sale of 3 leaves 7, and a
        // return, stored as -3, leaves 13. The sum is done in SQL on the current value, so several
        // lines of the same goods add up, and a null stock starts from 0. The counter g_xspl goes
        // up or down by one per row, whatever the quantity.
        db::Statement up(c, sale ? QStringLiteral("update jxc_goods set g_kc=round(coalesce(g_kc,0)-?,8),"
                                              "g_xspl=coalesce(g_xspl,0)+1 where g_sn=?")
                             : QStringLiteral("update jxc_goods set g_kc=round(coalesce(g_kc,0)-?,8),"
                                              "g_xspl=coalesce(g_xspl,0)-1 where g_sn=?"));
        // The average cost is not written here, unlike in a purchase posting.
        up.bind(1, r.qty).bind(2, r.goods).run();
        // Comes after the insert of all the document's rows, whose running columns still stand at
        // 0.
        recalcStockLedger(c, r.id, false);
        // A gift's price of 0 is no price the customer traded at.
        if (sale && !isGiftLine(c, number, r.id2)) writeCustomerPrice(c, h.partner, r.goods, r.price);
    }

    writeLog(sale ? QStringLiteral("审核销售单") + number + QStringLiteral("，共") + QString::number(rows.size())
                        + QStringLiteral("种商品")
                  : QStringLiteral("顾客退货单") + number + QStringLiteral("通过审核，共")
                        + QString::number(rows.size()) + QStringLiteral("种商品"));

    // Only a return brings goods back in as layers, and it does so after its rows are recomputed.
    // A sale has done its FIFO work before the ledger insert.
    if (!sale && fifoOn()) writeSalesReturnLayers(number, h.date);
    tx.commit();
}

}  // namespace

void auditSales(const QString& number)
{
    post(number, true);
}

void auditSalesReturn(const QString& number)
{
    post(number, false);
}

void applySalesDiscount(const QString& number, double received, double receivable)
{
    // The extra condition keeps lines with a gift mark in t_zp out of the balancing. The inserted
    // discount line has no quantity and no cost, and its factor of 1 keeps the ledger insert's
    // division defined. Its goods code must exist in jxc_goods, or the join there drops the line
    // and its amount never reaches the stock ledger.
    static const DiscountTables kTables{
        "jxc_lsxssp", "jxc_lsxsd", "ls_zje", "ls_sl", "ls_dj", "ls_yfje", "ls_sfje", " and coalesce(t_zp,'')=''",
        "insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_ph,t_zp,g_zhxs,ls_zsl,"
        "dw_name,g_sptm,ls_cbj,ls_zcb,g_tmbz) values (?,0,0,?,'00000000',?,1,0,'','',1,0,'','',0,0,'')"};
    applyDiscount(kTables, number, received, receivable);
}

}  // namespace jxc::posting
