#include "sales/forms/saleswindows.h"

#include "core/forms/windowopen.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_add.h"
#include "sales/forms/spxs_sele.h"
#include "sales/forms/spxs_sele2.h"
#include "sales/forms/spxs_import.h"
#include "sales/forms/wxcx.h"
#include "sales/forms/wxfk.h"
#include "sales/forms/xsth.h"

namespace jxc {

ui::FormInstance<TF_Wxcx> F_Wxcx;
ui::FormInstance<TF_Wxfk> F_Wxfk;
ui::FormInstance<TF_Spxs> F_Spxs;
ui::FormInstance<TF_Spxs_Add> F_Spxs_Add;
ui::FormInstance<TF_Spxs_Add2> F_Spxs_Add2;
ui::FormInstance<TF_Spxs_Sele> F_Spxs_Sele;
ui::FormInstance<TF_Spxs_Sele2> F_Spxs_Sele2;
ui::FormInstance<TF_Spxs_Import> F_Spxs_Import;
ui::FormInstance<TF_Xsth> F_Xsth;

TF_Spxs* salesWindow() { return F_Spxs.peek(); }

void registerSalesWindows()
{
    // The payment query; the payment window is opened with Keep::Freed by the sale.
    registerFormInstances(F_Wxcx, F_Wxfk);
    // The sales window is kept between uses; its activation resets the entry.
    registerFormInstances(F_Spxs);
    // The pickers and line editors of the sale, created for each use (Keep::Freed) on the sale
    // the sales window hands over by djCaller.
    registerFormInstances(F_Spxs_Add, F_Spxs_Add2, F_Spxs_Sele, F_Spxs_Sele2);
    // The line import is kept once made; it joins the sales window's entry.
    registerFormInstances(F_Spxs_Import);
    // The customer return is kept between uses; the main window also opens it after a
    // whole-sale return of the sales window.
    registerFormInstances(F_Xsth);
}

}  // namespace jxc
