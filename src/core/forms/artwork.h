#pragma once
// The program's pictures, drawn rather than shipped: button icons, the tiled background of the
// main window, the brand mark and the about box picture.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace jxc {

// A rounded tile in `color` with one character on it (the function buttons' icons).
QPixmap glyphIcon(const QString& glyph, const QColor& color, int size);
// An outlined glyph for the light top-bar buttons.
QPixmap lineIcon(const QString& glyph, const QColor& color, int size);
// The small repeating picture behind the main window ("bg").
QPixmap backgroundTile();
// The product's mark for the top bar.
QPixmap brandMark(int size);
// The picture of the about box.
QPixmap aboutPicture(const QSize& size);

}  // namespace jxc
