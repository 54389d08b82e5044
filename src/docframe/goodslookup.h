#pragma once
// The goods a scanned or typed code names, for the barcode box of every document window: the
// goods by its own code or barcode and, with extra units on, by the barcode of one of its extra
// units or an extra barcode; never the discount goods. Then the unit the code stands for (the
// extra unit's name and factor, or the base unit) with the note of an extra barcode, and the
// raise of a line already scanned with the same code. Widget-free; nothing here writes but
// raiseScannedLine, inside the caller's transaction.

#include "docframe/documentservice.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jxc::docframe {

inline const QString kBarcodeNotFound = QStringLiteral("没有找到与该条码匹配的商品，请检查！");

// Which goods a code found in several places names.
enum class LookupOrder {
    GoodsFirst,    // a goods row (oldest first), then an extra unit, then an extra barcode
    SmallestCode,  // the smallest goods code among all the rows that carry the code
};

// The goods code the code names, "" when none. `code` is used as given (trim it first).
QString findGoodsByCode(const QString& code, bool extraUnits, LookupOrder order);

// The unit a code stands for on one goods item.
struct ScannedUnit {
    QString unit;             // the line's unit: the extra unit's, else the goods' own
    double factor = 1;        // base units per line unit
    bool extraUnit = false;   // the code is an extra unit's barcode
    QString note;             // an extra barcode's note with a space in front ("" otherwise)
    QVariantMap unitValues;   // of an extra unit: the asked columns of its row
};

// With extra units on: an extra barcode of the goods gives its note (base unit), else an extra
// unit with that barcode gives its name, factor and the columns `unitColumns` of its row (names
// among g_sj, g_sj1..g_sj5, g_pjjj, g_jj, g_scjj). Without extra units: the base unit, factor 1.
ScannedUnit scannedUnit(const QString& goods, const QString& code, bool extraUnits, const QStringList& unitColumns = {});

// What a picker's staged row takes from its goods item: the unit and barcode of the goods row and,
// where the kind prices the row from a goods column (the price its rule names), that price rounded
// to `moneyDecimals`. Nothing for a goods not found.
struct StagedGoods {
    double price = 0;  // 0 without a price column
    QString unit;
    QString barcode;
};
std::optional<StagedGoods> stagedGoods(const QString& goods, const QString& priceColumn, int moneyDecimals);

// The operator's line under `number` of the same goods scanned with the same code, raised by one
// line unit: quantity + 1, base quantity + its factor, the amount (price x rate x quantity, with
// `rateColumn` when the kind has one) and, where the kind keeps it, the cost (cost price x
// quantity), rounded to the total decimals with cs_zjews. False when there is no such line.
bool raiseScannedLine(const DocKind& kind, const QString& number, const QString& goods, const QString& code,
                      const EntrySettings& s, const QString& rateColumn = {});

}  // namespace jxc::docframe
