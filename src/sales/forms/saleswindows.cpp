#include "sales/forms/saleswindows.h"

#include "core/forms/windowopen.h"
#include "sales/forms/wxcx.h"

namespace jxc {

ui::FormInstance<TF_Wxcx> F_Wxcx;

void registerSalesWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
    registerFormInstance(QStringLiteral("TF_Wxcx"), F_Wxcx);
}

}  // namespace jxc
