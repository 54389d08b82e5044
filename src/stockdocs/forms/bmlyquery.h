#pragma once
// The query tabs of the requisition ("部门领用查询") and of its return ("部门退回查询"): one spec,
// the values in which they differ.

#include "docframe/forms/querytab.h"

namespace jxc {

class TF_Bmly;

struct InternalQueryValues {
    QString prefix;          // "LY": 查看单据 views only these numbers
    QString verb;            // "领用" / "退回" in the captions
    QString templates;       // "bmly": <templates>djb.fr3, hzb, mxb and their datasets
    int cancelRight = 0;     // on xsgl
    const char* detailQtyField = "ly_sl";  // the quantity of the summary's detail
    std::function<void(const QString& number)> view;
    std::function<cmd::Outcome(const QString& number)> cancel;
};

docframe::QueryTabSpec internalQueryTabSpec(const InternalQueryValues& values);
docframe::QueryTabSpec requisitionQueryTabSpec(TF_Bmly* window);

}  // namespace jxc
