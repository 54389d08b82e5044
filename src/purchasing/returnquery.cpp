#include "purchasing/returnquery.h"

namespace jxc::purchasing {

namespace {

using docframe::QueryFilter;
using docframe::QuerySql;

// The number (column `number`), the supplier's name or short code contains the typed text;
// nothing when none was typed.
void matchText(QuerySql& q, const QueryFilter& f, const QString& number)
{
    if (f.partner.isEmpty()) return;
    q.sql += QStringLiteral(" and (%1 like ? escape '\\' or b.ghs_name like ? escape '\\' or b.ghs_jm like ? escape '\\')").arg(number);
    const QString p = f.partnerPattern();
    q.params << p << p << p;
}

QuerySql documents(const QueryFilter& f)
{
    QuerySql q;
    q.sql = QStringLiteral(
        "select a.gl_djh,a.ghs_sn,a.th_thrq,a.th_yfje as yfje,a.th_sfje as sfje,"
        "coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0) as wfje,0 as yhje,'采购退货' as gtype,a.th_note,a.a_name,"
        "a.th_checker,a.th_chkrq,b.ghs_name,b.ghs_jm "
        "from jxc_thd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
        "where a.th_status=1 and a.th_thrq>=? and a.th_thrq<=?");
    q.params << f.from << f.to;
    matchText(q, f, QStringLiteral("a.gl_djh"));
    q.sql += QStringLiteral(" order by a.gl_djh desc");
    return q;
}

// Base quantities and amounts per goods item, in the order the goods were created; a goods item
// deleted since keeps its totals under its code.
QuerySql goodsTotals(const QueryFilter& f)
{
    QuerySql q;
    q.sql = QStringLiteral(
        "select t.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,t.sl,t.zje from ("
        "select l.g_sn,sum(l.th_zsl) as sl,sum(l.th_zje) as zje "
        "from jxc_thd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn cross join jxc_thsp l "
        "where l.gl_djh=a.gl_djh and a.th_status=1 and a.th_thrq>=? and a.th_thrq<=?");
    q.params << f.from << f.to;
    matchText(q, f, QStringLiteral("a.gl_djh"));
    q.sql += QStringLiteral(" group by l.g_sn) t left join jxc_goods g on g.g_sn=t.g_sn order by coalesce(g.id,0),t.g_sn");
    return q;
}

// The returns' ledger rows read as returned: quantities and amounts positive.
QuerySql returnRows(const QueryFilter& f, const QString& goods)
{
    QuerySql q;
    q.sql = QStringLiteral(
        "select a.id,a.gl_kdrq,a.gl_djh,a.g_sn,a.g_name,a.gl_dj,-a.gl_sl as sl,-a.gl_zje as zje,a.dw_name,a.gg_name,"
        "a.color_name,a.t_ph,a.gl_checker,a.gl_chkrq,b.ghs_name "
        "from jxc_goodslist a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
        "where a.gl_flag='ct' and a.gl_kdrq>=? and a.gl_kdrq<=?");
    q.params << f.from << f.to;
    if (!goods.isEmpty()) {
        q.sql += QStringLiteral(" and a.g_sn=?");
        q.params << goods;
    }
    if (!f.partner.isEmpty()) {
        q.sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or b.ghs_name like ? escape '\\')");
        q.params << f.partnerPattern() << f.partnerPattern();
    }
    q.sql += QStringLiteral(" order by a.id");
    return q;
}

}  // namespace

QuerySql ReturnQuery::list(docframe::QueryView view, const QueryFilter& f) const
{
    switch (view) {
    case docframe::QueryView::Documents: return documents(f);
    case docframe::QueryView::GoodsTotals: return goodsTotals(f);
    case docframe::QueryView::Lines: return returnRows(f, {});
    }
    return documents(f);
}

// The return's own lines, not its ledger rows: what the supplier was sent, as entered.
QuerySql ReturnQuery::documentDetail(const QString& number) const
{
    return {QStringLiteral("select a.id,a.gl_djh,a.g_sn,a.th_dj,a.th_sl,a.th_zje,a.dw_name,a.t_ph,a.a_name,"
                           "g.g_name,g.gg_name,g.color_name,g.g_sccs "
                           "from jxc_thsp a left join jxc_goods g on g.g_sn=a.g_sn where a.gl_djh=? order by a.id"),
            {number}};
}

QuerySql ReturnQuery::goodsDetail(const QString& goods, const QueryFilter& f) const { return returnRows(f, goods); }

}  // namespace jxc::purchasing
