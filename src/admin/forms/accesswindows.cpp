/*
 * Keeps five windows as file-local form instances, which live as long as the program, and hands
 * them to the shared window registration in a single call.
 */
#include "admin/forms/accesswindows.h"

#include "admin/forms/admin.h"
#include "admin/forms/bqjl.h"
#include "admin/forms/pwdmodi.h"
#include "admin/forms/role.h"
#include "admin/forms/viewlog.h"
#include "core/forms/windowopen.h"

namespace jxc {

namespace {
ui::FormInstance<TF_Role> F_Role;
ui::FormInstance<TF_Admin> F_Admin;
ui::FormInstance<TF_PwdModi> F_PwdModi;
ui::FormInstance<TF_ViewLog> F_ViewLog;
ui::FormInstance<TF_Bqjl> F_Bqjl;
}  // namespace

void registerAccessWindows() { registerFormInstances(F_Role, F_Admin, F_PwdModi, F_ViewLog, F_Bqjl); }

}  // namespace jxc
