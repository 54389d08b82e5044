#pragma once
// The saved production receipts or rework returns that wait for their audit, widget-free: the
// frame's pending service with the kind's list (number or note, no partner box, the department's
// name) and its header amounts (sc_yfje = sc_sfje = the lines' total, negated for a rework
// return).

#include "docframe/pendingservice.h"

namespace jxc::stockdocs {

const docframe::PendingKind& productionPendingKind(bool rework);

class ProductionPendingService : public docframe::PendingService {
public:
    explicit ProductionPendingService(bool rework);

    QString listSql() const override;
    QVariantList listParams(const QString& partner, const QString& key) const override;
    void updateHeaderAmounts(const QString& number) override;

private:
    bool rework_;
};

}  // namespace jxc::stockdocs
