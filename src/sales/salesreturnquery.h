#pragma once
// The statements of the customer return's query tab: audited returns (their stored, negative
// amounts), per-goods totals of their lines, the returns' stock-ledger rows with positive
// quantities and amounts, a return's own lines and a goods item's return rows. The one search
// text matches the number, the customer's name or its short code.

#include "docframe/queryviews.h"

namespace jxc::sales {

class SalesReturnQuery : public docframe::QuerySource {
public:
    docframe::QuerySql list(docframe::QueryView view, const docframe::QueryFilter& f) const override;
    docframe::QuerySql documentDetail(const QString& number) const override;
    docframe::QuerySql goodsDetail(const QString& goods, const docframe::QueryFilter& f) const override;
};

}  // namespace jxc::sales
