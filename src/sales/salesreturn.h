#pragma once
// The customer return being entered (XT, jxc_xsthd/jxc_xsthsp), widget-free: the document
// frame's draft service with the return's own commands: the line editor's write (no stock test:
// a return only raises stock), the picker's default staging at the customer's price, and the
// whole-sale copy. The header stores the amounts negative and always settles the rest to the
// receivable; nothing is balanced at the save. Each command is one transaction on the current
// account set; a refusal writes nothing.

#include "docframe/documentcopy.h"
#include "docframe/documentservice.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace jxc::sales {

const docframe::DocKind& salesReturnKind();

inline const QString kReturnQtyText = QStringLiteral("数量不能为0或负数，重新输入！");

// What the return's line editor confirms, its modes "xsth" (entry line), "xsth_add", "xsth_modi"
// (staged), "xsth_modish" (pending line); the cost is read at its date, and an empty unit is the
// goods' base unit.
using SalesReturnLine = docframe::EditorInput;

class SalesReturnService : public docframe::DocumentService {
public:
    SalesReturnService();

    // The line editor's confirmation: a quantity not above 0, goods deleted meanwhile and a unit
    // whose factor is not above 0 are refused (the goods editors' shared start). The price is rounded
    // to the price decimals, the amount (and th_zhje) follows; the cost is the goods' cost at the
    // date times the unit's factor. A pending return's line ("xsth_modish") is written only
    // while the return is pending, and its header amounts follow.
    cmd::Outcome writeEditorLine(const SalesReturnLine& line);

    // Stages goods picked together at quantity 1 in the base unit, at the customer's price and
    // the cost at `date`.
    cmd::Outcome stageDefaults(const QStringList& goods, const QString& customer, const QString& date);

    // The whole-sale return: every line of the audited sale (gifts and the discount line too)
    // becomes a line of a return of its own (under `number` while nothing is under it, else under
    // a free number `number` receives) with the sale's prices and costs. Nothing when no audited sale has the number; `out`
    // receives the sale's customer, note, the copied lines' sum and what was paid.
    cmd::Outcome copySale(const QString& sale, QString& number, const QString& date, docframe::DocumentCopy* out);

    // The staged rows into the pending return `number`, only while it is pending; the header's
    // amounts follow.
    cmd::Outcome confirmStagedInto(const QString& number) override;

    // The picker's goods lists: with `soldOnly` (cs_xt) only goods on any sale of the customer,
    // whatever its status; no stock condition. `order`: a sorted column's " order by ..." (see
    // SalesPickerService::goodsListOrder), "" for the lists' own order.
    static QString goodsListSql(bool soldOnly, bool byClass, const QString& order = {});
    static QVariantList goodsListParams(bool soldOnly, bool byClass, const QString& customer, const QString& classSn);
    // Whether the picker lists only goods sold to the customer: on unless switched off.
    static bool soldGoodsOnly();

protected:
    void headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const override;
};

}  // namespace jxc::sales
