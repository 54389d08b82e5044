#include "masterdata/forms/masterdatawindows.h"

#include "core/windowregistry.h"
#include "masterdata/forms/spxxgl_pic2.h"

namespace jxc {

namespace {

// A window created for one use and freed after it closes.
template <class T>
WindowFactory freedAfterUse(ui::FormInstance<T>& global)
{
    return {[&global]() -> ui::Form* { return global.get(); }, [&global] { global.free(); }};
}

ui::FormInstance<TF_Spxxgl_Pic2> F_Spxxgl_Pic2;

}  // namespace

void registerMasterdataWindows()
{
    // Goods windows.
    registerWindow(QStringLiteral("TF_Spxxgl_Pic2"), freedAfterUse(F_Spxxgl_Pic2));

    // Supplier and customer windows.
}

}  // namespace jxc
