/*
 * Keeps seven administration windows as file-local form instances and registers them in one call.
 * That call also installs the daily mail and registers the access windows, so registerAdminWindows
 * alone covers both groups.
 */
#include "admin/forms/adminwindows.h"

#include "admin/forms/accesswindows.h"
#include "admin/forms/backupwindows.h"
#include "admin/forms/guide.h"
#include "admin/forms/nzjs.h"
#include "admin/forms/ztgl.h"
#include "admin/forms/sendmail.h"
#include "admin/forms/xtcs.h"
#include "core/forms/windowopen.h"

namespace jxc {

namespace {
ui::FormInstance<TF_Xtcs> F_Xtcs;
ui::FormInstance<TF_Ztgl> F_Ztgl;
ui::FormInstance<TF_Backup> F_Backup;
ui::FormInstance<TF_Backup2> F_Backup2;
ui::FormInstance<TF_Sjql> F_Sjql;
ui::FormInstance<TF_Guide> F_Guide;
ui::FormInstance<TF_Nzjs> F_Nzjs;
}  // namespace

void registerAdminWindows()
{
    registerFormInstances(F_Xtcs, F_Ztgl, F_Backup, F_Backup2, F_Sjql, F_Guide, F_Nzjs);
    installDailyMail();
    registerAccessWindows();
}

}  // namespace jxc
