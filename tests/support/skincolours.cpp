/*
 * Computes luminance and contrast by the WCAG formulas, picks the dominant colour of an image and
 * loads skin sheets from a folder. contrast() and face() both rest on luminance().
 */
#include "support/skincolours.h"

#include "platform/ui/skinsheet.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace jxc::test {

double luminance(const QColor& c)
{
    // Undoes the sRGB gamma of a channel from 0 to 1, with the straight segment near black.
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double x = luminance(a), y = luminance(b);
    // The lighter colour goes on top, so the argument order does not matter. Black and white give
    // 1.05 / 0.05 = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor face(const QImage& img)
{
    std::vector<double> lum;
    std::vector<QColor> colours;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            colours.push_back(img.pixelColor(x, y));
            lum.push_back(luminance(colours.back()));
        }
    }
    std::vector<size_t> order(lum.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The pixel of middle luminance wins: a colour on 6 of 10 pixels must hold the middle place,
    // whatever the rest is.
    std::nth_element(order.begin(), order.begin() + static_cast<long>(order.size() / 2), order.end(),
                     [&lum](size_t a, size_t b) { return lum[a] < lum[b]; });
    return colours[order[order.size() / 2]];
}

QStringList skinFiles(const QString& dir) { return QDir(dir).entryList({QStringLiteral("*.skinres")}, QDir::Files); }

QString skinSheet(const QString& dir, const QString& name)
{
    QFile sheet(QDir(dir).filePath(name.endsWith(QLatin1String(".skinres")) ? name : name + QStringLiteral(".skinres")));
    if (!sheet.open(QIODevice::ReadOnly)) return {};
    return ui::completeSkinSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace jxc::test
