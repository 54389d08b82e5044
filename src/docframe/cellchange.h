#pragma once
// The in-grid change of one cell of a goods row (an entry line or a staged row of a picker),
// widget-free, one transaction. A typed price empty, negative or not a number counts as 0; a
// quantity or discount rate empty, not above 0 or not a number as 1. The amount follows as price x
// quantity x rate at the amount decimals; a quantity also sets the base quantity by the unit's
// factor and, where the row keeps costs, its cost. A row gone meanwhile changes nothing.

#include "platform/app/command.h"

#include <QString>

namespace jxc::docframe {

// Which cell of a goods row is typed in.
enum class GoodsCell { Price, Qty, Rate };

// A goods row's table and columns; "" where the row has no such column (no rate: 1, no cost).
struct GoodsCellColumns {
    const char* table;
    const char* price;
    const char* qty;
    const char* totalQty;
    const char* amount;
    const char* rate;
    const char* cost;       // the cost per line unit, read
    const char* totalCost;  // the line's cost, written with a quantity
    bool operatorsOnly;     // only the operator's own row (a_name)
};

// The lowest discount rate a typed rate may be; below it the rate becomes 1 and the change's Done
// outcome carries `text`.
struct RateFloor {
    double minimum = 0;
    QString text;
};

// A rate cell on a row without a rate column changes nothing.
cmd::Outcome changeGoodsCell(const GoodsCellColumns& c, qint64 id, GoodsCell cell, const QString& value,
                             const RateFloor& floor = {});

}  // namespace jxc::docframe
