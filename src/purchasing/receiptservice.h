#pragma once
// The purchase receipt being entered (CJ, jxc_jhd/jxc_jhsp), widget-free: the document frame's
// draft service with the receipt's own commands: the barcode scan, the in-grid change of a line
// or a staged row, the line editor's write, the picker's default staging, and the save's header
// and balancing. Each command is one transaction on the current account set; a refusal writes
// nothing.

#include "docframe/cellchange.h"
#include "docframe/documentservice.h"
#include "docframe/goodslookup.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace jxc::purchasing {

// The receipt window's kind.
// The values the purchase kinds share: the tables and columns of `type`, the caller keys `key`
// (entry) and `key` + "_wsh" (pending), the save's questions naming the query tab `queryTab`, the
// log of a pending save, the supplier refusal, and the picker's staged rows as
// the lines' price, quantity, amount and base quantity with the common columns and `extra`
// columns of the same name on both sides.
docframe::DocKind purchaseKind(posting::DocType type, const QString& key, const QString& queryTab, const QString& pendingLog,
                               const QString& extra = {});

const docframe::DocKind& receiptKind();

using docframe::kBarcodeNotFound;
inline const QString kQtyNotPositive = QStringLiteral("数量不能为0或负数，重新输入！");

// The column of the default purchase price by the setting: "1" last purchase price, "2" preset,
// anything else the average cost.
QString purchasePriceColumn(const QString& rule);
// The default purchase price of the goods in a unit (the base unit when `unit` is empty or the
// base unit's name) by cs_cgdj; 0 when there is no row.
double defaultPurchasePrice(const QString& goods, const QString& unit = {});

// Which value a grid cell carries.
using CellKind = docframe::GoodsCell;

// What the line editor confirms, its modes "cgjh_new", "cgjh", "cgjh_add", "cgjh_modi", "cgjh_modish".
struct EditorLine : docframe::EditorInput {
    double total = 0;
    QString partNo;
};

class ReceiptService : public docframe::DocumentService {
public:
    ReceiptService();

    // Enter in the barcode box: the goods by code or barcode (and with extra units, by the barcode
    // of an extra unit or extra barcode), never the discount goods; a line in the scanned unit at
    // the default price, or with cs_barcode the operator's line of that goods and barcode raised
    // by one unit. `number` may be redrawn (Refused when nothing matches).
    cmd::Outcome scan(QString& number, const QString& date, const QString& barcode);

    // A typed price or quantity of an entry line (jxc_jhsp) or a staged row (jxc_tempspxf): a
    // price that is empty, negative or not a number counts as 0, a quantity that is empty, not
    // above 0 or not a number as 1; the amount follows.
    cmd::Outcome setChange(qint64 lineId, const QString& value, CellKind kind);
    cmd::Outcome setStagedChange(qint64 stagedId, const QString& value, CellKind kind);

    // The line editor's confirmation, written as its mode says. Refuses a quantity not above 0, a
    // goods code that no longer exists and a unit whose factor is not above 0. For "cgjh_new"
    // `line.number` may be redrawn. A pending receipt's line ("cgjh_modish") is written only while
    // `line.number` is pending, and its header amounts follow.
    cmd::Outcome writeEditorLine(EditorLine& line);

    // The picker's rows onto a pending receipt, while it is pending, with its amounts following.
    cmd::Outcome confirmStagedInto(const QString& number) override;

    // Stages one goods with the default values (base unit, default price, quantity `qty`).
    void stageGoods(const QString& goods, double qty);

    // The default purchase price of the goods in a unit (the base unit when `unit` is empty or
    // the base unit's name), by cs_cgdj; 0 when there is no row.
    double defaultPrice(const QString& goods, const QString& unit = {}) const;

    // The editor's history: the ten newest audited receipt lines of the goods (of the supplier
    // when `supplier` is not empty), newest document first.
    static QString historySql(bool bySupplier);
    // The picker's goods lists: the flat list or one class, all enabled goods or only those on an
    // audited receipt of the supplier; `order` from orderByClause (a fixed list) or empty.
    static QString goodsListSql(bool bySupplier, bool byClass, const QString& order = {});
    static QVariantList goodsListParams(bool bySupplier, bool byClass, const QString& supplier, const QString& classSn);
    // " order by <column> [desc]" for a goods list column the operator sorted by (库存数 sorts by
    // the stock); "" for a field that is not one of the list's columns.
    static QString goodsListOrder(const QString& field, bool descending, bool bySupplier);

protected:
    void headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const override;

    // A multi-add stages each goods at the default purchase price in its base unit.
    void stageRow(const QString& goods, double qty, const docframe::EntrySettings& s) override;
};

}  // namespace jxc::purchasing
