#include "purchasing/receiptquery.h"

namespace jxc::purchasing {

namespace {

using docframe::QueryFilter;
using docframe::QuerySql;
using docframe::periodQuery;

// The supplier box matches the supplier's code, name or short code.
const QStringList kSupplierColumns = {QStringLiteral("b.ghs_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")};

QuerySql documents(const QueryFilter& f)
{
    return periodQuery({QStringLiteral(
        "select a.gl_djh as djh,a.ghs_sn,a.j_jhrq as rq,a.j_yfje as yfje,a.j_sfje as sfje,"
        "coalesce(a.j_yfje,0)-coalesce(a.j_sfje,0)-coalesce(a.j_yhje,0) as wfje,a.j_yhje as yhje,"
        "'采购入库' as zflx,a.j_note as dnote,a.a_name,b.ghs_name,b.ghs_jm,'1' as dsort,a.j_checker,a.j_chkrq,"
        "a.gl_djh2,a.u_sn "
        "from jxc_jhd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
        "where a.j_status=1 and a.j_jhrq>=? and a.j_jhrq<=?"), {}},
                       f, kSupplierColumns, QStringLiteral(" order by a.j_jhrq desc,a.gl_djh desc"));
}

// Base quantities and amounts per goods item; the discount goods is listed like any other, and a
// goods item deleted since keeps its totals under its code. The period's receipts lead to their
// lines (the cross join keeps that order where the planner would walk every line by goods code
// instead), whose index on the number carries the summed columns. The lines are grouped and
// listed by their code in lower case first: a file sorts that byte by byte, where the code itself
// compares without case at several times the cost, and the lower-case code orders and groups the
// codes as the code does on both engines (the code beside it only names the group).
QuerySql goodsTotals(const QueryFilter& f)
{
    return periodQuery({QStringLiteral(
        "select t.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,t.sl,t.zje from ("
        "select lower(l.g_sn) as k,l.g_sn,sum(l.jh_zsl) as sl,sum(l.jh_zje) as zje "
        "from jxc_jhd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn cross join jxc_jhsp l "
        "where l.gl_djh=a.gl_djh and a.j_status=1 and a.j_jhrq>=? and a.j_jhrq<=?"), {}},
                       f, kSupplierColumns,
                       QStringLiteral(" group by lower(l.g_sn),l.g_sn) t left join jxc_goods g on g.g_sn=t.g_sn order by t.k"));
}

// The ledger columns the views show, with the supplier's current name.
const char* const kLedgerColumns =
    "a.id,a.gl_kdrq,a.gl_djh,a.g_sn,a.g_name,a.gl_dj,a.gl_sl,a.gl_zje,a.dw_name,a.gg_name,a.color_name,"
    "a.gl_djh2,a.t_lh,a.t_ph,a.gl_checker,a.gl_chkrq,b.ghs_name";

// The ledger rows of the period that `where` picks, its own `values` bound before the period's.
QuerySql ledgerRows(const QString& where, const db::Params& values, const QueryFilter& f)
{
    return periodQuery({QStringLiteral("select %1 from jxc_goodslist a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn where %2")
                            .arg(QLatin1String(kLedgerColumns), where),
                        values},
                       f, kSupplierColumns, QStringLiteral(" order by a.id"));
}

}  // namespace

QuerySql ReceiptQuery::list(docframe::QueryView view, const QueryFilter& f) const
{
    switch (view) {
    case docframe::QueryView::Documents: return documents(f);
    case docframe::QueryView::GoodsTotals: return goodsTotals(f);
    case docframe::QueryView::Lines:
        return ledgerRows(QStringLiteral("a.gl_flag='cj' and a.gl_djh<>'' and a.gl_kdrq>=? and a.gl_kdrq<=?"), {}, f);
    }
    return documents(f);
}

QuerySql ReceiptQuery::documentDetail(const QString& number) const
{
    return {QStringLiteral("select a.*,a.gl_sl as sl,a.gl_zje as zje from jxc_goodslist a where a.gl_djh=? order by a.id"),
            {number}};
}

// Receipts and returns of the goods, so that a return shows beside the receipt it came from.
QuerySql ReceiptQuery::goodsDetail(const QString& goods, const QueryFilter& f) const
{
    return ledgerRows(QStringLiteral("a.g_sn=? and (a.gl_flag='cj' or a.gl_flag='ct') and a.gl_kdrq>=? and a.gl_kdrq<=?"), {goods}, f);
}

}  // namespace jxc::purchasing
