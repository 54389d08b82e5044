#pragma once
// The saved requisitions that wait for their audit, widget-free: the frame's pending service with
// the requisition's list (number or note, no partner box) and its header total (ly_zje, the sum of
// every operator's lines under the number).

#include "docframe/pendingservice.h"

namespace jxc::stockdocs {

const docframe::PendingKind& requisitionPendingKind();

class RequisitionPendingService : public docframe::PendingService {
public:
    RequisitionPendingService();

    QString listSql() const override;
    QVariantList listParams(const QString& partner, const QString& key) const override;
    void updateHeaderAmounts(const QString& number) override;
};

}  // namespace jxc::stockdocs
