#include "posting/rounding.h"

#include "platform/format/numtext.h"

#include <cmath>

namespace jxc::posting {

namespace {
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                             1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
}

double roundTo(double v, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    const double scale = kPow10[decimals];
    const double scaled = (v + 0.000000001) * scale;
    const double mag = std::fabs(scaled);
    const double frac = mag - std::floor(mag);
    // The 15-digit rendering that roundMoney goes through moves the scaled value by at most half a
    // unit of its 15th digit (5e-15 of its size, plus an ulp for reading it back), so away from a
    // half by more than this margin both roads end on the same integer. A margin that grows much
    // faster sends every row of a large running value down the text road.
    const double margin = 1e-13 * (mag > 1.0 ? mag : 1.0);
    if (std::fabs(frac - 0.5) <= margin) return fmt::roundMoney(v, decimals);
    const double r = std::round(scaled) / scale;
    return r == 0.0 ? 0.0 : r;
}

double keep8(double v)
{
    return fmt::round8(v);
}

bool same8(double a, double b)
{
    return fmt::round8(a) == fmt::round8(b);
}

int sign8(double v)
{
    const double r = fmt::round8(v);
    return r > 0.0 ? 1 : (r < 0.0 ? -1 : 0);
}

}  // namespace jxc::posting
