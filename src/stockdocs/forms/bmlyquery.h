#pragma once
// The query tabs of the requisition ("部门领用查询") and of its return ("部门退回查询"): one spec,
// the values in which they differ.

#include "docframe/forms/querytab.h"

namespace jxc {

class DeptDocWindow;
class TF_Bmly;

// What the requisition's and its return's query tabs differ in.
struct InternalQueryValues {
    QString prefix;          // "LY": 查看单据 views only these numbers
    QString verb;            // "领用" / "退回" in the captions
    QString templates;       // "bmly": <templates>djb.fr3, hzb, mxb and their datasets
    int cancelRight = 0;     // on xsgl
    const char* detailQtyField = "ly_sl";  // the quantity of the summary's detail
    cmd::Outcome (*cancel)(const QString& number) = nullptr;
};

// The query tab of `window` with the kind's values; "查看单据" previews through the window.
docframe::QueryTabSpec internalQueryTabSpec(const InternalQueryValues& values, DeptDocWindow* window);
docframe::QueryTabSpec requisitionQueryTabSpec(TF_Bmly* window);

// The requisition's "综合查询": the audited requisition lines with what was returned and written off.
QList<docframe::QueryColumn> requisitionSummaryColumns();

}  // namespace jxc
