#pragma once
// Small rules shared by the goods imports: how a workbook cell reads as a number.

#include <QString>

#include <optional>

namespace jxc::masterdata {

// A trimmed cell as a number: "" -> 0, "12.5" -> 12.5, "0.00" -> 0, "1e3" -> 1000; nullopt for a
// text that is not a finite number ("abc", "12元", "nan") or one wider than an entry box takes
// ("1e300", "1000000000": see fmt::isEntryNumber), which each import refuses as no number.
std::optional<double> cellNumber(const QString& trimmedCell);

}  // namespace jxc::masterdata
