/*
 * Builds the report font and measures text with it, converting between millimetres and the dots of
 * one fixed raster. fitText and textWidth share that raster, so their widths can be compared.
 */
#include "platform/report/textlayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <cmath>

namespace jxc::report {

namespace {

const QString kLatinFamily = QStringLiteral("DejaVu Sans");
const QString kCjkFamily = QStringLiteral("Noto Sans CJK SC");

// Texts are measured on a fine raster, so that the measure is that of the outlines and a line
// that fits here fits on every device.
constexpr double kMeasureDpi = 1200;
// About 47.24 dots to the millimetre; a 10 mm width is laid out as about 472.4 dots.
constexpr double kDotsPerMm = kMeasureDpi / 25.4;

// Only the image's resolution matters, nothing is drawn on it. It is static because layouts and
// metrics keep using the returned pointer.
QPaintDevice* measureDevice()
{
    static QImage img = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return i;
    }();
    return &img;
}

}  // namespace

QFont textFont(const QString& family, double pointSize, bool bold, bool italic)
{
    QFont f;
    f.setFamilies({family, kLatinFamily, kCjkFamily});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

FittedText fitText(const QFont& font, const QString& text, double width)
{
    FittedText out;
    QString t = text;
    // The pair goes first; otherwise "\r\n" would turn into two breaks and add an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // QTextLayout starts a new line at a line separator, not at a plain "\n".
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font, measureDevice());
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    const double limit = std::max(0.0, width) * kDotsPerMm;
    double height = 0;
    double widest = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width must be set before the line's start, length and height are read, as it decides
        // how much text the line takes.
        line.setLineWidth(limit);
        QString part = t.mid(line.textStart(), line.textLength());
        // Trailing spaces and the separator are cut from the text, but a line left empty still
        // counts with its height.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator)) {
            part.chop(1);
        }
        out.lines << part;
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Callers get at least one line, with the font's height, even if the layout yields none.
    if (out.lines.isEmpty()) {
        out.lines << QString();
        height = QFontMetricsF(font, measureDevice()).height();
    }
    out.height = height / kDotsPerMm;
    out.width = widest / kDotsPerMm;
    return out;
}

// Nothing is broken or trimmed here, so trailing spaces count.
double textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font, measureDevice()).horizontalAdvance(text) / kDotsPerMm;
}

}  // namespace jxc::report
