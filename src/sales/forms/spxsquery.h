#pragma once
// The sales window's values of the frame's query tab "商品销售查询": the three views' columns and
// grid names (the daily mail exports the per-goods grid cxGrid33 of a window it never shows), the
// list prints, printing the listed sales in a row, the cancel of a sale's audit and the whole-sale
// return handed to the customer-return window.

#include "docframe/forms/querytab.h"

namespace jxc {

docframe::QueryTabSpec salesQueryTabSpec();

}  // namespace jxc
