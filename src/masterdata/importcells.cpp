/*
 * Converts cell text with Qt's number parser, then applies a range check.
 */
#include "masterdata/importcells.h"

#include "core/dbo.h"
#include "platform/format/numtext.h"

#include <cmath>

namespace jxc::masterdata {

std::optional<double> cellNumber(const QString& trimmedCell)
{
    if (trimmedCell.isEmpty()) return 0.0;
    bool ok = false;
    const double v = trimmedCell.toDouble(&ok);
    if (!ok || !fmt::isEntryNumber(v)) return std::nullopt;
    return v;
}

}  // namespace jxc::masterdata
