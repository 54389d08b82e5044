#pragma once
// The requisition's query views, widget-free: the audited requisitions of a period with their
// lines, per goods item and department the base quantity and cost with the lines behind them, the
// "ly" rows of the stock ledger, and the "综合查询" list of audited requisition lines with what was
// returned and written off. The department box matches the department's name, the key box by
// view the number and project, or the goods; every value is bound.

#include "docframe/queryviews.h"

namespace jxc::stockdocs {

// The internal documents' query filter: the department box as part of `department` (a name
// column), the key box as part of any of `keys`; an empty box filters nothing. Values bound.
void matchDepartmentAndKey(docframe::QuerySql& q, const docframe::QueryFilter& f, const QString& department,
                           const QStringList& keys);

class RequisitionQuery : public docframe::QuerySource {
public:
    // `flag`: the documents' ly_flag, 1 requisitions, -1 their returns (ledger rows "ly" / "lt").
    explicit RequisitionQuery(int flag = 1) : flag_(flag) {}

    docframe::QuerySql list(docframe::QueryView view, const docframe::QueryFilter& f) const override;
    docframe::QuerySql documentDetail(const QString& number) const override;
    docframe::QuerySql goodsDetail(const QString& goods, const docframe::QueryFilter& f) const override;
    // The goods item's lines of the period in the department with code `department` ("" any).
    docframe::QuerySql goodsDetailInGroup(const QString& goods, const QString& department,
                                          const docframe::QueryFilter& f) const override;

    // "综合查询": one row per line of an audited requisition of the period, the key matching the
    // number, note or goods, the department's name `department` (both sanitised, "" for any).
    static docframe::QuerySql lineSummary(const QString& from, const QString& to, const QString& key, const QString& department);

private:
    int flag_;
};

}  // namespace jxc::stockdocs
