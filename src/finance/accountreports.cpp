/*
 * Builds the SQL and parameters of three account reports for one partner side, from the running
 * balances and amounts in jxc_ysyfk. sideOf supplies the names, codes and texts of the side, and
 * lastRows finds each partner's balance at a bound. Markers are positional, so text with a ? and
 * its value must be added in the same order. The ledger and statement builders only compose text,
 * while the summary builder can also write work rows before it returns.
 */
#include "finance/accountreports.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "platform/db/connection.h"
#include "platform/format/datetime.h"

namespace jxc::finance {

namespace {

// Filled by position in sideOf, so a field added or moved here must change in both lists there.
// table, sn, name and forbid are pasted into the SQL as identifiers; the others are bound as
// values.
struct Side {
    QString code, table, sn, name, forbid, openText, prevText, closeText, dueType, paidType, dueText, paidText, outFlag,
        backFlag, outText, backText;
};

Side sideOf(posting::Side s)
{
    if (s == posting::Side::Supplier)
        return {QStringLiteral("ghs"), QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"),
                QStringLiteral("ghs_forbid"), QStringLiteral("期初应付"), QStringLiteral("上期应付"), QStringLiteral("期末应付"),
                QStringLiteral("YF"), QStringLiteral("FK"), QStringLiteral("应付款"), QStringLiteral("付款"),
                QStringLiteral("cj"), QStringLiteral("ct"), QStringLiteral("采购进货"), QStringLiteral("采购退货")};
    return {QStringLiteral("kh"), QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"),
            QStringLiteral("kh_forbid"), QStringLiteral("期初应收"), QStringLiteral("上期应收"), QStringLiteral("期末应收"),
            QStringLiteral("YS"), QStringLiteral("SK"), QStringLiteral("应收款"), QStringLiteral("收款"),
            QStringLiteral("xs"), QStringLiteral("xt"), QStringLiteral("商品销售"), QStringLiteral("顾客退货")};
}

// The last row per partner of the side before (or up to) a bound: rows of (k_ghskh, k_ljje, id).
// Adds its parameters (side, bound, partner) to `p`.
QString lastRows(const QString& cmp, bool onePartner, QVariantList& p, const QString& side, const QString& bound,
                 const QString& partner)
{
    // Dates compare as text: with < and the bound 2024-03-01, a row at 2024-02-29 17:00:00 counts
    // and one at 2024-03-01 08:00:00 does not. Of two rows with the same k_rq the higher id wins,
    // so a partner gives at most one row.
    QString sql = QStringLiteral("(select id,k_ghskh,k_ljje from (select id,k_ghskh,k_ljje,row_number() over "
                                 "(partition by k_ghskh order by k_rq desc,id desc) as rn from jxc_ysyfk where k_type=? "
                                 "and k_rq") + cmp + QStringLiteral("?");
    p << side << bound;
    if (onePartner) {
        sql += QStringLiteral(" and k_ghskh=?");
        p << partner;
    }
    return sql + QStringLiteral(") z where z.rn=1)");
}

// The partners whose balance at the end of the period is not 0.
QString nonZeroAtEnd(QVariantList& p, const Side& s, const QString& d2, bool one, const QString& partner)
{
    // Rounding to 8 places makes a floating-point remainder such as 0.00000000005 count as 0. A
    // partner with no row up to d2 is not in the set either.
    return QStringLiteral("(select k_ghskh from ") + lastRows(QStringLiteral("<="), one, p, s.code, d2, partner)
           + QStringLiteral(" e where round(e.k_ljje,8)<>0)");
}

}  // namespace

QString periodStart(const QDate& d) { return fmt::dateText(d); }
// A bare end date would drop that day's timed rows, since 2024-03-15 10:00:00 sorts after
// 2024-03-15.
QString periodEnd(const QDate& d) { return fmt::dateText(d) + QStringLiteral(" 23:59:59"); }

AccountReportSql ledgerViewSql(const AccountReportInput& in)
{
    const Side s = sideOf(in.side);
    const bool one = !in.partner.isEmpty();
    const QString d1 = periodStart(in.from), d2 = periodEnd(in.to);
    AccountReportSql r;
    QVariantList& p = r.params;
    // Has the same columns as the ledger rows below, with zeros and empty texts for what a balance
    // lacks. A partner with no ledger row before d1 gets no opening row.
    QString opening = QStringLiteral(
        "select a.id,a.k_ghskh,'' as a_name,'' as u_sn,cast(? as varchar(32)) as k_fkfs,0 as k_sfje,0 as k_yhje,"
        "a.k_ljje as k_qcje,a.k_ljje,0 as k_yfje,'' as k_type,cast(? as varchar(32)) as k_djlx,"
        "cast(? as varchar(32)) as k_djtxt,'' as k_note,0 as k_flag,cast(? as varchar(32)) as k_rq,'' as gl_djh,"
        "b.%1,1 as dsort from ").arg(s.name);
    p << s.openText << s.openText << s.openText << d1;
    opening += lastRows(QStringLiteral("<"), one, p, s.code, d1, in.partner);
    opening += QStringLiteral(" a join %1 b on a.k_ghskh=b.%2 where coalesce(b.%3,0)=0").arg(s.table, s.sn, s.forbid);
    // Both halves of the union need this test, or a hidden partner would still show its opening
    // row or its period rows.
    if (in.hideZero) opening += QStringLiteral(" and a.k_ghskh in ") + nonZeroAtEnd(p, s, d2, one, in.partner);
    QString rows = QStringLiteral(
        "select a.id,a.k_ghskh,a.a_name,a.u_sn,a.k_fkfs,a.k_sfje,a.k_yhje,a.k_qcje,a.k_ljje,a.k_yfje,a.k_type,a.k_djlx,"
        "a.k_djtxt,a.k_note,a.k_flag,a.k_rq,a.gl_djh,b.%1,2 as dsort from jxc_ysyfk a join %2 b on a.k_ghskh=b.%3 "
        "where coalesce(b.%4,0)=0 and a.k_type=? and a.k_rq>=? and a.k_rq<=?").arg(s.name, s.table, s.sn, s.forbid);
    p << s.code << d1 << d2;
    if (one) {
        rows += QStringLiteral(" and a.k_ghskh=?");
        p << in.partner;
    }
    if (in.hideZero) rows += QStringLiteral(" and a.k_ghskh in ") + nonZeroAtEnd(p, s, d2, one, in.partner);
    // The opening row is dated d1 without a time, so it precedes timed rows of the first day;
    // dsort settles an equal k_rq.
    r.sql = QStringLiteral("select * from (") + opening + QStringLiteral(" union all ") + rows
            + QStringLiteral(") x order by k_ghskh,k_rq,dsort,id");
    return r;
}

AccountReportSql summaryViewSql(const AccountReportInput& in)
{
    const Side s = sideOf(in.side);
    const bool one = !in.partner.isEmpty();
    const QString d1 = periodStart(in.from), d2 = periodEnd(in.to);
    AccountReportSql r;
    QVariantList& p = r.params;
    QString idle;
    if (in.allPartners) {
        // Partners without rows in the period but with a balance before it, as work rows of the operator.
        db::Connection& c = currentDb();
        db::Transaction tx(c);
        // Without this the idle partners of the operator's previous run would be listed again. The
        // returned statement reads the work rows when it is run, so it must run before the
        // operator's next summary rebuilds them.
        c.exec(QStringLiteral("delete from jxc_jxchz where a_name=?"), {adminName});
        QVariantList wp{adminName};
        // Nothing moved for these partners, so opening and closing are the same balance and k_ljje
        // goes into both hz_glkc and hz_glkczje.
        QString ins = QStringLiteral("insert into jxc_jxchz (g_sn,hz_rkzje,hz_ckzje,hz_glkc,hz_glkczje,a_name) "
                                     "select k_ghskh,0,0,k_ljje,k_ljje,? from ");
        ins += lastRows(QStringLiteral("<"), one, wp, s.code, d1, in.partner);
        // A partner with rows in the period belongs to the moved part; without this condition it
        // could be listed twice.
        ins += QStringLiteral(" w where w.k_ghskh not in (select k_ghskh from jxc_ysyfk where k_type=? and k_rq>=? "
                              "and k_rq<=?)");
        wp << s.code << d1 << d2;
        if (in.hideZero) ins += QStringLiteral(" and round(w.k_ljje,8)<>0");
        c.exec(ins, wp);
        tx.commit();
        // Idle partners are listed whether enabled or not.
        idle = QStringLiteral("select b.g_sn as k_ghskh,a.%1,b.hz_glkc as qcje,b.hz_rkzje as yfje,b.hz_ckzje as sfje,"
                              "b.hz_glkczje as wfje from %2 a join jxc_jxchz b on a.%3=b.g_sn where b.a_name=? union all ")
                   .arg(s.name, s.table, s.sn);
        p << adminName;
    }
    // The closing balance is computed: opening 500, due 200 and paid 300 give 400. The left join
    // with coalesce lets a partner whose first row falls in the period start from 0.
    QString moved = QStringLiteral("select m.k_ghskh,a.%1,coalesce(n.k_ljje,0) as qcje,m.yfje,m.sfje,"
                                   "coalesce(n.k_ljje,0)+m.yfje-m.sfje as wfje from (select k_ghskh,sum(k_yfje) as yfje,"
                                   "sum(k_sfje) as sfje from jxc_ysyfk where k_type=? and k_rq>=? and k_rq<=?")
                        .arg(s.name);
    p << s.code << d1 << d2;
    if (one) {
        moved += QStringLiteral(" and k_ghskh=?");
        p << in.partner;
    }
    moved += QStringLiteral(" group by k_ghskh) m left join ");
    moved += lastRows(QStringLiteral("<"), one, p, s.code, d1, in.partner);
    moved += QStringLiteral(" n on m.k_ghskh=n.k_ghskh join %1 a on a.%2=m.k_ghskh where coalesce(a.%3,0)=0")
                 .arg(s.table, s.sn, s.forbid);
    // The closing formula is written out again because standard SQL does not allow the alias wfje
    // in this where clause; change both together.
    if (in.hideZero) moved += QStringLiteral(" and round(coalesce(n.k_ljje,0)+m.yfje-m.sfje,8)<>0");
    r.sql = QStringLiteral("select * from (") + idle + moved + QStringLiteral(") x order by k_ghskh");
    return r;
}

AccountReportSql statementViewSql(const AccountReportInput& in)
{
    const Side s = sideOf(in.side);
    const bool one = !in.partner.isEmpty();
    const QString d1 = periodStart(in.from), d2 = periodEnd(in.to);
    const QString d3 = fmt::dateText(in.to) + QStringLiteral(" 23:59");
    AccountReportSql r;
    QVariantList& p = r.params;
    // The partners with goods movements or registrations in the period, each looked up through its
    // own rows (an index probe per partner, not a scan of the period's ledger).
    QVariantList wp;
    // Decides who appears at all: a partner with a balance but no movement or registration in the
    // period is left out, opening and closing rows included.
    QString who = QStringLiteral("(select w.%1 from %2 w where exists (select 1 from jxc_goodslist g where g.ghs_sn=w.%1 "
                                 "and (g.gl_flag=? or g.gl_flag=?) and g.gl_kdrq>=? and g.gl_kdrq<=?) or exists (select 1 "
                                 "from jxc_ysyfk y where y.k_ghskh=w.%1 and y.k_type=? and (y.k_djlx=? or y.k_djlx=?) "
                                 "and y.k_rq>=? and y.k_rq<=?))")
                      .arg(s.sn, s.table);
    // Kept apart in wp because this text is built first but stands last in the final statement; p
    // takes the values at the end.
    wp << s.outFlag << s.backFlag << d1 << d2 << s.code << s.dueType << s.paidType << d1 << d2;
    // Stands in for the eight goods columns. A union matches columns by position, so count and
    // order must follow the goods select below.
    const QString head = QStringLiteral("'' as g_sn,'' as g_name,'' as dw_name,'' as gg_name,'' as color_name,'' as t_ph,"
                                        "0 as gl_sl,0 as gl_dj,");
    const QString partnerJoin = QStringLiteral(" join %1 b on a.k_ghskh=b.%2 where coalesce(b.%3,0)=0").arg(s.table, s.sn, s.forbid);
    QStringList parts;
    // Opening and closing balances.
    for (int end = 0; end < 2; ++end) {
        // The first pass takes the balance before d1 with dsort 1, the second the balance up to d2
        // with dsort 3; the movements between them have 2.
        QString part = QStringLiteral("select %1 as id,a.k_ghskh,").arg(end ? QStringLiteral("a.id") : QStringLiteral("0"))
                       + head
                       + QStringLiteral("a.k_ljje as gl_zje,0 as gl_dzl,cast(? as varchar(32)) as djlx,cast(? as varchar(32)) as k_rq,"
                                        "'' as gl_djh,'' as a_name,b.%1,%2 as dsort from ").arg(s.name).arg(end ? 3 : 1);
        p << (end ? s.closeText : s.prevText) << (end ? d3 : d1);
        part += lastRows(end ? QStringLiteral("<=") : QStringLiteral("<"), one, p, s.code, end ? d2 : d1, in.partner);
        part += QStringLiteral(" a") + partnerJoin;
        parts << part;
    }
    // Registrations and collections (payments).
    for (int paid = 0; paid < 2; ++paid) {
        // Payments are negated, so 300 paid reads as -300, while due amounts keep their sign.
        // partnerJoin ends inside a where clause, so further conditions start with and.
        QString part = QStringLiteral("select a.id,a.k_ghskh,") + head
                       + QStringLiteral("%1 as gl_zje,0 as gl_dzl,cast(? as varchar(32)) as djlx,a.k_rq,a.gl_djh,a.a_name,b.%2,"
                                        "2 as dsort from jxc_ysyfk a")
                             .arg(paid ? QStringLiteral("-1*a.k_sfje") : QStringLiteral("a.k_yfje"), s.name)
                       + partnerJoin + QStringLiteral(" and a.k_type=? and a.k_djlx=? and a.k_rq>=? and a.k_rq<=?");
        p << (paid ? s.paidText : s.dueText) << s.code << (paid ? s.paidType : s.dueType) << d1 << d2;
        if (one) {
            part += QStringLiteral(" and a.k_ghskh=?");
            p << in.partner;
        }
        parts << part;
    }
    // The goods lines of the partner's documents.
    for (int back = 0; back < 2; ++back) {
        // Amounts are taken as stored, without the sign change the return query makes. ghs_sn
        // holds the partner's code for customers as well as suppliers.
        QString part = QStringLiteral("select a.id,a.ghs_sn as k_ghskh,a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.t_ph,"
                                      "a.gl_sl,a.gl_dj,a.gl_zje,coalesce(a.gl_dzl,0) as gl_dzl,cast(? as varchar(32)) as djlx,"
                                      "a.gl_kdrq as k_rq,a.gl_djh,a.a_name,b.%1,2 as dsort from jxc_goodslist a join %2 b on "
                                      "a.ghs_sn=b.%3 where coalesce(b.%4,0)=0 and a.gl_flag=? and a.gl_kdrq>=? and a.gl_kdrq<=?")
                           .arg(s.name, s.table, s.sn, s.forbid);
        p << (back ? s.backText : s.outText) << (back ? s.backFlag : s.outFlag) << d1 << d2;
        if (one) {
            part += QStringLiteral(" and a.ghs_sn=?");
            p << in.partner;
        }
        parts << part;
    }
    // The partner set is not narrowed to a picked partner; the parts already are, so the result
    // still holds only that one.
    r.sql = QStringLiteral("select x.* from (") + parts.join(QStringLiteral(" union all ")) + QStringLiteral(") x where x.k_ghskh in ")
            + who + QStringLiteral(" order by x.k_ghskh,x.k_rq,x.dsort,x.id");
    p << wp;
    return r;
}

}  // namespace jxc::finance
