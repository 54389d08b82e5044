#pragma once
// The customer return window's values of the frame's query tab: one search text for number and
// customer (no filter panel), its views' columns with their footers, the list prints, the
// preview of a return and the cancel of its audit.

#include "docframe/forms/querytab.h"

namespace jxc {

class TF_Xsth;

docframe::QueryTabSpec xsthQueryTabSpec(TF_Xsth* window);

}  // namespace jxc
