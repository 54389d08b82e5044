/*
 * Supplies the frame's pending service with what is particular to returns: the department as
 * partner, the list query with its search values, and a header total recomputed from the lines.
 */
#include "stockdocs/returnpending.h"

#include "core/dbo.h"
#include "posting/rounding.h"
#include "stockdocs/requisitionpending.h"
#include "stockdocs/returnservice.h"

namespace jxc::stockdocs {

const docframe::PendingKind& requisitionReturnPendingKind()
{
    static const docframe::PendingKind kind = [] {
        docframe::PendingKind k;
        // The pointer stays valid because requisitionReturnKind returns a function-local static.
        k.doc = &requisitionReturnKind();
        k.partnerTable = QStringLiteral("jxc_dept");
        k.partnerPrefix = QStringLiteral("de_");
        k.deleteLog = QStringLiteral("删除部门退回单：");
        return k;
    }();
    return kind;
}

RequisitionReturnPendingService::RequisitionReturnPendingService() : PendingService(requisitionReturnPendingKind()) {}

QString RequisitionReturnPendingService::listSql() const
{
    // The two placeholders take the values of listParams. Requisitions share the table, so
    // ly_flag=-1 keeps them out.
    return QStringLiteral("select a.*,c.de_name,a.ly_zje as zje from jxc_bmlyd a join jxc_dept c on a.de_sn=c.de_sn "
                          "where a.ly_status=0 and a.ly_flag=-1 and (a.gl_djh like ? escape '\\' or a.ly_note like ? escape '\\') "
                          "order by a.gl_djh,a.id");
}

QVariantList RequisitionReturnPendingService::listParams(const QString& partner, const QString& key) const
{
    // The same search as the requisition's list.
    return RequisitionPendingService().listParams(partner, key);
}

void RequisitionReturnPendingService::updateHeaderAmounts(const QString& number)
{
    // The header carries the opposite sign of its lines: amounts of 30 and 12.5 give -42.5. An
    // audited header is not touched.
    execSql(QStringLiteral("update jxc_bmlyd set ly_zje=? where gl_djh=? and ly_status=0"),
            {posting::keep8(-RequisitionReturnService::linesTotal(number)), number});
}

}  // namespace jxc::stockdocs
