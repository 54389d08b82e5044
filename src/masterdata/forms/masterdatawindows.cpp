#include "masterdata/forms/masterdatawindows.h"

#include "core/forms/windowopen.h"
#include "masterdata/forms/partneredit.h"
#include "masterdata/forms/partnerlist.h"

namespace jxc {

namespace {

ui::FormInstance<TF_Ghsgl> F_Ghsgl;
ui::FormInstance<TF_Khgl> F_Khgl;
ui::FormInstance<TF_Ghsgl_Add> F_Ghsgl_Add;
ui::FormInstance<TF_Ghsgl_Modi> F_Ghsgl_Modi;
ui::FormInstance<TF_Khgl_Add> F_Khgl_Add;
ui::FormInstance<TF_Khgl_Modi> F_Khgl_Modi;

}  // namespace

void registerMasterdataWindows()
{
    // The lists are kept between uses; the partner editors, which the document windows open on
    // the row of the shared partner query, are freed by their openers.
    registerFormInstance(QStringLiteral("TF_Ghsgl"), F_Ghsgl);
    registerFormInstance(QStringLiteral("TF_Khgl"), F_Khgl);
    registerFormInstance(QStringLiteral("TF_Ghsgl_Add"), F_Ghsgl_Add);
    registerFormInstance(QStringLiteral("TF_Ghsgl_Modi"), F_Ghsgl_Modi);
    registerFormInstance(QStringLiteral("TF_Khgl_Add"), F_Khgl_Add);
    registerFormInstance(QStringLiteral("TF_Khgl_Modi"), F_Khgl_Modi);
}

}  // namespace jxc
