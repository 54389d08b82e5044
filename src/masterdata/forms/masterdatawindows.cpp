#include "masterdata/forms/masterdatawindows.h"

#include "core/forms/windowopen.h"

namespace jxc {

void registerMasterdataWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
}

}  // namespace jxc
