/*
 * Builds the statements for requisitions and their returns, each as SQL text with a parameter list
 * that grows beside it. Placeholders are matched by position, so every piece of text must be
 * appended in the same order as its values. The list views share one pattern: fixed conditions and
 * period first, then the department and key boxes through matchDepartmentAndKey, then the order.
 * Detail statements start from a document number or a goods code instead.
 */
#include "stockdocs/requisitionquery.h"

#include "platform/db/likepattern.h"

namespace jxc::stockdocs {

namespace {

using docframe::QueryFilter;
using docframe::QuerySql;

}  // namespace

// Call it after the fixed conditions are bound and before the order clause is added. Column names
// are pasted into the text as they are, so they must come from code and not from input. With a
// department and two keys it adds three placeholders and three values.
void matchDepartmentAndKey(QuerySql& q, const QueryFilter& f, const QString& department, const QStringList& keys)
{
    if (!f.partner.isEmpty()) {
        q.sql += QStringLiteral(" and ") + department + QStringLiteral(" like ? escape '\\'");
        q.params << f.partnerPattern();
    }
    if (f.key.isEmpty() || keys.isEmpty()) return;
    QStringList ors;
    for (const QString& k : keys) ors << k + QStringLiteral(" like ? escape '\\'");
    // The brackets matter: "and" binds tighter than "or", so without them a hit on the second key
    // would bypass the status, period and department conditions.
    q.sql += QStringLiteral(" and (") + ors.join(QStringLiteral(" or ")) + QLatin1Char(')');
    for (int i = 0; i < ors.size(); ++i) q.params << f.keyPattern();
}

namespace {

QuerySql documents(const QueryFilter& f, int flag)
{
    QuerySql q;
    q.sql = QStringLiteral("select a.*,c.de_name,a.ly_zje as zje from jxc_bmlyd a join jxc_dept c on a.de_sn=c.de_sn "
                           "where a.ly_status=1 and a.ly_flag=? and a.ly_rq>=? and a.ly_rq<=?");
    q.params << flag << f.from << f.to;
    matchDepartmentAndKey(q, f, QStringLiteral("c.de_name"), {QStringLiteral("a.gl_djh"), QStringLiteral("a.xm_name")});
    q.sql += QStringLiteral(" order by a.gl_djh desc,a.id");
    return q;
}

// Sums are built per goods item and department code in the inner query, before names are joined,
// and the boxes then filter whole totals. Adding ly_zsl lets units mix: 2 boxes of 12 and 5 single
// pieces give 29.
QuerySql goodsTotals(const QueryFilter& f, int flag)
{
    QuerySql q;
    q.sql = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,c.de_name,b.de_sn,b.zsl,b.zje from jxc_goods a,"
        "(select m.g_sn,n.de_sn,sum(m.ly_zsl) as zsl,sum(m.ly_zje) as zje from jxc_bmlysp m,jxc_bmlyd n "
        "where m.gl_djh=n.gl_djh and n.ly_flag=? and n.ly_status=1 and n.ly_rq>=? and n.ly_rq<=? group by m.g_sn,n.de_sn) b,"
        "jxc_dept c where a.g_sn=b.g_sn and b.de_sn=c.de_sn");
    q.params << flag << f.from << f.to;
    matchDepartmentAndKey(q, f, QStringLiteral("c.de_name"), {QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")});
    q.sql += QStringLiteral(" order by b.de_sn,a.g_sn");
    return q;
}

// The department box is matched against the ledger row's own ghs_name, so no join to jxc_dept is
// needed and the name is the one held in the ledger.
QuerySql ledgerLines(const QueryFilter& f, int flag)
{
    QuerySql q;
    q.sql = QStringLiteral("select * from jxc_goodslist where gl_flag=? and gl_kdrq>=? and gl_kdrq<=?");
    q.params << (flag < 0 ? QStringLiteral("lt") : QStringLiteral("ly")) << f.from << f.to;
    matchDepartmentAndKey(q, f, QStringLiteral("ghs_name"),
             {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("xm_name")});
    q.sql += QStringLiteral(" order by id desc");
    return q;
}

}  // namespace

QuerySql RequisitionQuery::list(docframe::QueryView view, const QueryFilter& f) const
{
    switch (view) {
    case docframe::QueryView::Documents: return documents(f, flag_);
    case docframe::QueryView::GoodsTotals: return goodsTotals(f, flag_);
    case docframe::QueryView::Lines: return ledgerLines(f, flag_);
    }
    // Reached only by a view value outside the three cases, which then shows the documents.
    return documents(f, flag_);
}

// The number alone selects the lines, whatever the flag or status. A line whose goods code is not
// in jxc_goods drops out of the join.
QuerySql RequisitionQuery::documentDetail(const QString& number) const
{
    return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_bmlysp a join jxc_goods b on a.g_sn=b.g_sn "
                           "where a.gl_djh=? order by a.id"),
            {number}};
}

