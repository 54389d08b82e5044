#include "sales/salesreturnpending.h"

#include "core/dbo.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "posting/rounding.h"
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

posting::HeaderEdit checkedSalesReturnEdit(const SalesReturnCheck& given)
{
    const docframe::EntrySettings s = docframe::EntrySettings::current();
    const double paid = s.ownTotals ? posting::roundTo(given.paid, s.totalDecimals) : posting::keep8(given.paid);
    const QString note = safeNameText(given.note.trimmed()).left(200);
    const QString number = given.number;
    return [number, paid, note] {
        const qint64 id =
            getSqlValue(QStringLiteral("select id from jxc_xsthd where gl_djh=? and th_status=1 order by id desc limit 1"), {number})
                .toLongLong();
        currentDb().exec(QStringLiteral("update jxc_xsthd set th_sfje=?,th_note=? where id=?"), {posting::keep8(-paid), note, id});
    };
}

cmd::Outcome auditCheckedSalesReturn(const SalesReturnCheck& in, const cmd::Answers& answers)
{
    const QString date = getSqlValue(QStringLiteral("select th_xsrq from jxc_xsthd where gl_djh=? order by id limit 1"), {in.number});
    const QString allowed = posting::checkAuditAllowed(in.number, date.left(10));
    if (allowed != QLatin1String("ok")) return cmd::Outcome::refused(allowed);
    return posting::auditDocument(currentDb(), posting::DocType::XT, in.number, answers, checkedSalesReturnEdit(in));
}

}  // namespace jxc::sales
