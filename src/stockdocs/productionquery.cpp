/*
 * Writes the SQL behind the query tab's three lists and their details, for receipts or reworks
 * according to rework_. Each list starts with the period, then takes the department and search
 * conditions, and gets its order last. Field aliases such as zsl, zje, scsl and sczje are what the
 * tab's columns refer to, so they must be changed in both places.
 */
#include "stockdocs/productionquery.h"

#include "stockdocs/requisitionquery.h"

namespace jxc::stockdocs {

namespace {

using docframe::QueryFilter;
using docframe::QuerySql;

}  // namespace

QuerySql ProductionQuery::list(docframe::QueryView view, const QueryFilter& f) const
{
    // Selects documents by the flag in their header; the sums below take their sign from the flag
    // on each line instead.
    const int flag = rework_ ? -1 : 1;
    QuerySql q;
    switch (view) {
    // The sums are joined by document number, so a document without lines does not appear. For a
    // line of 2 boxes of 12 pieces, a receipt adds 2, while a rework line with flag -1 adds -24.
    case docframe::QueryView::Documents:
        // The receipt sums its line-unit quantities, the rework its base quantities (signed).
        q.sql = QStringLiteral("select a.*,c.de_name,e.zsl,a.sc_sfje as zje,'%1' as scnote from jxc_scrkd a join jxc_dept c "
                               "on a.de_sn=c.de_sn join (select gl_djh,sum(sc_flag*%2) as zsl from jxc_scrksp group by gl_djh) e "
                               "on a.gl_djh=e.gl_djh where a.sc_status=1 and a.sc_flag=%3 and a.sc_rq>=? and a.sc_rq<=?")
                    .arg(rework_ ? QStringLiteral("退库单") : QStringLiteral("入库单"),
                         rework_ ? QStringLiteral("sc_zsl") : QStringLiteral("sc_sl"))
                    .arg(flag);
        // Parameters are matched by position, so the period's two values must go in before those
        // of the department and key conditions.
        q.params << f.from << f.to;
        matchDepartmentAndKey(q, f, QStringLiteral("c.de_name"), {QStringLiteral("a.gl_djh")});
        q.sql += QStringLiteral(" order by a.gl_djh desc,a.id");
        return q;
    case docframe::QueryView::GoodsTotals:
        // Lines are summed per goods code and department code before the names are joined on, so
        // two departments with the same name stay on separate rows.
        q.sql = QStringLiteral(
                    "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,c.de_name,b.de_sn,b.zsl,b.zje from jxc_goods a,"
                    "(select m.g_sn,n.de_sn,sum(m.sc_flag*m.sc_zsl) as zsl,sum(m.sc_flag*m.sc_zje) as zje from jxc_scrksp m,"
                    "jxc_scrkd n where m.gl_djh=n.gl_djh and n.sc_flag=%1 and n.sc_status=1 and n.sc_rq>=? and n.sc_rq<=? "
                    "group by m.g_sn,n.de_sn) b,jxc_dept c where a.g_sn=b.g_sn and b.de_sn=c.de_sn")
                    .arg(flag);
        q.params << f.from << f.to;
        matchDepartmentAndKey(q, f, QStringLiteral("c.de_name"), {QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")});
        q.sql += QStringLiteral(" order by b.de_sn,a.g_sn");
        return q;
    case docframe::QueryView::Lines:
        // This view reads jxc_goodslist, where the kind is told by a text in gl_flag instead of by
        // 1 or -1.
        q.sql = QStringLiteral("select *,'%1' as scnote from jxc_goodslist where gl_flag=? and gl_kdrq>=? and gl_kdrq<=?")
                    .arg(rework_ ? QStringLiteral("退库单") : QStringLiteral("入库单"));
        q.params << (rework_ ? QStringLiteral("st") : QStringLiteral("sc")) << f.from << f.to;
        matchDepartmentAndKey(q, f, QStringLiteral("ghs_name"), {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm")});
        q.sql += QStringLiteral(" order by id desc");
        return q;
    }
    // Reached only for a view outside the three cases; the caller then gets an empty statement.
    return q;
}

QuerySql ProductionQuery::documentDetail(const QString& number) const
{
    return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_scrksp a join jxc_goods b on a.g_sn=b.g_sn "
                           "where a.gl_djh=? order by a.id"),
            {number}};
}

QuerySql ProductionQuery::goodsDetail(const QString& goods, const QueryFilter& f) const
{
    // An empty department means no department condition, so the lines of all departments are
    // returned.
    return goodsDetailInGroup(goods, QString(), f);
}

// The goods item's lines of the period, pending ones too, signed by the kind, as the summary's
// detail: by the department's code, so a renamed department or two of one name keep their own
// lines.
QuerySql ProductionQuery::goodsDetailInGroup(const QString& goods, const QString& department, const QueryFilter& f) const
{
    QuerySql q;
    q.sql = QStringLiteral("select a.*,b.sc_rq,b.sc_note,e.de_name,b.sc_checker,b.sc_chkrq,a.sc_flag*a.sc_zsl as scsl,"
                           "a.sc_flag*a.sc_zje as sczje from jxc_scrksp a,jxc_scrkd b,jxc_dept e where a.gl_djh=b.gl_djh "
                           "and b.sc_flag=%1 and b.de_sn=e.de_sn and a.g_sn=? and b.sc_rq>=? and b.sc_rq<=?")
                .arg(rework_ ? -1 : 1);
    q.params << goods << f.from << f.to;
    // The condition and its value are added together and before the order by, which keeps the
    // number of question marks equal to the number of parameters: three without a department, four
    // with one.
    if (!department.isEmpty()) {
        q.sql += QStringLiteral(" and b.de_sn=?");
        q.params << department;
    }
    q.sql += QStringLiteral(" order by a.id");
    return q;
}

}  // namespace jxc::stockdocs
