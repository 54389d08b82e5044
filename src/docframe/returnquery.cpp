/*
 * Builds the SQL behind a return window's query tab, with the tables, columns and texts of the
 * return kind filled in from t_. list picks one of three statements, and all three go through
 * periodQuery, so their heads must end with the period's two markers. The partner conditions use
 * the aliases a and b, which the heads therefore have to define. The ledger view and the goods
 * detail share returnRows.
 */
#include "docframe/returnquery.h"

namespace jxc::docframe {

// The search text matches the number, the partner's name or short code.
QStringList ReturnQuerySource::searchColumns() const
{
    return {QStringLiteral("a.gl_djh"), QStringLiteral("b.%1_name").arg(t_.partnerPrefix), QStringLiteral("b.%1_jm").arg(t_.partnerPrefix)};
}

QuerySql ReturnQuerySource::documents(const QueryFilter& f) const
{
    // One arg call fills all the places, so a % inside a table's text is not taken for another
    // place. A due amount of -100 with -30 paid gives a wfje of -70.
    return periodQuery({QStringLiteral("select a.gl_djh,a.%1_sn,a.%2,a.th_yfje as yfje,a.th_sfje as sfje,"
                                       "coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0) as wfje,0 as yhje,'%3' as gtype,a.th_note,a.a_name,"
                                       "a.th_checker,a.th_chkrq,b.%1_name,b.%1_jm "
                                       "from %4 a join %5 b on a.%1_sn=b.%1_sn "
                                       "where a.th_status=1 and a.%2>=? and a.%2<=?")
                            .arg(t_.partnerPrefix, t_.dateColumn, t_.kindText, t_.header, t_.partnerTable),
                        {}},
                       f, searchColumns(), QStringLiteral(" order by a.gl_djh desc"));
}

// Base quantities (lines in different units add up only in the base unit) and amounts per goods
// item, in the order the goods were created; a goods item deleted since keeps its totals under its
// code.
QuerySql ReturnQuerySource::goodsTotals(const QueryFilter& f) const
{
    // The head opens a derived table that the tail closes after the grouping, so the partner
    // conditions land inside it and apply before the sums.
    return periodQuery({QStringLiteral("select t.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,t.sl,t.zje from ("
                                       "select l.g_sn,sum(l.th_zsl) as sl,sum(l.th_zje) as zje "
                                       "from %1 a join %2 b on a.%3_sn=b.%3_sn cross join %4 l "
                                       "where l.gl_djh=a.gl_djh and a.th_status=1 and a.%5>=? and a.%5<=?")
                            .arg(t_.header, t_.partnerTable, t_.partnerPrefix, t_.lines, t_.dateColumn),
                        {}},
                       f, searchColumns(),
                       QStringLiteral(" group by l.g_sn) t left join jxc_goods g on g.g_sn=t.g_sn order by coalesce(g.id,0),t.g_sn"));
}

// The returns' ledger rows read as returned: quantities and amounts positive.
QuerySql ReturnQuerySource::returnRows(const QueryFilter& f, const QString& goods) const
{
    const QString name = t_.ledgerNameFromPartner ? QStringLiteral("b.%1_name").arg(t_.partnerPrefix) : QStringLiteral("a.ghs_name");
    const QString join = t_.ledgerNameFromPartner
                             ? QStringLiteral("join %1 b on a.ghs_sn=b.%2_sn ").arg(t_.partnerTable, t_.partnerPrefix)
                             : QString();
    QuerySql head{QStringLiteral("select a.id,a.gl_kdrq,a.gl_djh,a.g_sn,a.g_name,a.gl_dj,-a.gl_sl as sl,-a.gl_zje as zje,a.dw_name,"
                                 "a.gg_name,a.color_name,a.t_ph,a.gl_checker,a.gl_chkrq,%1 "
                                 "from jxc_goodslist a %2where a.gl_flag='%3'")
                      .arg(name, join, t_.ledgerFlag),
                  {}};
    // An empty code adds no condition, which is how list gets the rows of all goods.
    if (!goods.isEmpty()) {
        head.sql += QStringLiteral(" and a.g_sn=?");
        // The goods value has to go in before the period's, since periodQuery appends from and to
        // after the parameters already there.
        head.params << goods;
    }
    head.sql += QStringLiteral(" and a.gl_kdrq>=? and a.gl_kdrq<=?");
    // The search runs on the same name column the row shows, and on the number; the short code is
    // not matched here.
    return periodQuery(head, f, {QStringLiteral("a.gl_djh"), name}, QStringLiteral(" order by a.id"));
}

QuerySql ReturnQuerySource::list(QueryView view, const QueryFilter& f) const
{
    switch (view) {
    case QueryView::Documents: return documents(f);
    case QueryView::GoodsTotals: return goodsTotals(f);
    case QueryView::Lines: return returnRows(f, {});
    }
    // Reached only by a value outside the three enumerators.
    return documents(f);
}

// The return's own lines, not its ledger rows: what went back, as entered.
QuerySql ReturnQuerySource::documentDetail(const QString& number) const
{
    // detailGoodsColumns is pasted straight after g.g_sccs, so it must be empty or begin with a
    // comma. The left join keeps lines whose goods item no longer exists.
    return {QStringLiteral("select a.id,a.gl_djh,a.g_sn,a.th_dj,a.th_sl,a.th_zje,a.dw_name,a.t_ph,a.a_name,"
                           "g.g_name,g.gg_name,g.color_name,g.g_sccs%1 "
                           "from %2 a left join jxc_goods g on g.g_sn=a.g_sn where a.gl_djh=? order by a.id")
                .arg(t_.detailGoodsColumns, t_.lines),
            {number}};
}

QuerySql ReturnQuerySource::goodsDetail(const QString& goods, const QueryFilter& f) const { return returnRows(f, goods); }

}  // namespace jxc::docframe
