#pragma once
// Filling a loaded report with the print variables of a saved document.

#include <QString>

namespace jxc::report {
class Report;
}

namespace jxc {

// The variables of document `number` for `key` (posting::printVariables) set on the report, its
// variables cleared first for the purchase and sales keys.
void setPrintVariables(report::Report& report, const QString& number, const QString& key);

}  // namespace jxc
