#include "stockdocs/forms/stockdocswindows.h"

#include "core/forms/windowopen.h"
#include "stockdocs/forms/bmly.h"
#include "stockdocs/forms/bmth.h"
#include "stockdocs/forms/dept.h"
#include "stockdocs/forms/kcpd.h"
#include "stockdocs/forms/modidately.h"
#include "stockdocs/forms/scrk.h"
#include "stockdocs/forms/xmgl.h"

namespace jxc {

namespace {

ui::FormInstance<TF_Bmly> F_Bmly;
ui::FormInstance<TF_Bmth> F_Bmth;
ui::FormInstance<TF_Dept> F_Dept;
ui::FormInstance<TF_Kcpd> F_Kcpd;
ui::FormInstance<TF_Scrk> F_Scrk;
ui::FormInstance<TF_Sctk> F_Sctk;

}  // namespace

void registerStockdocsWindows()
{
    // The requisition window is kept between uses; its activation resets the entry (and takes a
    // whole receipt the receipt window handed over).
    registerFormInstances(F_Bmly);
    // The stock take is kept too; every activation resets its entry.
    registerFormInstances(F_Kcpd);
    // The requisition return, the production receipt and the rework return are kept the same way.
    registerFormInstances(F_Bmth, F_Scrk, F_Sctk);
    // The project list and its dialogs live for the whole run.
    registerFormInstances(F_Xmgl, F_Xmgl_Add, F_Xmgl_Modi);
    // The change-date dialogs are kept too; registered so that they go with their account set.
    registerFormInstances(F_ModiDateLy, F_ModiDate);
    // The department list, created for each use and freed (the opener says so).
    registerFormInstances(F_Dept);
}

}  // namespace jxc
