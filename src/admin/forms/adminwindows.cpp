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
    // One registerFormInstance(className, instance) per window, as each window is built.
    registerFormInstance(QStringLiteral("TF_Xtcs"), F_Xtcs);
    registerFormInstance(QStringLiteral("TF_Ztgl"), F_Ztgl);
    registerFormInstance(QStringLiteral("TF_Backup"), F_Backup);
    registerFormInstance(QStringLiteral("TF_Backup2"), F_Backup2);
    registerFormInstance(QStringLiteral("TF_Sjql"), F_Sjql);
    registerFormInstance(QStringLiteral("TF_Guide"), F_Guide);
    registerFormInstance(QStringLiteral("TF_Nzjs"), F_Nzjs);
    installDailyMail();
    registerAccessWindows();
}

}  // namespace jxc
