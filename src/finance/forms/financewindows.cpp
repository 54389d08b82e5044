/*
 * Runs at startup, passing one call on to the account and account report window registrations.
 */
#include "finance/forms/financewindows.h"

#include "core/forms/windowopen.h"
#include "finance/forms/accountlist.h"
#include "finance/forms/accountreport.h"

namespace jxc {

void registerFinanceWindows()
{
    finance::registerAccountWindows();
    finance::registerAccountReportWindows();
}

}  // namespace jxc
