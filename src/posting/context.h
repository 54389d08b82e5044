#pragma once
// What a posting command reads of the session, taken once at its start and handed down, so that
// no step below it reads a setting or the clock on its own and one command sees one set of values.

#include "posting/decimals.h"

#include <QString>

namespace jxc::posting {

struct CommandContext {
    QString operatorName;        // the operator who audits or cancels
    QString operatorRole;
    QString today;               // "yyyy-MM-dd" of the platform clock
    bool negativeStock = false;  // stock may run below zero after the operator's Yes
    bool fifo = false;           // FIFO costing layers are kept
    QString discountMode;        // a settled difference: "1" on the discount line, "0" over the lines
    Decimals decimals{2, 2, 2, 2};

    // The session's values now.
    static CommandContext current();
};

}  // namespace jxc::posting
