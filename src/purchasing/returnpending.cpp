#include "purchasing/returnpending.h"

#include "core/dbo.h"
#include "core/settings.h"
#include "posting/rounding.h"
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

posting::HeaderEdit checkedReturnHeaderEdit(const ReturnCheckInput& given)
{
    const double paid = checkedPaid(given.paid);
    const QString note = checkedNote(given.note);
    const QString number = given.number;
    return [number, paid, note] {
        const qint64 id =
            getSqlValue(QStringLiteral("select id from jxc_thd where gl_djh=? and th_status=1 order by id desc limit 1"), {number}).toLongLong();
        currentDb().exec(QStringLiteral("update jxc_thd set th_sfje=?,th_note=? where id=?"), {posting::keep8(-paid), note, id});
    };
}

cmd::Outcome auditCheckedReturn(const ReturnCheckInput& in, const cmd::Answers& answers)
{
    return posting::auditDocument(currentDb(), posting::DocType::CT, in.number, answers, checkedReturnHeaderEdit(in));
}

}  // namespace jxc::purchasing
