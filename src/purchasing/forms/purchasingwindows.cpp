#include "purchasing/forms/purchasingwindows.h"

#include "core/forms/windowopen.h"

namespace jxc {

void registerPurchasingWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
}

}  // namespace jxc
