#pragma once
// The purchase line import (TF_Cgjh_Import) on the line-import frame: columns by position (goods
// code, name, price, quantity, note), checked against the catalogue and staged per operator, then
// moved onto the receipt being entered under its number, which is drawn again when another
// operator's lines hold it (the operator's earlier drafts move along).
//
// Verdicts, the later overriding the earlier: "可顺利导入" 0; "商品名称和编号不一致" 1; "商品不存在",
// "数量不能为空", "数量不是有效数字", "数量不能为零或负数", "单价不是有效数字", "单价不能为负数" 2
// (a negative price would book stock at a negative value); and, for a row still importable,
// "重复的商品" 2 when its goods stands on an earlier importable row or on the operator's drafts of
// the receipt (the first row wins). An empty price is 0; a price of 0 becomes the goods' default
// purchase price by cs_cgdj as stored. The amount is quantity x price, rounded to the total
// decimals with cs_zjews. The line note is cut to the 64 characters of its column.

#include "docframe/documentservice.h"
#include "docframe/lineimport.h"

#include <QSet>
#include <QString>

namespace jxc::purchasing {

class ReceiptService;

using docframe::kPriceNegativeText;
using docframe::kPriceNotNumberText;
using docframe::kQtyEmptyText;
using docframe::kQtyNotNumberText;
using docframe::kQtyNotPositiveText;

class ReceiptLineImport : public docframe::LineImport {
public:
    explicit ReceiptLineImport(ReceiptService& service) : service_(service) {}

    // The receipt on screen. After an import, number() is the number the lines went under.
    void setReceipt(const QString& number, const QString& date)
    {
        number_ = number;
        date_ = date;
    }
    const QString& number() const { return number_; }

protected:
    void beforeStage() override;
    docframe::LineVerdict stageRow(const QStringList& cells) override;
    void transfer() override;

private:
    ReceiptService& service_;
    QString number_;
    QString date_;
    docframe::EntrySettings settings_;
    QSet<QString> seen_;
};

}  // namespace jxc::purchasing
