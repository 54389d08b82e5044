#pragma once
// How a report text is set: its font, the room kept to its cell's rules, and the breaking of a
// text into lines that fit a width. Preparation breaks the lines once; painting draws exactly
// those lines, so a preview, a printer and a PDF show the same lines whatever their resolution.

#include <QFont>
#include <QString>
#include <QStringList>

namespace jxc::report {

// Room kept between a text and the rules of its box, left and right (mm).
constexpr double kTextPadding = 1.0;
// Room added above and below when a text makes its box taller (mm).
constexpr double kTextGrowPadding = 0.5;

// The font of a page text: the family, then DejaVu Sans for Latin letters and digits, then Noto
// Sans CJK SC for Chinese, without hinting so widths scale with the size.
QFont textFont(const QString& family, double pointSize, bool bold, bool italic);

struct FittedText {
    QStringList lines;
    double width = 0;   // the widest line, mm
    double height = 0;  // all lines, mm
};

// `text` broken into lines no wider than `width` mm: at its own line breaks, between words (and
// between Chinese characters), and inside a word only when the word alone is too wide.
FittedText fitText(const QFont& font, const QString& text, double width);
// The width of `text` on one line, mm.
double textWidth(const QFont& font, const QString& text);

}  // namespace jxc::report
