#pragma once
// Units of measure of a goods item: its base unit and, with extra units switched on (csFzdw), the
// extra units of jxc_goodsdw with their conversion factors and barcodes.

#include <QString>
#include <QStringList>

namespace jxc {

// The unit names to offer for a goods item: the base unit first, then (with csFzdw on) the extra
// units; a name is listed once even when the base unit and an extra unit share it.
QStringList goodsUnitNames(const QString& goodsSn);

// The factor that converts the unit to the base unit: the extra unit's g_zhxs, 1 for the base
// unit (no extra-unit row) or an empty factor.
double getUnitFactor(const QString& goodsSn, const QString& unitName);

// The barcode of a goods item in a unit. With csFzdw on: the extra unit's barcode, else the goods
// barcode, else the first of its extra barcodes (jxc_goodstm); with csFzdw off the goods barcode.
QString getUnitBarcode(const QString& goodsSn, const QString& unitName);

// The 1-based position in `text` of the n-th occurrence of `sought` (each search continues behind
// the first character of the previous hit, so hits may overlap); when there are fewer than n hits,
// the position of the last one; 0 when there is none. ("aa", "aaaa", 2) -> 2.
int getNthPos(const QString& sought, const QString& text, int n);

}  // namespace jxc
