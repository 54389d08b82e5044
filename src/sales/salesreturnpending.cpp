#include "sales/salesreturnpending.h"

#include "core/dbo.h"
#include "sales/salespending.h"
#include "sales/salesreturn.h"

namespace jxc::sales {

const docframe::PendingKind& salesReturnPendingKind()
{
    static const docframe::PendingKind kind = [] {
        docframe::PendingKind k = salesPendingKind();
        k.doc = &salesReturnKind();
        // A plain customer box: no filter panel hands over a text that means every customer.
        k.allPartnersTexts.clear();
        k.deleteLog = QStringLiteral("删除顾客退货单：");
        // The last line's deletion takes the header silently.
        k.lastLineLog.clear();
        return k;
    }();
    return kind;
}

SalesReturnPendingService::SalesReturnPendingService() : PendingService(salesReturnPendingKind()) {}

cmd::Outcome auditCheckedSalesReturn(const SalesReturnCheck& in, const cmd::Answers& answers)
{
    const QString date = getSqlValue(QStringLiteral("select th_xsrq from jxc_xsthd where gl_djh=? order by id limit 1"), {in.number});
    const QString allowed = posting::checkAuditAllowed(in.number, date.left(10));
    if (allowed != QLatin1String("ok")) return cmd::Outcome::refused(allowed);
    return posting::auditDocument(currentDb(), posting::DocType::XT, in.number, answers, docframe::returnCheckEdit(posting::DocType::XT, in));
}

}  // namespace jxc::sales
