#include "sales/forms/saleswindows.h"

#include "core/forms/windowopen.h"

namespace jxc {

void registerSalesWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
}

}  // namespace jxc
