/*
 * Audits a pending purchase receipt together with the paid amount, settlement and note confirmed
 * for it. auditChecked passes the audit command a closure from checkedHeaderEdit, which reads the
 * audited header, works out discount and payable, writes them back and then brings the lines into
 * step.
 */
#include "purchasing/receiptpending.h"

#include "core/dbo.h"
#include "core/settings.h"
#include "posting/context.h"
#include "posting/discount.h"
#include "posting/rounding.h"
#include "purchasing/receiptservice.h"

namespace jxc::purchasing {

using posting::keep8;

const docframe::PendingKind& receiptPendingKind()
{
    static const docframe::PendingKind kind = docframe::entryPendingKind(
        receiptKind(), QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_"), QStringLiteral("供货商"), QStringLiteral("采购进货单"), &csCgje);
    return kind;
}

ReceiptPendingService::ReceiptPendingService() : PendingService(receiptPendingKind()) {}

posting::HeaderEdit checkedHeaderEdit(const CheckInput& given)
{
    CheckInput in = given;
    in.paid = checkedPaid(in.paid);
    in.note = checkedNote(in.note);
    // The cleaned input is captured by value because the closure runs after this function has
    // returned.
    return [in] {
        db::Connection& c = currentDb();
        const posting::CommandContext x = posting::CommandContext::current();
        // Only an audited header is found, so this must run after the status change; the update
        // below then goes by id.
        const qint64 id =
            getSqlValue(QStringLiteral("select id from jxc_jhd where gl_djh=? and j_status=1 order by id desc limit 1"), {in.number}).toLongLong();
        const double payable = keep8(getSqlValue(QStringLiteral("select j_yfje from jxc_jhd where id=?"), {id}).toDouble());
        const double paid = in.paid;
        double discount = 0;
        double newPayable = payable;
        if (in.settlement == 0) {
            // With payable 100 and paid 95 the discount is 5 and the payable stays 100; in mode
            // "0" the payable becomes 95 and the discount 0.
            discount = keep8(payable - paid);
            // Spread over the lines, the lines (and so the payable) come down to the amount paid.
            if (x.discountMode == QLatin1String("0")) {
                newPayable = paid;
                discount = 0;
            }
        }
        c.exec(QStringLiteral("update jxc_jhd set j_yhje=?,j_jsfs=?,j_sfje=?,j_note=?,j_yfje=? where id=?"),
               {discount, in.settlement, paid, in.note, newPayable, id});
        // Compares with the payable read before the update: in mode "0" newPayable already equals
        // paid, and testing that would skip the spreading.
        if (in.settlement == 0 && !posting::same8(paid, payable)) {
            posting::applyDiscount(c, posting::DocType::CJ, in.number, paid, payable, x);
        } else {
            c.exec(QStringLiteral("delete from jxc_jhsp where gl_djh=? and g_sn=?"), {in.number, posting::discountGoods()});
        }
    };
}

cmd::Outcome auditChecked(const CheckInput& in, const cmd::Answers& answers)
{
    return posting::auditDocument(currentDb(), posting::DocType::CJ, in.number, answers, checkedHeaderEdit(in));
}

}  // namespace jxc::purchasing
