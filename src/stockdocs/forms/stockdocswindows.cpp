#include "stockdocs/forms/stockdocswindows.h"

#include "core/forms/windowopen.h"

namespace jxc {

void registerStockdocsWindows()
{
    // One registerFormInstance(className, instance) per window, as each window is built.
}

}  // namespace jxc
