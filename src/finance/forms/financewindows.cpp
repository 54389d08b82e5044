#include "finance/forms/financewindows.h"

#include "core/forms/windowopen.h"
#include "finance/forms/accountlist.h"

namespace jxc {

void registerFinanceWindows()
{
    finance::registerAccountWindows();
}

}  // namespace jxc
