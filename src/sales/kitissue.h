#pragma once
// Kit issue on the sale being entered ("材料套料出库"): a number of sets of a kit becomes one sales
// line per component of its bill of materials, in the bill's order, each with the component's
// quantity per set times the number of sets, priced by the customer's price level (whatever the level setting says) and costed at
// the component's moving average. The kit itself is not a line. One transaction through the
// draft's line add (the number redrawn, with the operator's drafts, when another operator holds
// it); a component whose stock would go below 0 asks first, whatever the negative-stock setting
// says, and No writes nothing.

#include "platform/app/command.h"

#include <QString>

namespace jxc::sales {

class SalesService;

inline const QString kKitStockQuestion = QStringLiteral("配料库存数量小于出库数量，出库后将产生负库存，继续出库吗?");

// The note the entry gets: "<kit name>：【数量：<sets>】 配料出库。".
QString kitNote(const QString& kitName, const QString& sets);

// Issues `sets` sets of `kit` onto the operator's lines under `number` (which may be redrawn)
// for `customer` on `date`. Done also when the kit lists no components (nothing is written).
cmd::Outcome issueKit(SalesService& service, QString& number, const QString& date, const QString& customer, const QString& kit,
                      double sets, const cmd::Answers& answers = {});

}  // namespace jxc::sales
