#pragma once
// The requisition return's query views, widget-free: the audited returns of a period with their
// lines, per goods item and department the base quantity and cost with the lines behind them, the
// "lt" rows of the stock ledger; and the "待退回单据查询" tab: the audited requisitions that still
// have open lines, with the base quantities taken, returned and still open, and their open
// lines. The department box matches the department's name, the key box by view the number and
// project or the goods; every value is bound.

#include "stockdocs/requisitionquery.h"

namespace jxc::stockdocs {

// The three views are the requisition's over the returns (ly_flag -1, ledger rows "lt").
class RequisitionReturnQuery : public RequisitionQuery {
public:
    RequisitionReturnQuery() : RequisitionQuery(-1) {}

    // The open requisitions of the period whose number, note or project holds `key` and whose
    // department's name holds `department` (both sanitised, "" for any), newest first: zsl the
    // open lines' base quantity, hhsl what came back of it, dtsl what is still open (written-off
    // quantities deducted).
    static docframe::QuerySql openRequisitions(const QString& from, const QString& to, const QString& key,
                                               const QString& department);
    // The open lines of one requisition.
    static docframe::QuerySql openLinesOf(const QString& number);
};

}  // namespace jxc::stockdocs
