#pragma once
// Numbers as the original system wrote them into texts and SQL.

#include <QString>

namespace jxc::fmt {

// Shortest decimal text with at most 15 significant digits, never an exponent, no trailing
// zeros or ".", never "-0": 25.0 -> "25", 0.1+0.2 -> "0.3", 1e-5 -> "0.00001", -0.0 -> "0".
QString floatToText(double v);

// Rounds half away from zero to `decimals` places after nudging by 0.000000001, the money rule of
// the system: roundMoney(2.675, 2) == 2.68 although 2.675 is stored just below it.
double roundMoney(double v, int decimals);

// Rounds to 8 decimals, the precision amounts and quantities are kept and compared at.
double round8(double v);

// The widest number an entry takes: the line editors' number boxes hold 9 characters, and the
// grids' cells and the imports take no more, so that every quantity, price and amount that enters
// the books stays far inside what their columns and sums hold.
constexpr int kEntryChars = 9;
constexpr double kEntryLimit = 999999999.0;
// A number an entry may give: finite and within what kEntryChars characters write (1e300, 1e9 and
// "nan" are not; -999999999 and 0.000001 are).
bool isEntryNumber(double v);

// Parses a number the way the system reads numeric texts: surrounding blanks allowed, "" and
// non-numbers give `fallback`. Thousands separators are not accepted.
double textToFloat(const QString& text, double fallback = 0.0, bool* ok = nullptr);

}  // namespace jxc::fmt
