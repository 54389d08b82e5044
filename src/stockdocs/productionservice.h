#pragma once
// The production receipt (SC) and the rework return (ST) being entered, widget-free: the
// document frame's draft service with the production commands. Both kinds share jxc_scrkd and
// jxc_scrksp; the line table keeps quantities and amounts positive and the kind in sc_flag (1
// receipt, -1 rework), the header keeps the rework's amounts negative. Lines are priced at the
// goods item's moving-average cost (an extra unit's own average), never at a sales price, and
// adding lines tests no stock (a rework's shortage is the audit's question). Each command is one
// transaction on the current account set; a refusal writes nothing.

#include "docframe/documentservice.h"

#include <QString>
#include <QStringList>

namespace jxc::stockdocs {

// The kinds: the production receipt, or with `rework` the rework return.
const docframe::DocKind& productionKind(bool rework);

inline const QString kProductionQtyText = QStringLiteral("数量不能为0或负数，重新输入！");
inline const QString kDeleteProductQuestion = QStringLiteral("您确定要删除当前选中的产品吗！");

// What the line editor confirms, its modes "scrk_new" (a new entry line), "scrk" (an entry line),
// "scrk_add" (a new staged row), "scrk_modi" (a staged row), "scrk_modi2" (a pending document's
// line); the amount is quantity x price as the editor shows it.
using ProductionLine = docframe::EditorInput;

class ProductionService : public docframe::DocumentService {
public:
    explicit ProductionService(bool rework);

    bool rework() const { return rework_; }
    // The line sign: 1 receipt, -1 rework.
    int sign() const { return rework_ ? -1 : 1; }

    // The moving-average cost of one unit of the goods: the goods' own for the base unit (or ""),
    // an extra unit's own average for that unit.
    static double unitAverage(const QString& goods, const QString& unit = {});
    // The editor's total: quantity x price, rounded to the total decimals with cs_zjews.
    static double editorAmount(double qty, double price);

    // The line editor's confirmation, written as its mode says; refuses a quantity not above 0. A
    // pending document's line is written only while it is pending, its header amounts following.
    // The line's sc_flag is never changed. `number` of "scrk_new" receives the number used.
    cmd::Outcome writeEditorLine(ProductionLine& line);

    // The picker's multi-add (at most 300 rows) and its double click: each goods item staged with
    // quantity 1 in its base unit at its average cost, one transaction. No duplicate test: the same
    // goods may be staged twice.
    cmd::Outcome stageBatch(const QStringList& goods);

    // The picker's goods lists: enabled goods but the discount goods, every stock level, all or of
    // one class, by purchase count (or `order`).
    static QString goodsListSql(bool byClass, const QString& order = {});

    // The picker's rows onto a pending document, while it is pending, its header amounts following.
    cmd::Outcome confirmStagedInto(const QString& number) override;

    // Enter in the barcode box: the goods by code or barcode (with extra units, by an extra unit's
    // barcode or an extra barcode); only the part before a full-width comma counts. The line is
    // one unit at its average cost; with cs_barcode the operator's line of the same goods and code
    // is raised by one unit instead. `number` may be redrawn. Refused with kBarcodeNotFound when
    // nothing matches.
    cmd::Outcome scan(QString& number, const QString& date, const QString& barcode);

    // The total of every operator's lines under the number (the entry's total box).
    static double linesTotal(const QString& number);

protected:
    void headerExtras(const docframe::SaveInput& in, QStringList& columns, QVariantList& values) const override;
    void balance(const docframe::SaveInput& in, const QString& number, double payable, const docframe::EntrySettings& s) override;

private:
    bool rework_;
};

}  // namespace jxc::stockdocs
