#pragma once
// The descriptor of one document window's kind: the tables, columns, number prefix and the texts
// of the posting engine's catalogue of document kinds, plus the few values only the window has
// (its caller key, the header's amount sign, the texts of its save, the staged-line mapping of its
// pickers). The document services and the frame window take everything they name from here.

#include "posting/doctypes.h"

#include <QString>

namespace jxc::docframe {

// Where a line editor's value beyond the goods line's figures stands: its column on the picker's
// staged row (jxc_tempspxf) and on the kind's line ("": that row has none).
struct EditorPlace {
    QString staged;
    QString line;
};

// The line editor's own values of a kind, beside the price, quantity, amount, note and unit every
// kind's catalogue names.
struct EditorPlaces {
    EditorPlace rate;     // the discount rate
    EditorPlace partNo;   // the part number
    EditorPlace orderNo;  // the customer's order number
    EditorPlace ownCost;  // the cost per base unit the clerk set
    EditorPlace source;   // the line a return line returns against
};

struct DocKind {
    const posting::DocTypeInfo* type = nullptr;  // tables, columns, prefix

    QString entryKey;        // djCaller of the entry tab: "cgjh"
    QString pendingKey;      // djCaller of the pending tab: "cgjh_wsh"
    int headerSign = 1;      // the header's amounts: +payable, or -payable for returns
    bool totalSkipsDiscountGoods = true;  // the entry payable leaves the discount goods out
    int fixedSettlement = -1;  // the settlement every header stores (returns: 1), -1: as chosen
    // Settled by the amount paid (settlement 0), the save balances paid against payable on the
    // lines (posting::applyDiscount): the receipt and the sale.
    bool settledByPaid = false;

    // Texts of the save.
    QString partnerRefusal;  // "请选择供货商！"
    QString confirmPending;  // the save's question without audit on save
    QString confirmAudit;    // and with it
    QString pendingLog;      // "增加未审核进货单": + number + "，共" + n + "种商品"

    // The picker's staged rows (jxc_tempspxf) and the line columns they become, in the same
    // order: "ts_dj,ts_sl,..." -> "jh_dj,jh_sl,...". The document number and nothing else is
    // added in front.
    QString stagedColumns;
    QString lineColumnsFromStaged;
    // The confirmation leaves out staged goods the document already holds (a goods item is
    // counted once on a stock take).
    bool stagedSkipsGoodsOnDocument = false;

    // Where its line editor reads and writes its own values.
    EditorPlaces editor;

    // Convenience.
    QString header() const { return posting::col(type->header); }
    QString lines() const { return posting::col(type->lines); }
    QString prefix() const { return posting::col(type->code); }
    QString lineAmount() const { return posting::col(type->l.amount); }
    QString lineQty() const { return posting::col(type->l.qty); }
    QString linePrice() const { return posting::col(type->l.price); }
    QString lineTotalQty() const { return posting::col(type->l.totalQty); }
};

// The texts every document window shows alike.
inline const QString kNoLinesText = QStringLiteral("单据中没有业务发生，不能保存！");
inline const QString kDeleteLineQuestion = QStringLiteral("您确定要删除当前选中的商品吗！");
inline const QString kUnsavedQuestion = QStringLiteral("当前单据还未保存，是否保存？");
inline const QString kBatchLimitText = QStringLiteral("批量添加不能超过300行！");
inline const QString kDefaultQtyText = QStringLiteral("默认添加数量必须大于0！");
inline const QString kDuplicateQuestion = QStringLiteral("该商品已添加，需要重复添加吗？");
inline const QString kNoGoodsText = QStringLiteral("商品不存在");

// The most rows one multi-add of a picker stages.
constexpr int kBatchLimit = 300;

}  // namespace jxc::docframe
