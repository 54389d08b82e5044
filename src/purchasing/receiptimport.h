#pragma once
// The purchase line import (TF_Cgjh_Import) on the goods-row import of the line-import frame:
// columns by position (goods code, name, price, quantity, note), staged per operator, then moved
// onto the receipt being entered. A price of 0 becomes the goods' default purchase price by
// cs_cgdj as stored (a negative price would book stock at a negative value, so it is refused).
// The amount is quantity x price, rounded to the total decimals with cs_zjews.

#include "docframe/lineimport.h"

#include <QString>

namespace jxc::purchasing {

class ReceiptService;

using docframe::kPriceNegativeText;
using docframe::kPriceNotNumberText;
using docframe::kQtyEmptyText;
using docframe::kQtyNotNumberText;
using docframe::kQtyNotPositiveText;

class ReceiptLineImport : public docframe::GoodsLineImport {
public:
    explicit ReceiptLineImport(ReceiptService& service);

    // The receipt on screen.
    void setReceipt(const QString& number, const QString& date) { setDocument(number, date); }

protected:
    double priceForZero(const QString& code) override;
    void writeRow(const docframe::GoodsRow& row) override;

private:
    ReceiptService& service_;
};

}  // namespace jxc::purchasing