QuerySql RequisitionQuery::goodsDetail(const QString& goods, const QueryFilter& f) const
{
    return goodsDetailInGroup(goods, QString(), f);
}

// The goods item's lines of the period, pending ones too, as the summary's detail: by the
// department's code, so a renamed department or two of one name keep their own lines.
QuerySql RequisitionQuery::goodsDetailInGroup(const QString& goods, const QString& department, const QueryFilter& f) const
{
    QuerySql q;
    q.sql = QStringLiteral("select a.*,b.ly_rq,b.ly_note,e.de_name,b.ly_checker,b.ly_chkrq from jxc_bmlysp a,jxc_bmlyd b,jxc_dept e "
                           "where a.gl_djh=b.gl_djh and b.de_sn=e.de_sn and b.ly_flag=? and a.g_sn=? and b.ly_rq>=? and b.ly_rq<=?");
    // Only the period is taken from the filter; its department and key boxes play no part here.
    // The optional department code is bound last because its condition is appended last.
    q.params << flag_ << goods << f.from << f.to;
    if (!department.isEmpty()) {
        q.sql += QStringLiteral(" and b.de_sn=?");
        q.params << department;
    }
    q.sql += QStringLiteral(" order by a.id");
    return q;
}

// Being static, it uses no flag_ of an object and fixes ly_flag at 1, so returns never appear
// here.
QuerySql RequisitionQuery::lineSummary(const QString& from, const QString& to, const QString& key, const QString& department)
{
    QuerySql q;
    q.sql = QStringLiteral(
        "select a.ly_rq,a.ly_checker,a.ly_chkrq,a.ly_note,c.de_name,b.gl_djh,b.g_sn,b.ly_sl,b.ly_hhsl,b.ly_qxsl,b.ly_dj,b.ly_zje,"
        "b.gl_djh2,b.a_name,b.t_ph,b.id,a.id as rid,d.g_name,b.dw_name,d.color_name,d.gg_name "
        "from jxc_bmlyd a,jxc_bmlysp b,jxc_dept c,jxc_goods d where a.de_sn=c.de_sn and a.gl_djh=b.gl_djh and b.g_sn=d.g_sn "
        "and a.ly_flag=1 and a.ly_status=1 and a.ly_rq>=? and a.ly_rq<=? and (a.gl_djh like ? escape '\\' or a.ly_note like ? escape '\\' or "
        "d.g_sn like ? escape '\\' or d.g_jm like ? escape '\\' or d.g_name like ? escape '\\')");
    const QString k = db::likeContains(key);
    // The one key pattern is bound five times, once for each "like" in the statement, after the
    // two dates. Adding a searched column means adding a value here as well.
    q.params << from << to << k << k << k << k << k;
    if (!department.isEmpty()) {
        q.sql += QStringLiteral(" and c.de_name like ? escape '\\'");
        q.params << db::likeContains(department);
    }
    q.sql += QStringLiteral(" order by a.ly_rq desc,b.gl_djh desc,b.id");
    return q;
}

}  // namespace jxc::stockdocs
