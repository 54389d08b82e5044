#pragma once
// The department requisition being entered (LY, jxc_bmlyd/jxc_bmlysp), widget-free: the document
// frame's draft service with the requisition's own commands. Requisition lines are priced at
// cost as of the document date, per line unit (the cost per base unit times the unit's factor),
// never at a sales price. Each command is one transaction on the current account set; a refusal
// writes nothing.

#include "docframe/documentservice.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace jxc::stockdocs {

const docframe::DocKind& requisitionKind();

inline const QString kDeleteGoodsLinesQuestion = QStringLiteral("您确定要删除当前选中的产品吗！");
inline const QString kStockBelowEditorText = QStringLiteral("库存数量小于销售数量，不能出库！");
inline const QString kStockBelowEditorQuestion = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
inline const QString kPickerStockText = QStringLiteral("领用数量不能大于库存数量，重新输入！");
inline const QString kPickerStockQuestion = QStringLiteral("领用数量不能大于库存数量，领用后将产生负库存，继续领用吗?");
inline const QString kScanStockText = QStringLiteral("库存数量小于领用数量，不能出库！");
inline const QString kScanStockQuestion = QStringLiteral("库存数量小于领用数量，领用后将产生负库存，继续领用吗?");
inline const QString kQtyNotPositiveText = QStringLiteral("数量不能为0或负数，重新输入！");
inline const QString kKitStockQuestion = QStringLiteral("配料库存数量小于出库数量，出库后将产生负库存，继续出库吗?");

// What the line editor confirms: its modes "bmly" (entry line), "bmly_add" (new staged row),
// "bmly_modi" (staged row), "bmly_modi2" (a pending requisition's line).
using RequisitionLine = docframe::EditorInput;

class RequisitionService : public docframe::DocumentService {
public:
    RequisitionService();

    // The project the next save writes (the project box's text).
    void setProject(const QString& project) { project_ = project; }

    // The cost of one unit of the goods on the date: the cost per base unit times the unit's
    // factor (the base unit when `unit` is empty).
    double unitCost(const QString& goods, const QString& date, const QString& unit = {}) const;

    // The stock question of the line editor: "" when `qty` units of factor `factor` fit the stock,
    // else the refusal (without negative stock) or the question (with it).
    static QString editorStockMessage(double stock, double qty, double factor, bool negativeStock);

    // The line editor's confirmation, written as its mode says; refuses a quantity not above 0.
    // A pending requisition's line is written only while it is pending, its total following.
    cmd::Outcome writeEditorLine(const RequisitionLine& line);

    // Stages one goods item for the picker: quantity 1 in the base unit at its cost.
    void stageGoods(const QString& goods, const QString& date);
    // The picker's multi-add (at most 300 rows) and its double click: each goods item staged as by
    // stageGoods, one transaction. Goods whose stock is below 1 make one answer for the whole
    // action: without negative stock they are skipped and the refusal comes back in the Done
    // outcome's message; with it `askShortage` is asked once and a No skips them.
    cmd::Outcome stageBatch(const QStringList& goods, const QString& date, const std::function<bool(const QString&)>& askShortage);

    // The picker's goods lists: enabled goods but the discount goods, in stock only unless negative
    // stock is allowed, all or of one class, by purchase count (or `order`).
    static QString goodsListSql(bool byClass, bool anyStock, const QString& order = {});

    // The whole purchase receipt `receipt` copied into a requisition of its own (startCopy: the
    // operator's kept drafts stay apart; `number` receives the copy's): every goods line with the
    // receipt number as its source, priced at
    // cost per line unit. The discount goods is not a goods anybody takes and is left out.
    // Nothing when the receipt does not exist (Nothing outcome); its note comes back in `note`.
    cmd::Outcome copyReceipt(QString& number, const QString& date, const QString& receipt, QString* note = nullptr);

    // The picker's rows onto a pending requisition, while it is pending, its total following.
    cmd::Outcome confirmStagedInto(const QString& number) override;

    // Enter in the barcode box: the goods by code or barcode (with extra units, by an extra unit's
    // barcode or an extra barcode); only the part before a full-width comma counts. A stock below
    // one line unit is refused without negative stock and asked with it (lines already on the
    // document are not counted). The line is one unit at cost per unit; with cs_barcode the
    // operator's line of the same goods and code is raised by one unit instead. `number` may be
    // redrawn. Refused with kBarcodeNotFound when nothing matches.
    cmd::Outcome scan(QString& number, const QString& date, const QString& barcode, const cmd::Answers& answers = {});
    // The code a scanned text stands for: trimmed, cut at a full-width comma.
    static QString scannedCode(const QString& text);

    // The kit issue ("材料套料领用"): `sets` sets of `kit` become one line per component of its
    // bill of materials, in the bill's order, in the base unit, each the component's quantity per
    // set times the sets, priced at its moving average (rounded to the price decimals) with the
    // amount from the unrounded average (rounded to the amount decimals). The kit itself is not a
    // line. A component whose stock would go below 0 asks first, whatever the negative-stock
    // setting says; No writes nothing. Only the kit's own lines are written: the lines already on
    // the document keep their amounts. `number` may be redrawn. Done also for a kit without
    // components (nothing is written).
    cmd::Outcome issueKit(QString& number, const QString& date, const QString& kit, double sets, const cmd::Answers& answers = {});
    // The note the entry gets: "<kit name>：【数量：<sets>】  配料领用出库。".
    static QString kitNote(const QString& kitName, const QString& sets);

    // The total of every operator's lines under the number (the entry's total box).
    static double linesTotal(const QString& number);

    // The picker's staged rows (no discount rate among them).
    static QString requisitionStagedSql();

protected:
    void headerExtras(const docframe::SaveInput& in, QStringList& columns, QVariantList& values) const override;

private:
    QString project_;
};

}  // namespace jxc::stockdocs
