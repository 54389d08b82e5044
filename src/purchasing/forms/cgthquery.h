#pragma once
// The return window's side of the frame's return tabs: the supplier, the return's date column,
// the cggl rights, the cgth lists and the cost right.

#include "docframe/forms/returntabs.h"

namespace jxc {

docframe::ReturnSide cgthSide();

}  // namespace jxc
