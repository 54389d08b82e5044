/*
 * Fills a CommandContext from the login globals, the settings and the platform clock; fifo is true
 * only for the exact text "1".
 */
#include "posting/context.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/format/datetime.h"

namespace jxc::posting {

CommandContext CommandContext::current()
{
    CommandContext x;
    x.operatorName = adminName;
    x.operatorRole = adminRole;
    x.today = fmt::dateText(fmt::today());
    x.negativeStock = isTrueFlag(csKc);
    x.fifo = csCs032 == QLatin1String("1");
    x.discountMode = csXsjgts;
    x.decimals = currentDecimals();
    return x;
}

}  // namespace jxc::posting
