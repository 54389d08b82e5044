/*
 * Runs the audit of one pending purchase receipt: the shared purchase dialog hands captions and
 * the paid-amount rule to the frame, and the receipt dialog packs the confirmed values into a
 * header edit that the audit carries with it.
 */
#include "purchasing/forms/cgjh_check.h"

#include "posting/forms/auditflow.h"
#include "purchasing/receiptpending.h"

namespace jxc {

PurchaseCheckDialog::PurchaseCheckDialog(posting::DocType type, const QString& payableCaption, const QString& paidCaption,
                                         bool settlementBox)
    : CheckDialog({type, QStringLiteral("供货商："), payableCaption, paidCaption, settlementBox ? QStringLiteral("cg") : QString(),
                   QStringLiteral("余款记入应付帐款")})
{
    ghs_name = partnerLabel();
}

// The qualifier picks the free function in purchasing; without it this method would call itself
// endlessly.
double PurchaseCheckDialog::checkedPaid(double paid) const { return purchasing::checkedPaid(paid); }

TF_Cgjh_Check::TF_Cgjh_Check() : PurchaseCheckDialog(posting::DocType::CJ, QStringLiteral("应付金额："), QStringLiteral("实付金额："), true) {}

cmd::Outcome TF_Cgjh_Check::audit(const QString& number, double paid, int settlement, const QString& note)
{
    purchasing::CheckInput in;
    in.number = number;
    in.paid = paid;
    in.settlement = settlement;
    in.note = note;
    return posting::runAudit(posting::DocType::CJ, number, purchasing::checkedHeaderEdit(in));
}

}  // namespace jxc
