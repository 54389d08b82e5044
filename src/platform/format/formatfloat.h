#pragma once
// Numbers shown through a format pattern, in the notation the display formats of the system are
// written in:
//   "0"  a digit that is always shown        "#"  a digit shown only when significant
//   "."  the decimal point (the first one)    ","  anywhere before the point: thousands groups
//   ";"  separates the sections positive;negative;zero
//   '..' or ".." quoted literal text; any other character is copied as it is (a currency sign).
// The value is rounded half away from zero to the pattern's decimals, from its 15-digit decimal
// form (2.675 with "0.00" gives "2.68"). A negative value uses the negative section as written
// (no sign added) or, when there is none, the positive section behind a "-". A value that rounds
// to zero counts as zero: it uses the zero section, or the positive one, and never shows a sign.
// Examples: ("￥,0.00;-￥,0.00", 1234.5) -> "￥1,234.50"; ("#0.00;-#.00", -0.5) -> "-.50";
//           ("#;-#", 0) -> ""; ("#,0;-#,0", -1234567) -> "-1,234,567".
// An empty pattern gives the general form of fmt::floatToText.

#include <QString>
#include <QStringList>

namespace jxc::fmt {

QString formatFloat(const QString& pattern, double value);

// The pattern's sections as written, split at the ";" outside quotes ("#;-#" -> "#", "-#").
QStringList patternSections(const QString& pattern);

}  // namespace jxc::fmt

namespace jxc::fmt {

// How a number editor or a grid column shows its values: the display pattern (formatFloat
// notation), the decimal places an editor accepts, the longest text it accepts, and whether it
// edits as a currency (number) editor. The display-format routines of the system fill it in.
struct NumberFormat {
    QString displayFormat;
    int decimalPlaces = -1;  // -1: not set
    int maxLength = 0;       // 0: no limit
    bool currencyEditor = false;
};

}  // namespace jxc::fmt
