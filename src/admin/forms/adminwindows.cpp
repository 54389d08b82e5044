#include "admin/forms/adminwindows.h"

#include "admin/forms/accesswindows.h"
#include "core/forms/windowopen.h"

namespace jxc {

void registerAdminWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
    registerAccessWindows();
}

}  // namespace jxc
