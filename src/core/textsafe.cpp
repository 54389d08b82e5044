#include "core/textsafe.h"

#include <algorithm>

namespace jxc {

namespace {

// One replacement rule: what a sign becomes; a null character means the sign is dropped.
struct SignRule {
    char16_t sign;
    char16_t strict;  // safeSqlText
    char16_t name;    // safeNameText
    char16_t basic;   // safeBasicText
};

constexpr char16_t kKeep = 0xFFFF;  // the sign stays as it is
constexpr char16_t kDrop = 0;

constexpr SignRule kRules[] = {
    {u'\'', u'\u2018', u'\u2018', u'\u2018'},
    {u'?', u'\uFF1F', u'\uFF1F', u'\uFF1F'},
    {u'%', u'\uFF05', u'\uFF05', u'\uFF05'},
    {u'!', u'\uFF01', u'\uFF01', kKeep},
    {u'$', u'\uFFE5', u'\uFFE5', kKeep},
    {u'&', u'\uFF06', u'\uFF06', kKeep},
    {u',', u'\uFF0C', u'\uFF0C', kKeep},
    {u'(', u'\uFF08', kKeep, kKeep},
    {u')', u'\uFF09', kKeep, kKeep},
    {u'+', u'\uFF0B', kKeep, kKeep},
    {u'-', u'\uFF0D', kKeep, kKeep},
    {u'/', u'\uFF0F', kKeep, kKeep},
    {u'@', u'\uFF20', u'\uFF20', kKeep},
    {u'~', u'\uFF5E', u'\uFF5E', kKeep},
    {u'^', kDrop, kDrop, kKeep},
    {u'`', kDrop, kDrop, kDrop},
    {u'"', u'\u201C', u'\u201C', kKeep},
};

// The controls that reorder how text is shown (embeddings, overrides, isolates, direction marks):
// a stored name must read as it is stored, so they go like the other control characters.
bool isBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

// Every rule maps one sign to one character (or none), and no replacement is itself a sign of the
// table, so a single pass gives the same text as replacing sign after sign in the table's order.
QString sanitise(const QString& text, char16_t SignRule::*column)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isBidiControl(c.unicode())) continue;
        char16_t to = kKeep;
        for (const SignRule& r : kRules) {
            if (r.sign == c.unicode()) {
                to = r.*column;
                break;
            }
        }
        if (to == kKeep)
            out.append(c);
        else if (to != kDrop)
            out.append(QChar(to));
    }
    return out;
}

}  // namespace

QString safeSqlText(const QString& text)
{
    return sanitise(text, &SignRule::strict);
}

QString safeNameText(const QString& text)
{
    return sanitise(text, &SignRule::name);
}

QString safeBasicText(const QString& text)
{
    return sanitise(text, &SignRule::basic);
}

namespace {

constexpr int kMaxPlaces = 30;

// The amount as a whole number of fen written in digits (possibly with leading zeros, "05" for
// "0.05"), or a null text when the text is not a plain decimal number.
QString amountInFen(const QString& rest)
{
    int points = 0;
    for (QChar c : rest) {
        if (c == u'.')
            ++points;
        else if (c < u'0' || c > u'9')
            return {};
    }
    if (points > 1)
        return {};

    // Short texts below one yuan (".29", "0.5", ".00", ""): their exact value in fen.
    if (rest.size() < 4) {
        const int point = rest.indexOf(u'.');
        const QString whole = point < 0 ? rest : rest.left(point);
        QString frac = point < 0 ? QString() : rest.mid(point + 1);
        if (whole.toInt() == 0) {
            frac = (frac + QStringLiteral("00")).left(2);
            return QString::number(frac.toInt());
        }
    }

    QString digits = rest;
    int lead = 0;
    while (lead < digits.size() && digits.at(lead) == u'0')
        ++lead;
    digits.remove(0, lead);

    const int point = digits.indexOf(u'.');
    if (point < 0)
        return digits + QStringLiteral("00");
    const QString whole = digits.left(point);
    const QString frac = digits.mid(point + 1);
    // A single decimal is tenths whether or not whole yuan precede it: "00.5" is 伍角.
    return whole + (frac + QStringLiteral("00")).left(2);
}

QString placeName(int k)
{
    switch (k) {
    case 1:
        return QStringLiteral("分");
    case 2:
        return QStringLiteral("角");
    case 3:
        return {};
    default:
        break;
    }
    switch ((k - 4) % 4) {
    case 0:
        return QStringLiteral("拾");
    case 1:
        return QStringLiteral("佰");
    case 2:
        return QStringLiteral("仟");
    default:
        break;
    }
    switch (k) {
    case 7:
        return QStringLiteral("万");
    case 11:
        return QStringLiteral("亿");
    case 15:
        return QStringLiteral("万亿");
    case 19:
        return QStringLiteral("亿亿");
    case 23:
        return QStringLiteral("万亿亿");
    default:
        return QStringLiteral("亿亿亿");  // 27
    }
}

bool isGroupPlace(int k)
{
    return k > 4 && (k + 1) % 4 == 0;
}

}  // namespace

QString moneyToCapital(const QString& amount)
{
    static const QString kDigitNames = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    const QString zeroAmount = QStringLiteral("零元整");

    QString sign;
    QString rest = amount;
    if (rest.startsWith(u'-')) {
        sign = QStringLiteral("负");
        rest.remove(0, 1);
    }
    const QString fen = amountInFen(rest);
    if (fen.isNull())
        return {};
    const int m = static_cast<int>(fen.size());
    if (m > kMaxPlaces)
        return {};
    // A zero amount has no sign: "-.00" comes from formatting a tiny negative.
    if (std::all_of(fen.begin(), fen.end(), [](QChar c) { return c == u'0'; }))
        return zeroAmount;

    QString out;
    bool zeroPending = false;
    bool groupOpen = true;
    for (int i = 0; i < m; ++i) {
        const int k = m - i;
        const int d = fen.at(i).digitValue();
        if (d != 0) {
            if (zeroPending)
                out += kDigitNames.at(0);
            out += kDigitNames.at(d);
            out += placeName(k);
            zeroPending = false;
            groupOpen = !isGroupPlace(k);
        } else {
            zeroPending = true;
            if (isGroupPlace(k) && groupOpen) {
                out += placeName(k);
                zeroPending = false;
                groupOpen = false;
            }
        }
        if (k == 3) {
            out += QStringLiteral("元");
            zeroPending = false;
        }
    }
    if (fen.endsWith(QStringLiteral("00")))
        out += QStringLiteral("整");
    out = sign + out;
    if (out.isEmpty() || out == QStringLiteral("整"))
        return zeroAmount;
    return out;
}

}  // namespace jxc
