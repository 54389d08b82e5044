#pragma once
// The one rounding of the posting engine: value + 0.000000001, then half away from zero to the
// given decimals. It gives exactly what fmt::roundMoney gives, without that routine's text round
// trip for values that are not near a half, because the recompute rounds three times per row.

namespace jxc::posting {

double roundTo(double v, int decimals);

// Amounts are kept and compared at 8 decimals.
double keep8(double v);
bool same8(double a, double b);
int sign8(double v);  // -1, 0 or 1 of the value rounded to 8 decimals

}  // namespace jxc::posting
