#include "sales/salesquery.h"

namespace jxc::sales {

namespace {

using docframe::QueryFilter;
using docframe::QuerySql;
using docframe::periodQuery;

// The customer box matches the customer's code, short code or name, in the table under `alias`.
QStringList customerColumns(const char* alias)
{
    const QString a = QLatin1String(alias);
    return {a + QStringLiteral(".kh_sn"), a + QStringLiteral(".kh_jm"), a + QStringLiteral(".kh_name")};
}

QuerySql documents(const QueryFilter& f)
{
    return periodQuery({QStringLiteral(
        "select a.gl_djh as djh,a.kh_sn,a.ck_sn,a.ls_xsrq as rq,a.ls_yfje as yfje,a.ls_sfje as sfje,"
        "coalesce(a.ls_yfje,0)-coalesce(a.ls_sfje,0)-coalesce(a.ls_yhje,0) as wfje,a.ls_yhje as yhje,"
        "'商品销售付款' as fktype,a.ls_note as dnote,a.a_name,b.kh_name,b.kh_jm,'1' as dsort,a.ls_checker,"
        "a.ls_chkrq,a.gl_djh2,a.u_sn "
        "from jxc_lsxsd a join jxc_khxx b on a.kh_sn=b.kh_sn "
        "where a.ls_status=1 and a.ls_xsrq>=? and a.ls_xsrq<=?"), {}},
                       f, customerColumns("b"), QStringLiteral(" order by a.ls_xsrq desc,a.gl_djh desc"));
}

// The period's sales lead to their lines, whose index on the number carries the summed columns.
// The lines are totalled per goods row, by its id: sorting a hundred thousand lines by a number
// costs a file far less than sorting them by the code, which compares without case, and the goods
// rows are then found by id in the order they are listed.
QuerySql goodsTotals(const QueryFilter& f)
{
    return periodQuery({QStringLiteral(
        "select g.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,t.sl,t.zje from ("
        "select k.id as gid,sum(d.ls_sl) as sl,sum(d.ls_zje) as zje "
        "from jxc_lsxsd f join jxc_khxx e on f.kh_sn=e.kh_sn cross join jxc_lsxssp d join jxc_goods k on k.g_sn=d.g_sn "
        "where d.gl_djh=f.gl_djh and f.ls_status=1 and f.ls_xsrq>=? and f.ls_xsrq<=?"), {}},
                       f, customerColumns("e"), QStringLiteral(" group by k.id) t join jxc_goods g on g.id=t.gid order by t.gid"));
}

// The ledger columns the lower list and the per-line view show.
const char* const kLedgerColumns =
    "a.id,a.gl_kdrq,a.gl_djh,a.g_sn,a.g_name,a.gl_dj,a.gl_sl,a.gl_zje,a.gl_cbj,a.gl_zcb,a.gl_lr,a.dw_name,"
    "a.gg_name,a.color_name,a.gl_djh2,a.t_lh,a.t_khdh,a.t_ph,a.gl_checker,a.gl_chkrq,a.ghs_sn,a.ghs_name,"
    "a.u_name,a.ck_name,a.a_name";

// The per-line view's columns; the profit rate is 0 where the amount is.
QString lineColumns()
{
    return QLatin1String(kLedgerColumns) +
           QStringLiteral(",a.gl_lr as lr,case when a.gl_zje<>0 then a.gl_lr*100.0/a.gl_zje else 0 end as lrl,"
                          "c.kh_tele,c.kh_address,c.kh_lxr");
}

const QString kLinesFrom = QStringLiteral(
    " from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn join jxc_khxx c on a.ghs_sn=c.kh_sn ");

// The period's sale rows of the ledger in their order, after `select ...` and kLinesFrom.
QuerySql linesWhere(const QueryFilter& f)
{
    return periodQuery({QStringLiteral("where a.gl_flag='xs' and a.gl_kdrq>=? and a.gl_kdrq<=?"), {}}, f, customerColumns("c"),
                       QStringLiteral(" order by a.gl_kdrq,a.id"));
}

QuerySql ledgerLines(const QueryFilter& f)
{
    QuerySql q = linesWhere(f);
    q.sql = QStringLiteral("select ") + lineColumns() + kLinesFrom + q.sql;
    return q;
}

}  // namespace

QuerySql SalesQuery::list(docframe::QueryView view, const QueryFilter& f) const
{
    switch (view) {
    case docframe::QueryView::Documents: return documents(f);
    case docframe::QueryView::GoodsTotals: return goodsTotals(f);
    case docframe::QueryView::Lines: return ledgerLines(f);
    }
    return documents(f);
}

std::optional<db::Query::OnDemand> SalesQuery::listOnDemand(docframe::QueryView view, const QueryFilter& f) const
{
    if (view != docframe::QueryView::Lines) return std::nullopt;
    const QuerySql where = linesWhere(f);
    db::Query::OnDemand d;
    d.keySql = QStringLiteral("select a.id,a.gl_sl,a.gl_zje,a.gl_lr as lr") + kLinesFrom + where.sql;
    d.keyParams = where.params;
    d.rowSql = QStringLiteral("select ") + lineColumns() + kLinesFrom + QStringLiteral("where a.id in (%1)");
    return d;
}

// The sale's stock-ledger rows, the discount line included, with the goods' shelf.
QuerySql SalesQuery::documentDetail(const QString& number) const
{
    return {QStringLiteral("select a.*,a.gl_sl as sl,a.gl_zje as zje,b.hj_name from jxc_goodslist a "
                           "join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id"),
            {number}};
}

QuerySql SalesQuery::goodsDetail(const QString& goods, const QueryFilter& f) const
{
    return periodQuery({QStringLiteral("select %1 from jxc_goodslist a join jxc_khxx b on a.ghs_sn=b.kh_sn "
                                       "where a.gl_flag='xs' and a.g_sn=? and a.gl_kdrq>=? and a.gl_kdrq<=?")
                            .arg(QLatin1String(kLedgerColumns)),
                        {goods}},
                       f, customerColumns("b"), QStringLiteral(" order by a.id"));
}

}  // namespace jxc::sales
