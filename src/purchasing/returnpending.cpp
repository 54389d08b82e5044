#include "purchasing/returnpending.h"

#include "core/dbo.h"
#include "purchasing/receiptpending.h"
#include "purchasing/returnservice.h"

namespace jxc::purchasing {

const docframe::PendingKind& returnPendingKind()
{
    static const docframe::PendingKind kind = [] {
        docframe::PendingKind k = receiptPendingKind();
        k.doc = &returnKind();
        // A plain supplier field: no filter panel hands over a text that means every supplier.
        k.allPartnersTexts.clear();
        k.deleteLog = QStringLiteral("删除采购退货单：");
        // The last line's deletion takes the header silently.
        k.lastLineLog.clear();
        return k;
    }();
    return kind;
}

ReturnPendingService::ReturnPendingService() : PendingService(returnPendingKind()) {}

cmd::Outcome auditCheckedReturn(const ReturnCheckInput& in, const cmd::Answers& answers)
{
    return posting::auditDocument(currentDb(), posting::DocType::CT, in.number, answers, docframe::returnCheckEdit(posting::DocType::CT, in));
}

}  // namespace jxc::purchasing
