#pragma once
// The staged rows of the sale's goods pickers (jxc_tempspxf, per operator), widget-free: the
// goods lists of the sales picker and of the gift picker, the default staging of a multi-add
// (the customer's price, the cost at the sale's date, one answer per action for goods short of
// stock), the gift picker's add test and its staging at price 0, the in-grid change of a staged
// row, and the confirmation into the entry (the number redrawn when another operator holds it)
// or into a pending sale (only while it is pending, its amounts following). Gift lines from the
// gift picker carry no line cost of their own (ls_cbj2 stays empty); the amount a picker staged
// becomes the line's ls_zhje.

#include "docframe/cellchange.h"
#include "docframe/documentservice.h"
#include "sales/salesline.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace jxc::sales {

inline const QString kPickerStockText = QStringLiteral("库存数量小于销售数量，不能销售！");
inline const QString kGiftDuplicateText = QStringLiteral("该商品已加入，不能重复加入！");
inline const QString kGiftNoStockText = QStringLiteral("库存为零不能销售！");
inline const QString kGiftStageShortText = QStringLiteral("库存数量小于出库数量，不能出库！");

// The picker kinds: the sale's staged rows with every column, and the gift picker's without the
// line's own cost.
const docframe::DocKind& salesPickerKind();
const docframe::DocKind& giftPickerKind();

// A typed cell of a staged row.
using StagedCell = docframe::GoodsCell;

class SalesPickerService : public docframe::DocumentService {
public:
    SalesPickerService(SaleContext sale, bool gifts);

    const SaleContext& sale() const { return sale_; }
    bool gifts() const { return gifts_; }

    // The goods lists: enabled goods but the discount goods (gift goods only for the gift picker),
    // in stock unless negative stock is allowed, by sales count; the flat list or one class
    // (equal class code); with `byCustomer` only goods of the customer's audited sales.
    QString goodsListSql(bool byCustomer, bool byClass, const QString& order = {}) const;
    QVariantList goodsListParams(bool byCustomer, bool byClass, const QString& classSn) const;
    // " order by <column> [desc],<code>" for a goods list column; "" for any other field.
    static QString goodsListOrder(const QString& field, bool descending, bool byCustomer);

    // The gift picker's add test of one goods with its listed stock: a goods staged already is
    // refused; so is one without stock while negative stock is not allowed in so many words.
    cmd::Outcome giftAddCheck(const QString& goods, double listedStock) const;
    // The gift picker's double-click staging: one unit at price 0 and the cost of the sale's
    // date; stock below one unit refused, or asked with negative stock allowed.
    cmd::Outcome stageGift(const QString& goods, const cmd::Answers& answers);

    // A typed price, quantity or rate of a staged row: a price empty, negative or not a number
    // counts as 0; a quantity or rate empty, not above 0 or not a number as 1; a rate below the
    // lowest rate becomes 1 and the Done outcome carries its text. Amount, base quantity and cost
    // total follow, rounded to the amount's decimals.
    cmd::Outcome changeStaged(qint64 id, StagedCell cell, const QString& value);

    // Into a pending sale, while it is pending; its amounts follow.
    cmd::Outcome confirmStagedInto(const QString& number) override;

protected:
    // Goods whose stock is below one base unit: refused once for the action (skipped), or with
    // negative stock allowed one question for them all.
    QStringList admitBatch(const QStringList& goods, const std::function<bool(const QString&)>& ask, QString* refusal) override;
    // The customer's price, the cost at the sale's date, the base unit.
    void stageRow(const QString& goods, double qty, const docframe::EntrySettings& s) override;

private:
    SaleContext sale_;
    bool gifts_;
};

}  // namespace jxc::sales
