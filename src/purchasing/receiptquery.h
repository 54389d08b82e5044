#pragma once
// The statements of the receipt window's query tab: audited receipts, per-goods totals of their
// lines, the receipts' stock-ledger rows, and the details below the first two views.

#include "docframe/queryviews.h"

namespace jxc::purchasing {

class ReceiptQuery : public docframe::QuerySource {
public:
    docframe::QuerySql list(docframe::QueryView view, const docframe::QueryFilter& f) const override;
    docframe::QuerySql documentDetail(const QString& number) const override;
    docframe::QuerySql goodsDetail(const QString& goods, const docframe::QueryFilter& f) const override;
};

}  // namespace jxc::purchasing
