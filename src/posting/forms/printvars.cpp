/*
 * Copies the print variables worked out for a saved document into a report.
 */
#include "posting/forms/printvars.h"

#include "core/dbo.h"
#include "platform/report/report.h"
#include "posting/printdata.h"

namespace jxc {

void setPrintVariables(report::Report& report, const QString& number, const QString& key)
{
    const posting::PrintVariables v = posting::printVariables(currentDb(), number, key);
    // Clearing has to come before the loop, or it would wipe the values just set.
    if (v.clearFirst) {
        report.clearVariables();
    }
    for (const auto& [name, value] : v.values) {
        report.setVariable(name, value);
    }
}

}  // namespace jxc
