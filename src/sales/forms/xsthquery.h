#pragma once
// The customer return window's side of the frame's return tabs: the customer, the return's date
// column, the xsgl rights, the xsth lists and the right to see sales prices; and its query tab
// with the preview of a saved return and the cancel of its audit.

#include "docframe/forms/returntabs.h"

namespace jxc {

class TF_Xsth;

docframe::ReturnSide xsthSide();
docframe::QueryTabSpec xsthQueryTabSpec(TF_Xsth* window);

}  // namespace jxc
