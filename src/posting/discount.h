#pragma once
// The balancing of a document settled by the amount paid, shared by the purchase receipt and the
// sale. Internal to the posting engine.

#include <QString>

namespace jxc::posting {

struct DiscountTables {
    const char* lines;
    const char* header;
    const char* amount;   // line amount
    const char* qty;      // line quantity
    const char* price;    // line price
    const char* due;      // header payable / receivable
    const char* paid;     // header paid / received
    const char* spreadFilter;  // extra condition on the lines that take a share
    const char* insertLine;    // the discount line: ? number, ? amount, ? operator
};

void applyDiscount(const DiscountTables& t, const QString& number, double paid, double due);

}  // namespace jxc::posting
