/*
 * Converts between doubles and plain decimal text and rounds amounts. floatToText is the shared
 * piece: roundMoney sends its scaled value through it, so that both see the same 15 significant
 * digits. The functions keep no state.
 */
#include "platform/format/numtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace jxc::fmt {

QString floatToText(double v)
{
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0.0) return QStringLiteral("0");

    // Digits and exponent of the value rounded to 15 significant digits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);  // d.dddddddddddddde±xx
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto ePos = s.find('e');
    const int exponent = std::atoi(s.c_str() + ePos + 1);
    // Joins the digit before the point to those after it; the exponent then places the point anew.
    // 0.00123 has digits "123" and exponent -3, which gives "0." + "00" + "123".
    std::string digits = s.substr(0, 1) + s.substr(2, ePos - 2);  // 15 digits
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    if (exponent >= 0) {
        const size_t intLen = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0');
        } else {
            out = digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    } else {
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    if (out == "0") return QStringLiteral("0");
    return QString::fromLatin1((negative ? "-" : "") + out);
}

double roundMoney(double v, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    const double scale = std::pow(10.0, decimals);
    // Nudge, then round half away from zero; the printed 15-digit form absorbs binary noise
    // (2.675 is 2.67499999... in binary, but 2.675+1e-9 rounds to 2.68 as the system expects).
    const double nudged = v + 0.000000001;
    // 2.675 at two places becomes 267.5000001, rounds to 268 and returns as 2.68.
    double scaled = nudged * scale;
    scaled = std::stod(floatToText(scaled).toStdString());
    const double r = std::round(scaled) / scale;
    return r == 0.0 ? 0.0 : r;
}

double round8(double v)
{
    const double r = std::round(v * 1e8) / 1e8;
    // Turns a negative zero into a plain one. Sums that differ only by binary noise meet here: 0.1
    // + 0.2 and 0.3 give the same double.
    return r == 0.0 ? 0.0 : r;
}

bool isEntryNumber(double v) { return std::isfinite(v) && std::fabs(v) <= kEntryLimit; }

double textToFloat(const QString& text, double fallback, bool* ok)
{
    const QString t = text.trimmed();
    bool good = false;
    // Empty text leaves good false, so it yields the fallback and reports failure like any text
    // that is no number.
    double v = t.isEmpty() ? 0.0 : t.toDouble(&good);
    if (ok) *ok = good;
    return good ? v : fallback;
}

}  // namespace jxc::fmt
