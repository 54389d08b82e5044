#pragma once
// The production receipt's or the rework return's query views, widget-free: the kind's audited
// documents of a period with their lines (quantity and amount signed by the kind: a rework's come
// out negative), per goods item and department the signed base quantity and amount with the
// lines behind them, and the kind's rows of the stock ledger. The department box matches the
// department's name, the key box by view the number or the goods; every value is bound.

#include "docframe/queryviews.h"

namespace jxc::stockdocs {

class ProductionQuery : public docframe::QuerySource {
public:
    explicit ProductionQuery(bool rework) : rework_(rework) {}

    docframe::QuerySql list(docframe::QueryView view, const docframe::QueryFilter& f) const override;
    docframe::QuerySql documentDetail(const QString& number) const override;
    docframe::QuerySql goodsDetail(const QString& goods, const docframe::QueryFilter& f) const override;
    // The goods item's lines of the period in the department with code `department` ("" any).
    docframe::QuerySql goodsDetailInGroup(const QString& goods, const QString& department,
                                          const docframe::QueryFilter& f) const override;

private:
    bool rework_;
};

}  // namespace jxc::stockdocs
