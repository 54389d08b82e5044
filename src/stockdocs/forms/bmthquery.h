#pragma once
// The values of the requisition return's query tab "部门退回查询" and the grids of its
// "待退回单据查询".

#include "docframe/forms/querytab.h"

namespace jxc {

class TF_Bmth;

docframe::QueryTabSpec returnQueryTabSpec(TF_Bmth* window);

// "待退回单据查询": the open requisitions, and the open lines of the one selected.
QList<docframe::QueryColumn> openRequisitionColumns();
QList<docframe::QueryColumn> openLineColumns();

}  // namespace jxc
