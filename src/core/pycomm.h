#pragma once
// Pinyin short codes: the upper-case initials of a Chinese name, stored in the *_jm columns that
// the search boxes match. "华为P30手机" -> "HWP30SJ".

#include <QLatin1StringView>
#include <QString>

namespace jxc {

// Each ideograph of U+4E00..U+9FA5 becomes the first initial of its readings; every other
// character is copied. Only ASCII a-z are upper-cased ("ａb" -> "ａB").
QString getPinyinCode(const QString& text);
// The entry the master-data windows and the schema upgrade use. Texts reach it already decoded
// from the system code page, so it is getPinyinCode.
QString getAnsiPinyinCode(const QString& text);

// The initials table: three characters per ideograph from U+4E00, lower-case initials padded with
// blanks, the first one always a letter.
QLatin1StringView pinyinInitialsTable();

}  // namespace jxc
