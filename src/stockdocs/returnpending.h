#pragma once
// The saved requisition returns that wait for their audit, widget-free: the frame's pending
// service with the return's list (number or note, no partner box) and its header total (ly_zje,
// minus the sum of every operator's lines under the number).

#include "docframe/pendingservice.h"

namespace jxc::stockdocs {

const docframe::PendingKind& requisitionReturnPendingKind();

class RequisitionReturnPendingService : public docframe::PendingService {
public:
    RequisitionReturnPendingService();

    QString listSql() const override;
    QVariantList listParams(const QString& partner, const QString& key) const override;
    void updateHeaderAmounts(const QString& number) override;
};

}  // namespace jxc::stockdocs
