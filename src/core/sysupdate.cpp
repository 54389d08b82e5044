#include "core/sysupdate.h"

namespace jxc {

void upgradeDatabase()
{
    // Account sets created by this program already have the current layout; the steps that lift
    // older layouts are added here.
}

}  // namespace jxc
