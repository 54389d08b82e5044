#include "purchasing/forms/purchasingwindows.h"

#include "core/forms/windowopen.h"
#include "purchasing/forms/cgjh.h"
#include "purchasing/forms/cgjh_sele.h"
#include "purchasing/forms/cgth.h"

namespace jxc {

namespace {

ui::FormInstance<TF_Cgjh> F_Cgjh;
ui::FormInstance<TF_Cgth> F_Cgth;

}  // namespace

void registerPurchasingWindows()
{
    // The receipt window is kept between uses; its activation resets the entry.
    registerFormInstance(QStringLiteral("TF_Cgjh"), F_Cgjh);
    // So is the return window; the main window also opens it after a whole-receipt return.
    registerFormInstance(QStringLiteral("TF_Cgth"), F_Cgth);
    // The line editor lives for the whole run, so that the quantity last left stays proposed.
    registerFormInstance(QStringLiteral("TF_Cgjh_Sele"), F_Cgjh_Sele);
}

}  // namespace jxc
