#pragma once
// The balancing of a document settled by the amount paid (purchase receipt, sale): the difference
// between paid and payable is booked on the discount goods' line when the setting asks for it
// ("1"), else spread over the lines with a quantity ("0"; the sale's gift lines keep their
// amounts). Nothing below 0.000001. One transaction (its own or the caller's).

#include "platform/db/connection.h"
#include "posting/context.h"
#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

// Kinds without a discount rule are left alone.
void applyDiscount(db::Connection& c, DocType type, const QString& number, double paid, double due,
                   const CommandContext& x = CommandContext::current());

}  // namespace jxc::posting
