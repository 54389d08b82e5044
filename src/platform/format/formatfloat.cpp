/*
 * Turns a double into text under a display pattern. formatFloat splits the pattern into sections
 * and has parseSection reduce the chosen one to tokens and digit counts. roundedDigits then makes
 * two strings of decimal digits, and render pours those into the tokens. Rounding comes before the
 * last choice of section, because a value that rounds to zero moves to the zero section. Nothing
 * is kept between calls; each call parses its pattern afresh.
 */
#include "platform/format/formatfloat.h"

#include "platform/format/numtext.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace jxc::fmt {

namespace {

// The text is filled for a Literal only; the other kinds say all by their kind.
struct Token {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

// "#,##0.00" gives grouping, intCount 4, minInt 1, fracCount 2 and minFrac 2. fracCount is also
// the number of decimals the value is rounded to.
struct Section {
    std::vector<Token> tokens;
    bool grouping = false;
    int intCount = 0;  // digit placeholders before the point
    int minInt = 0;    // digits always shown before the point
    int fracCount = 0; // digit placeholders after the point
    int minFrac = 0;   // digits always shown after the point
};

}  // namespace

QStringList patternSections(const QString& pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            // Only the same mark closes a quote, so a ' inside "..." is plain text. An unclosed
            // quote takes the rest of the pattern, semicolons included. The marks stay in the
            // section, as parseSection needs them.
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last section is added even when empty, so the list has at least one entry and
    // formatFloat may read parts[0] unasked.
    out << cur;
    return out;
}

namespace {

Section parseSection(const QString& s)
{
    Section sec;
    bool afterPoint = false;
    int firstIntZero = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const int end = s.indexOf(c, i + 1);
            const int stop = end < 0 ? s.size() : end;
            sec.tokens.push_back({Token::Literal, s.mid(i + 1, stop - i - 1)});
            // Leaves i on the closing mark, which the loop's ++i then steps over. Without a
            // closing mark the literal runs to the end and the loop ends with it.
            i = stop;
        } else if (c == u',') {
            // A comma leaves no token behind; render places the separators by counting digits, not
            // by where the comma stood.
            sec.grouping = true;
        } else if (c == u'.') {
            if (!afterPoint) sec.tokens.push_back({Token::Point, {}});
            afterPoint = true;
        } else if (c == u'0' || c == u'#') {
            sec.tokens.push_back({c == u'0' ? Token::Zero : Token::Hash, {}});
            if (afterPoint) {
                ++sec.fracCount;
                // The last "0" after the point decides: "0.0#0" gives minFrac 3, so the "#"
                // between is shown as well.
                if (c == u'0') sec.minFrac = sec.fracCount;
            } else {
                if (c == u'0' && firstIntZero < 0) firstIntZero = sec.intCount;
                ++sec.intCount;
            }
        } else {
            sec.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    // Counts from the first "0" to the point, whatever stands between: "#0##" gives 4 - 1 = 3.
    sec.minInt = firstIntZero < 0 ? 0 : sec.intCount - firstIntZero;
    return sec;
}

// |v| rounded half away from zero to `decimals` places, from its 15-significant-digit decimal
// form: the integer digits without leading zeros ("" for 0) and exactly `decimals` fraction digits.
void roundedDigits(double v, int decimals, std::string& intDigits, std::string& fracDigits)
{
    intDigits.clear();
    fracDigits.assign(static_cast<size_t>(decimals), '0');
    const double a = std::fabs(v);
    if (a == 0.0) return;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde+XX
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits += *p;
    }
    // p stands on the 'e'. 0.05 prints as 5.0...e-02, so point is -1: one zero follows the decimal
    // point before the first digit.
    int point = std::atoi(p + 1) + 1;  // digits before the decimal point
    const int keep = point + decimals;
    // The value is then below a tenth of the last place kept and rounds to the zeros already set.
    // A keep of 0 must go on: 0.05 at one decimal still rounds up to 0.1 by its first digit.
    if (keep < 0) return;
    if (static_cast<int>(digits.size()) < keep) digits.append(static_cast<size_t>(keep) - digits.size(), '0');
    const bool up = keep < static_cast<int>(digits.size()) && digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            // The carry ran through every digit: 9.99 at one decimal keeps "99", turns it into
            // "00" and becomes "100", which splits into "10" and "0".
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
    // digits now holds the value times 10^decimals; split it at the point.
    const int len = static_cast<int>(digits.size());
    const int intLen = len - decimals;
    if (intLen > 0) {
        intDigits = digits.substr(0, static_cast<size_t>(intLen));
        fracDigits = digits.substr(static_cast<size_t>(intLen));
    } else {
        // Fewer digits than decimals: 0.05 at two decimals leaves "5" and needs one zero before
        // it, giving "05".
        fracDigits = std::string(static_cast<size_t>(-intLen), '0') + digits;
    }
    const size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
}

// Relies on roundedDigits leaving intDigits empty, not "0", when the integer part is zero.
bool isZero(const std::string& intDigits, const std::string& fracDigits)
{
    return intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
}

QString render(const Section& sec, std::string intDigits, std::string fracDigits)
{
    if (static_cast<int>(intDigits.size()) < sec.minInt)
        intDigits.insert(0, static_cast<size_t>(sec.minInt) - intDigits.size(), '0');
    while (static_cast<int>(fracDigits.size()) > sec.minFrac && fracDigits.back() == '0') fracDigits.pop_back();

    const int len = static_cast<int>(intDigits.size());
    QString out;
    auto emitDigit = [&](int i) {
        out += QLatin1Char(intDigits[static_cast<size_t>(i)]);
        // A comma follows a digit when a multiple of three digits remains after it: in "1234567"
        // after the 1 (six left) and the 4 (three left).
        if (sec.grouping && i < len - 1 && (len - 1 - i) % 3 == 0) out += QLatin1Char(',');
    };
    int k = 0;  // integer placeholder index
    int j = 0;  // fraction placeholder index
    bool intDone = false;
    bool afterPoint = false;
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            // A pattern such as ".00" has no placeholder for the integer digits, so they go out
            // just before the point: 1.5 gives "1.50".
            if (sec.intCount == 0 && !intDone) {
                for (int i = 0; i < len; ++i) emitDigit(i);
                intDone = true;
            }
            if (!fracDigits.empty()) out += QLatin1Char('.');
            afterPoint = true;
            break;
        case Token::Zero:
        case Token::Hash:
            if (afterPoint) {
                if (j < static_cast<int>(fracDigits.size())) out += QLatin1Char(fracDigits[static_cast<size_t>(j)]);
                ++j;
            } else {
                const int n = sec.intCount;
                // More digits than placeholders: the first placeholder writes the surplus as well
                // as its own. For "#,##0" and 1234567 it writes 1234, and the other three take
                // 567.
                if (k == 0 && len > n) {
                    for (int i = 0; i <= len - n; ++i) emitDigit(i);
                } else {
                    // Digits are aligned to the right: 12 under "#,##0" skips two placeholders,
                    // then writes 1 and 2.
                    const int i = k - (n - len);
                    if (i >= 0) emitDigit(i);
                }
                ++k;
            }
            break;
        }
    }
    return out;
}

}  // namespace

