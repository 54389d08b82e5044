#include "reports/forms/reportswindows.h"

#include "core/forms/windowopen.h"

namespace jxc {

void registerReportsWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
}

}  // namespace jxc
