/*
 * Turns text into search codes by replacing each ideograph with the first letter of its slot in a
 * generated table; the result has one character per UTF-16 unit of the input.
 */
#include "core/pycomm.h"

namespace jxc {

namespace detail {
extern const char pinyinTable[];  // generated at build time
}

namespace {

constexpr char16_t kFirstIdeograph = 0x4E00;
constexpr char16_t kLastIdeograph = 0x9FA5;
constexpr qsizetype kSlotWidth = 3;
// 20902 ideographs of 3 characters give 62706, the length the generated table must have.
constexpr qsizetype kTableSize = (kLastIdeograph - kFirstIdeograph + 1) * kSlotWidth;

}  // namespace

QLatin1StringView pinyinInitialsTable()
{
    return QLatin1StringView(detail::pinyinTable, kTableSize);
}

QString getPinyinCode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        char16_t u = c.unicode();
        // U+4E01 is slot 1, so its letter sits at offset 3.
        if (u >= kFirstIdeograph && u <= kLastIdeograph)
            u = static_cast<unsigned char>(detail::pinyinTable[(u - kFirstIdeograph) * kSlotWidth]);
        // QString::toUpper would also change full-width and accented letters.
        if (u >= u'a' && u <= u'z')
            u = static_cast<char16_t>(u - u'a' + u'A');
        out.append(QChar(u));
    }
    return out;
}

QString getAnsiPinyinCode(const QString& text)
{
    return getPinyinCode(text);
}

}  // namespace jxc
