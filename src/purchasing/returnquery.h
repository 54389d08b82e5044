#pragma once
// The statements of the return window's query tab, on the purchase return's tables: the search
// text matches the number, the supplier's name or its short code; a return's own lines are what
// the supplier was sent, as entered.

#include "docframe/returnquery.h"

namespace jxc::purchasing {

class ReturnQuery : public docframe::ReturnQuerySource {
public:
    ReturnQuery();
};

}  // namespace jxc::purchasing
