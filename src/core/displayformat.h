#pragma once
// Display formats of money and quantity editors, grid columns and grid footers, built from the
// decimals settings and the currency symbol. Each routine fills the format of one editor or column
// (fmt::NumberFormat) or one footer summary pattern; core/forms/gridformat.h applies them to the
// controls. A decimals setting outside 0 to 8 leaves the target as it was (the two editor routines
// still take the decimal places and the maximum length first).
//
// With moneyDecimals 2 and csHbfh "￥": money "￥,0.00;-￥,0.00" (1234.5 shows "￥1,234.50"); with
// csHbfh empty the symbol is "#" ("#,0.00;-#,0.00"). Quantities "#0.00;-#.00" (-0.5 shows "-.50");
// with qtyDecimals 0 the quantity editor and the banded quantity column show zero as "".

#include "platform/format/formatfloat.h"

#include <QString>

namespace jxc {

void setMoneyEditFormat(fmt::NumberFormat& editor);
void setMoneyColumnFormat(fmt::NumberFormat& column);
void setMoneySummaryFormat(QString& summaryPattern);
void setQtyEditFormat(fmt::NumberFormat& editor);
void setQtyColumnFormat(fmt::NumberFormat& column);
void setQtySummaryFormat(QString& summaryPattern);
void setMoneyBandColumnFormat(fmt::NumberFormat& column);
void setMoneyBandSummaryFormat(QString& summaryPattern);
void setQtyBandColumnFormat(fmt::NumberFormat& column);
void setQtyBandSummaryFormat(QString& summaryPattern);

// A money value as its editor and column show it ("￥59.20"), for the labels that show money.
QString moneyText(double value);

}  // namespace jxc
