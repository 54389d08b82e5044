#pragma once
// The stock take's query views, widget-free: the audited stock takes of a period whose number
// contains the key, with their lines below, and every line of those stock takes whose goods code,
// short code or name contains the key (lines without a difference too). The check price and the
// gain or loss are at the goods' average cost now, not at the cost posted. Every value is bound.

#include "docframe/queryviews.h"

namespace jxc::stockdocs {

class StockTakeQuery : public docframe::QuerySource {
public:
    docframe::QuerySql list(docframe::QueryView view, const docframe::QueryFilter& f) const override;
    docframe::QuerySql documentDetail(const QString& number) const override;
    // The stock take has no per-goods view; its detail is empty.
    docframe::QuerySql goodsDetail(const QString& goods, const docframe::QueryFilter& f) const override;
};

}  // namespace jxc::stockdocs
