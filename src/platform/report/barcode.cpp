/*
 * Maps a type name to a zint symbology, lets zint encode the data into a vector drawing and scales
 * that drawing into page items. renderBarcode checks zint's result before it appends anything,
 * then adds the bars and after them the readable text. The items hold copies, so the zint symbol
 * can be freed on return.
 */
#include "platform/report/barcode.h"

#include <zint.h>

#include <memory>

namespace jxc::report {

namespace {

int symbology(const QString& type)
{
    // Case, hyphens and spaces do not count: "ean-13" becomes EAN13. A name that matches nothing,
    // the empty one included, falls to Code 128.
    const QString t = type.toUpper().remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    if (t == QLatin1String("EAN13") || t == QLatin1String("EAN")) return BARCODE_EANX;
    if (t == QLatin1String("CODE39")) return BARCODE_CODE39;
    if (t == QLatin1String("QR") || t == QLatin1String("QRCODE")) return BARCODE_QRCODE;
    return BARCODE_CODE128;
}

constexpr double kMmPerPoint = 25.4 / 72.0;

}  // namespace

bool renderBarcode(const QString& type, const QString& data, const QRectF& rect, bool showText,
                   std::vector<PageItem>& out, QString* error)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym) {
        return false;
    }
    sym->symbology = symbology(type);
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = showText ? 1 : 0;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     static_cast<int>(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol is still drawn; the size checks keep the
    // divisions below from a zero.
    if (rc >= ZINT_ERROR || !sym->vector || sym->vector->width <= 0 || sym->vector->height <= 0) {
        if (error) {
            *error = QString::fromUtf8(sym->errtxt);
        }
        return false;
    }
    const zint_vector* v = sym->vector;
    double sx = rect.width() / v->width;
    double sy = rect.height() / v->height;
    double ox = rect.left();
    double oy = rect.top();
    if (sym->symbology == BARCODE_QRCODE) {
        // A square symbol keeps its shape, centred in the rectangle.
        sx = sy = std::min(sx, sy);
        // In a 40 by 20 rectangle a 100 by 100 symbol gets scale 0.2, is 20 wide and moves right
        // by 10.
        ox += (rect.width() - v->width * sx) / 2;
        oy += (rect.height() - v->height * sy) / 2;
    }
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        PageItem it;
        it.kind = PageItem::Kind::FilledRect;
        it.rect = QRectF(ox + r->x * sx, oy + r->y * sy, r->width * sx, r->height * sy);
        out.push_back(it);
    }
    for (const zint_vector_string* s = v->strings; s; s = s->next) {
        PageItem it;
        it.kind = PageItem::Kind::Text;
        it.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const double h = s->fsize * sy;
        const double w = std::max(s->width * sx, h * it.text.size());
        const double cx = ox + s->x * sx;
        const double baseline = oy + s->y * sy;
        // Centred on the string's x, at least one text height wide per character, and reaching
        // 0.15 of h below the baseline for descenders.
        it.rect = QRectF(cx - w / 2, baseline - h, w, h * 1.15);
        it.fontSize = h / kMmPerPoint;
        it.fontFamily = QStringLiteral("DejaVu Sans");
        it.flags = Qt::AlignHCenter | Qt::AlignBottom;
        out.push_back(it);
    }
    return true;
}

}  // namespace jxc::report
