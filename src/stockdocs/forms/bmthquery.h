#pragma once
// The values of the requisition return's query tab "部门退回查询".

#include "docframe/forms/querytab.h"

namespace jxc {

class TF_Bmth;

docframe::QueryTabSpec returnQueryTabSpec(TF_Bmth* window);

}  // namespace jxc
