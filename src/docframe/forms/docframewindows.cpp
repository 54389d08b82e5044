#include "docframe/forms/docframewindows.h"

#include "core/forms/windowopen.h"
#include "docframe/forms/khbj_import.h"
#include "docframe/forms/spxs_clsele.h"

namespace jxc {

namespace {

ui::FormInstance<TF_Khbj_Import> F_Khbj_Import;

}  // namespace

void registerDocframeWindows()
{
    // The quote list opens its import by name; created per use and freed.
    registerFormInstances(F_Khbj_Import);
    // The kit picker of the sale and the requisition; kept between uses.
    registerKitPicker();
}

}  // namespace jxc
