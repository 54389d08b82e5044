#pragma once
// The values of the requisition's query tab "部门领用查询".

#include "docframe/forms/querytab.h"

namespace jxc {

class TF_Bmly;

docframe::QueryTabSpec requisitionQueryTabSpec(TF_Bmly* window);

}  // namespace jxc
