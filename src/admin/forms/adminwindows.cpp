#include "admin/forms/adminwindows.h"

#include "admin/forms/accesswindows.h"
#include "admin/forms/sendmail.h"
#include "admin/forms/xtcs.h"
#include "core/forms/windowopen.h"

namespace jxc {

namespace {
ui::FormInstance<TF_Xtcs> F_Xtcs;
}  // namespace

void registerAdminWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
    registerFormInstance(QStringLiteral("TF_Xtcs"), F_Xtcs);
    installDailyMail();
    registerAccessWindows();
}

}  // namespace jxc
