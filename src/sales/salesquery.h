#pragma once
// The statements of the sales window's query tab: audited sales of the period, per-goods totals
// of their lines (quantities summed in the lines' own units, as they stand), the sales' stock-ledger
// rows with their profit, and the details below the first two views. The customer box matches
// the customer's code, short code or name.

#include "docframe/queryviews.h"

namespace jxc::sales {

class SalesQuery : public docframe::QuerySource {
public:
    docframe::QuerySql list(docframe::QueryView view, const docframe::QueryFilter& f) const override;
    docframe::QuerySql documentDetail(const QString& number) const override;
    docframe::QuerySql goodsDetail(const QString& goods, const docframe::QueryFilter& f) const override;
    // The per-line view on demand: a year of sales runs to a hundred thousand rows of thirty
    // columns, of which the footers need three.
    std::optional<db::Query::OnDemand> listOnDemand(docframe::QueryView view, const docframe::QueryFilter& f) const override;
};

}  // namespace jxc::sales
