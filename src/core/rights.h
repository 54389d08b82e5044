#pragma once
// Right checks. A role's right column (cggl, xsgl, kcgl, tjgl, wlzk, qtcz, rcgl) is a text of
// '0'/'1', one character per guarded function, position 1 first. Rights are read from the role
// row at each check, so a change made by the roles window applies at once.

#include <QString>

namespace jxc {

// Whether the logged-in operator's role allows function `position` (1-based) of `column`.
// A text shorter than `position`, an empty column or a missing role gives false.
bool hasRight(const QString& column, int position);

// The same for the role of the operator named `operatorName`.
bool operatorHasRight(const QString& column, int position, const QString& operatorName);

// The right at `position` (1-based) of a right text.
bool rightAt(const QString& rights, int position);

}  // namespace jxc
