#include "posting/decimals.h"

#include "core/settings.h"

namespace jxc::posting {

Decimals currentDecimals()
{
    bool ok = false;
    int total = totalDecimals.toInt(&ok);
    if (!ok) total = 2;  // an empty setting means two decimals, as the settings load makes it
    return {qtyDecimals, moneyDecimals, isTrueFlag(csZjews) ? total : moneyDecimals, total};
}

}  // namespace jxc::posting
