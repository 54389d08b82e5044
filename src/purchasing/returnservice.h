#pragma once
// The purchase return being entered (CT, jxc_thd/jxc_thsp), widget-free: the document frame's
// draft service with the return's own commands: the line editor's write with its stock test, the
// picker's default staging with one shortage answer per action, the whole-receipt copy, and the
// pending return's header amounts. The header stores the amounts negative and always settles
// the rest to the payable; nothing is balanced at the save. Each command is one transaction on
// the current account set; a refusal or a declined question writes nothing.

#include "docframe/documentcopy.h"
#include "docframe/documentservice.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace jxc::purchasing {

// The return window's kind.
const docframe::DocKind& returnKind();

inline const QString kReturnQtyNotPositive = QStringLiteral("退货数量不能为0或负数！");
inline const QString kReturnShortageQuestion = QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?");
inline const QString kReturnShortageRefusal = QStringLiteral("库存数量小于退货数量，不能退货！");
inline const QString kReturnNotPending = QStringLiteral("该单据已审核，不能修改或删除！");

// What the return's line editor confirms: its modes "cgth", "cgth_add", "cgth_modi", "cgth_modish".
using ReturnLine = docframe::EditorInput;

class ReturnService : public docframe::DocumentService {
public:
    ReturnService();

    // The line editor's confirmation: a quantity not above 0 is refused, as are goods gone and a
    // unit whose factor is not above 0; a base quantity above
    // the goods' stock asks (negative stock allowed, cs_kc) or is refused. The price is rounded to
    // the price decimals half away from zero as it stands, the amount follows. A pending
    // return's line ("cgth_modish") is written only while the return is pending; it becomes the
    // operator's and the header's amounts follow.
    cmd::Outcome writeEditorLine(const ReturnLine& line, const cmd::Answers& answers = {});

    // Stages goods with the default values (base unit, default purchase price, quantity 1). Goods
    // with less than one in stock make one answer for the whole action: without cs_kc they are
    // skipped and the Done outcome carries the refusal to show; with it `askShortage` is asked
    // once (before anything is written): No skips them. Goods in stock are always staged.
    cmd::Outcome stageDefaults(const QStringList& goods, const std::function<bool(const QString&)>& askShortage);

    // The whole-receipt return: the audited receipt's lines (the discount line too, the source
    // number not kept) become a return of their own: under `number` while nothing is under it,
    // else under a free number `number` receives (drafts kept there stay apart). Nothing when no audited receipt has the number; `out` receives
    // the receipt's supplier, note and amounts.
    cmd::Outcome copyReceipt(const QString& receipt, QString& number, const QString& date, docframe::DocumentCopy* out);

    // The staged rows into the pending return `number`, only while it is pending; the header's
    // amounts follow.
    cmd::Outcome confirmStagedInto(const QString& number) override;

    // The pending return's header amounts after its lines changed (inside the caller's
    // transaction), as the pending service computes them: payable and paid are minus the lines'
    // sum; settled to the payable with paid defaulting to zero (cs_cgje) only the payable follows.
    static void updateCheckShdjYfje(const QString& number);

    // The picker's goods lists: with `supplierGoods` (cs_ct) only goods on any receipt of the
    // supplier, whatever its status; without `anyStock` (cs_kc) only goods in stock. `order`
    // from goodsListOrder or empty.
    static QString goodsListSql(bool supplierGoods, bool byClass, bool anyStock, const QString& order = {});
    static QVariantList goodsListParams(bool supplierGoods, bool byClass, const QString& supplier, const QString& classSn);
    static QString goodsListOrder(const QString& field, bool descending, bool supplierGoods);

    // The price as the return editor stores it: half away from zero, without the nudge the
    // amounts get.
    static double editorPrice(double price, int decimals);

protected:
    void headerExtras(const docframe::SaveInput&, QStringList& columns, QVariantList& values) const override;
};

}  // namespace jxc::purchasing