QString formatFloat(const QString& pattern, double value)
{
    if (pattern.isEmpty()) return floatToText(value);
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const QStringList parts = patternSections(pattern);
    const Section positive = parseSection(parts[0]);
    std::string intDigits, fracDigits;

    if (value < 0) {
        // An empty second section counts as missing, so "0.00;;-" shows -5 as "-5.00".
        const bool ownSection = parts.size() >= 2 && !parts[1].isEmpty();
        const Section sec = ownSection ? parseSection(parts[1]) : positive;
        roundedDigits(value, sec.fracCount, intDigits, fracDigits);
        // Otherwise control falls to the zero case below: -0.004 under "0.00" gives "0.00" without
        // a sign.
        if (!isZero(intDigits, fracDigits)) {
            const QString body = render(sec, intDigits, fracDigits);
            return ownSection ? body : QStringLiteral("-") + body;
        }
    } else {
        roundedDigits(value, positive.fracCount, intDigits, fracDigits);
        if (!isZero(intDigits, fracDigits)) return render(positive, intDigits, fracDigits);
    }
    // Zero, or a value that rounds to it.
    const Section zero = parts.size() >= 3 && !parts[2].isEmpty() ? parseSection(parts[2]) : positive;
    return render(zero, {}, std::string(static_cast<size_t>(zero.fracCount), '0'));
}

}  // namespace jxc::fmt
