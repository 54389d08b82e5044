#pragma once
// The return window's side of the frame's return tabs: the supplier, the return's date column,
// the cggl rights, the cgth lists and the cost right; and its query tab with the preview of a
// saved return and the cancel of its audit.

#include "docframe/forms/returntabs.h"

namespace jxc {

class TF_Cgth;

docframe::ReturnSide cgthSide();
docframe::QueryTabSpec returnQueryTabSpec(TF_Cgth* window);

}  // namespace jxc
