#pragma once
// The statements of the customer return's query tab, on the customer return's tables: the search
// text matches the number, the customer's name or its short code; the ledger rows carry the
// customer's name themselves, and a return's own lines show the goods' stock and note too.

#include "docframe/returnquery.h"

namespace jxc::sales {

class SalesReturnQuery : public docframe::ReturnQuerySource {
public:
    SalesReturnQuery();
};

}  // namespace jxc::sales
