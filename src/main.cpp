// The program: one instance, the application, every module's windows registered, the start (see
// core/forms/programstart.h), the loop and a clean end.

#include "admin/forms/adminwindows.h"
#include "core/appstate.h"
#include "core/forms/programstart.h"
#include "docframe/forms/docframewindows.h"
#include "finance/forms/financewindows.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/ui/application.h"
#include "platform/win/singleinstance.h"
#include "purchasing/forms/purchasingwindows.h"
#include "reports/forms/reportswindows.h"
#include "sales/forms/saleswindows.h"
#include "stockdocs/forms/stockdocswindows.h"

namespace {

// Each module's windows that others open by class name: the main window's gates and the
// hand-overs between documents.
void registerWindows()
{
    jxc::registerMasterdataWindows();
    jxc::registerDocframeWindows();
    jxc::registerPurchasingWindows();
    jxc::registerSalesWindows();
    jxc::registerStockdocsWindows();
    jxc::registerReportsWindows();
    jxc::registerFinanceWindows();
    jxc::registerAdminWindows();
}

}  // namespace

int main(int argc, char** argv)
{
    jxc::win::SingleInstance instance(QStringLiteral("dnmavro"));
    const bool held = instance.acquire();
    if (!held && !instance.refused()) return 0;  // another instance runs: end at once, without a message

    jxc::ui::Application app(argc, argv);
    if (!held) {
        jxc::refuseStart(instance);
        return jxc::programExitCode();
    }
    registerWindows();
    const int rc = jxc::startProgram() ? app.exec() : jxc::programExitCode();
    jxc::endProgram();
    return rc;
}
