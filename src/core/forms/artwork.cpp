/*
 * Paints each picture into a new pixmap with QPainter, using gradients, simple shapes and text.
 * The icons and the brand mark scale with the requested size, while the about picture puts its
 * text at fixed offsets and draws the brand mark into itself. Nothing is cached, so each call
 * paints again. QPixmap needs a running QGuiApplication, so none of these may be called before it
 * exists.
 */
#include "core/forms/artwork.h"

#include "core/product.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace jxc {

namespace {
QFont glyphFont(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // Pixels rather than points, so the glyph keeps its proportion to the pixmap whatever the
    // screen's resolution.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
}  // namespace

QPixmap glyphIcon(const QString& glyph, const QColor& color, int size)
{
    QPixmap pm(size, size);
    // A new pixmap's content is undefined; without this the corners outside the tile could show
    // garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color.darker(112));
    // The one pixel inset keeps the smoothed edge from being cut off. At size 32 the tile is 30
    // wide, with corners of 7.68 and a 16 pixel glyph.
    const QRectF r(1, 1, size - 2, size - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, size * 0.24, size * 0.24);
    // A soft highlight over the upper half.
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(3, 3, size - 6, size * 0.45), size * 0.2, size * 0.2);
    p.setBrush(QColor(255, 255, 255, 38));
    p.drawPath(gloss);
    p.setPen(Qt::white);
    p.setFont(glyphFont(int(size * 0.5)));
    p.drawText(r, Qt::AlignCenter, glyph);
    return pm;
}

QPixmap lineIcon(const QString& glyph, const QColor& color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.6));
    p.setBrush(QColor(255, 255, 255, 40));
    // The pen straddles the outline, reaching 0.8 beyond it, so an inset of 1.5 leaves 0.7 pixels
    // free.
    p.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
    p.setFont(glyphFont(int(size * 0.5)));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}

QPixmap backgroundTile()
{
    QPixmap pm(48, 48);
    pm.fill(QColor(0, 0, 0, 0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 140, 170, 22));
    // The dots are 24 apart in both directions, half the tile, so repeated tiles form an even
    // staggered lattice without a visible seam.
    p.drawEllipse(QPointF(12, 12), 1.6, 1.6);
    p.drawEllipse(QPointF(36, 36), 1.6, 1.6);
    return pm;
}

QPixmap brandMark(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size, size);
    g.setColorAt(0, QColor(0xff, 0xb3, 0x47));
    g.setColorAt(1, QColor(0xf0, 0x6a, 0x1f));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    // A stylised kestrel wing: two swept strokes.
    p.setPen(QPen(Qt::white, size * 0.09, Qt::SolidLine, Qt::RoundCap));
    QPainterPath wing;
    wing.moveTo(size * 0.22, size * 0.62);
    wing.quadTo(size * 0.48, size * 0.28, size * 0.80, size * 0.30);
    // Starts a second subpath, so no line joins the two strokes.
    wing.moveTo(size * 0.30, size * 0.74);
    wing.quadTo(size * 0.55, size * 0.50, size * 0.74, size * 0.52);
    // Without this the gradient brush would still be active and fill the open curves as if they
    // were closed.
    p.setBrush(Qt::NoBrush);
    p.drawPath(wing);
    return pm;
}

QPixmap aboutPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    g.setColorAt(1, QColor(0x0f, 0x2a, 0x4a));
    // Opaque and covering the whole pixmap, so no earlier fill is needed.
    p.fillRect(pm.rect(), g);
    // For 520 by 300 the centre is (442, 30) and the radius 312. The glow fades to zero alpha, so
    // the area beyond the radius stays unchanged.
    QRadialGradient glow(size.width() * 0.85, size.height() * 0.1, size.width() * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 50));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pm.rect(), glow);
    p.drawPixmap(28, 34, brandMark(64));
    p.setPen(Qt::white);
    p.setFont(glyphFont(26));
    // The mark spans 28 to 92, which leaves 16 pixels before the title.
    p.drawText(QRect(108, 36, size.width() - 120, 36), Qt::AlignLeft | Qt::AlignVCenter, productTitle());
    p.setFont(glyphFont(14, false));
    p.setPen(QColor(0xcf, 0xe0, 0xf3));
    p.drawText(QRect(110, 74, size.width() - 120, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("进销存管理  ·  版本 ") + productVersion);
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(28, 124, size.width() - 28, 124);
    p.setPen(QColor(0xe4, 0xee, 0xf8));
    p.setFont(glyphFont(13, false));
    const QString lines = QStringLiteral("采购 · 销售 · 库存 · 往来帐款 · 统计报表\n") + productCompany +
                          QStringLiteral("  服务热线 ") + productHotline;
    p.drawText(QRect(30, 140, size.width() - 60, 80), Qt::AlignLeft | Qt::AlignTop, lines);
    return pm;
}

}  // namespace jxc
