#pragma once
// The customer return window's side of the frame's return tabs: the customer, the return's date
// column, the xsgl rights, the xsth lists and the right to see sales prices.

#include "docframe/forms/returntabs.h"

namespace jxc {

docframe::ReturnSide xsthSide();

}  // namespace jxc
