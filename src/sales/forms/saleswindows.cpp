#include "sales/forms/saleswindows.h"

#include "core/forms/windowopen.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_import.h"
#include "sales/forms/wxcx.h"
#include "sales/forms/wxfk.h"

namespace jxc {

ui::FormInstance<TF_Wxcx> F_Wxcx;
ui::FormInstance<TF_Wxfk> F_Wxfk;
ui::FormInstance<TF_Spxs> F_Spxs;
ui::FormInstance<TF_Spxs_Import> F_Spxs_Import;

TF_Spxs* salesWindow() { return F_Spxs.peek(); }

void registerSalesWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
    registerFormInstance(QStringLiteral("TF_Wxcx"), F_Wxcx);
    registerFormInstance(QStringLiteral("TF_Wxfk"), F_Wxfk);  // opened with Keep::Freed by the sale
    // The sales window is kept between uses; its activation resets the entry.
    registerFormInstance(QStringLiteral("TF_Spxs"), F_Spxs);
    // The line import is kept once made; it joins the sales window's entry.
    registerFormInstance(QStringLiteral("TF_Spxs_Import"), F_Spxs_Import);
}

}  // namespace jxc
