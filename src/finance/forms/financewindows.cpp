#include "finance/forms/financewindows.h"

#include "core/forms/windowopen.h"

namespace jxc {

void registerFinanceWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
}

}  // namespace jxc
