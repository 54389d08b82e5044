/*
 * Builds the SQL and bound values for requisitions that still have something to return, and runs
 * nothing itself. One query sums per requisition, the other lists the lines of one, and both use
 * the same test for an open line.
 */
#include "stockdocs/returnquery.h"

#include "platform/db/likepattern.h"

namespace jxc::stockdocs {

namespace {

using docframe::QuerySql;

// Both queries must give jxc_bmlysp the alias m. Rounding keeps a float remainder such as
// 0.1+0.2-0.3 from counting as open.
const char* const kOpen = "round(coalesce(m.ly_sl,0)-coalesce(m.ly_hhsl,0)-coalesce(m.ly_qxsl,0),8)>0";

}  // namespace

QuerySql RequisitionReturnQuery::openRequisitions(const QString& from, const QString& to, const QString& key,
                                                  const QString& department)
{
    QuerySql q;
    q.sql = QStringLiteral(
                "select a.*,c.de_name,d.zsl,d.hhsl,d.zsl-d.hhsl-d.qxsl as dtsl,a.ly_zje as zje from jxc_bmlyd a "
                "join jxc_dept c on a.de_sn=c.de_sn join (select n.gl_djh,sum(coalesce(m.ly_zsl,0)) as zsl,"
                "sum(coalesce(m.ly_hhsl,0)*m.g_zhxs) as hhsl,sum(coalesce(m.ly_qxsl,0)*m.g_zhxs) as qxsl "
                "from jxc_bmlysp m,jxc_bmlyd n where m.gl_djh=n.gl_djh and n.ly_status=1 and n.ly_flag=1 and %1 "
                "group by n.gl_djh) d on a.gl_djh=d.gl_djh where a.ly_status=1 and a.ly_flag=1 and a.ly_rq>=? and a.ly_rq<=? "
                "and (a.gl_djh like ? escape '\\' or a.ly_note like ? escape '\\' or a.xm_name like ? escape '\\')")
                .arg(QLatin1String(kOpen));
    const QString k = db::likeContains(key);
    // Bound in placeholder order: period, then the key for number, note and project. The
    // department's value comes last because its condition is appended last.
    q.params << from << to << k << k << k;
    if (!department.isEmpty()) {
        q.sql += QStringLiteral(" and c.de_name like ? escape '\\'");
        q.params << db::likeContains(department);
    }
    q.sql += QStringLiteral(" order by a.id desc");
    return q;
}

QuerySql RequisitionReturnQuery::openLinesOf(const QString& number)
{
    return {QStringLiteral("select m.*,b.g_name,b.gg_name,b.color_name from jxc_bmlysp m join jxc_goods b on m.g_sn=b.g_sn "
                           "where %1 and m.gl_djh=? order by m.id")
                .arg(QLatin1String(kOpen)),
            {number}};
}

}  // namespace jxc::stockdocs
