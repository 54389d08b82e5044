#pragma once
// The figures the posting engine takes from the system settings: the decimals it rounds to and the
// negative-stock flag. Callers keep them in step with the settings cache; tests set them directly.

namespace jxc::posting {

struct EngineSettings {
    int qtyDecimals = 2;    // stock quantities
    int moneyDecimals = 2;  // prices and average costs
    int totalDecimals = 2;  // stock values, when totalOwnDecimals is set
    bool totalOwnDecimals = false;
    bool negativeStockAllowed = false;  // a shortage only warns instead of refusing
};

const EngineSettings& engineSettings();
void setEngineSettings(const EngineSettings& s);

}  // namespace jxc::posting
