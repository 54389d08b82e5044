/*
 * Fits the requisition into the pending-document frame by giving its kind, its list statement with
 * parameters, and the way its header total is brought back in line with its lines.
 */
#include "stockdocs/requisitionpending.h"

#include "core/dbo.h"
#include "core/textsafe.h"
#include "platform/db/likepattern.h"
#include "posting/rounding.h"
#include "stockdocs/requisitionservice.h"

namespace jxc::stockdocs {

const docframe::PendingKind& requisitionPendingKind()
{
    static const docframe::PendingKind kind = [] {
        docframe::PendingKind k;
        k.doc = &requisitionKind();
        k.partnerTable = QStringLiteral("jxc_dept");
        k.partnerPrefix = QStringLiteral("de_");
        k.deleteLog = QStringLiteral("删除部门领用单：");
        return k;
    }();
    return kind;
}

RequisitionPendingService::RequisitionPendingService() : PendingService(requisitionPendingKind()) {}

// The inner join leaves out a requisition whose department code has no row in jxc_dept.
QString RequisitionPendingService::listSql() const
{
    return QStringLiteral("select a.*,c.de_name,a.ly_zje as zje from jxc_bmlyd a join jxc_dept c on a.de_sn=c.de_sn "
                          "where a.ly_status=0 and a.ly_flag=1 and (a.gl_djh like ? escape '\\' or a.ly_note like ? escape '\\') "
                          "order by a.gl_djh,a.id");
}

// The partner is ignored, and one pattern is returned twice because listSql has two placeholders,
// for number and note.
QVariantList RequisitionPendingService::listParams(const QString&, const QString& key) const
{
    const QString k = safeSqlText(key.trimmed());
    const QString p = db::likeContains(k);
    return {p, p};
}

// The total is summed afresh rather than adjusted, so repeating the call does no harm. An audited
// header keeps its amount.
void RequisitionPendingService::updateHeaderAmounts(const QString& number)
{
    execSql(QStringLiteral("update jxc_bmlyd set ly_zje=? where gl_djh=? and ly_status=0"),
            {RequisitionService::linesTotal(number), number});
}

}  // namespace jxc::stockdocs
