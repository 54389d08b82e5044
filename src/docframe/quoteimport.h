#pragma once
// The customer quote import (TF_Khbj_Import) on the line-import frame: columns A customer name,
// B goods code, C goods name, D price. Each importable row replaces that customer's quote of the
// goods (empty note, today, the operator), whatever customer the quote list was opened for.
//
// Verdicts, the later overriding the earlier: "可顺利导入" 0; "商品名称和编号不一致" 1; "商品不存在",
// "客户不存在", "单价不是有效数字" 2; a price of 0 or less (an empty cell is 0) 2 with the quote
// editor's own refusal, since a quote of 0 would sell the goods for nothing; and, for a row still
// importable, "重复的商品" 2 when an earlier importable row has the same customer and goods (the
// first row wins). The status text stands in t_ph, the customer's name in ts_note and its code
// in hy_sn.

#include "docframe/lineimport.h"
#include "masterdata/quotes.h"

#include <QSet>

namespace jxc::docframe {

inline const QString kCustomerMissingText = QStringLiteral("客户不存在");
inline const QString kQuotePriceNotNumberText = QStringLiteral("单价不是有效数字");

class QuoteImport : public LineImport {
protected:
    void beforeStage() override { seen_.clear(); }
    LineVerdict stageRow(const QStringList& cells) override;
    void transfer() override;

private:
    QSet<QString> seen_;
};

}  // namespace jxc::docframe
