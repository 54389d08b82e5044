#pragma once
// The return window's values of the frame's query tab: one search text for number and supplier
// (no filter panel), its views' columns with their footers and the list prints.

#include "docframe/forms/querytab.h"

namespace jxc {

class TF_Cgth;

docframe::QueryTabSpec returnQueryTabSpec(TF_Cgth* window);

}  // namespace jxc
