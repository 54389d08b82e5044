#pragma once
// The decimals the engine rounds to, taken from the settings cache once per call.

namespace jxc::posting {

struct Decimals {
    int qty;    // stock quantities (qtyDecimals)
    int price;  // prices and average costs (moneyDecimals)
    int value;  // stock values: totalDecimals when csZjews is set, else the price decimals
    int total;  // totals (totalDecimals)
};

Decimals currentDecimals();

}  // namespace jxc::posting
