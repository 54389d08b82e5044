#pragma once
// Barcodes through zint: EAN-13, Code 128, Code 39 and QR, drawn as filled rectangles (and the
// human-readable text) into a rectangle of the page.

#include "platform/report/report.h"

namespace jxc::report {

// Appends the symbol's items. Returns false (and appends nothing) when the data cannot be encoded
// in that symbology (an EAN-13 of letters); `error` then says why.
bool renderBarcode(const QString& type, const QString& data, const QRectF& rect, bool showText,
                   std::vector<PageItem>& out, QString* error = nullptr);

}  // namespace jxc::report
