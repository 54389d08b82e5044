#pragma once
// The receipt window's values of the frame's query tab: its views' columns, list prints and
// whole-receipt hand-overs.

#include "docframe/forms/querytab.h"

namespace jxc {

class TF_Cgjh;

docframe::QueryTabSpec receiptQueryTabSpec(TF_Cgjh* window);

}  // namespace jxc
