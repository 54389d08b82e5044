// The program: one instance, the loading window, the main window and the data module, the loop.

#include "admin/forms/adminwindows.h"
#include "core/appstate.h"
#include "core/datamodule.h"
#include "core/forms/loading.h"
#include "core/forms/login.h"
#include "core/forms/mainform.h"
#include "core/serverconfig.h"
#include "core/startupdb.h"
#include "finance/forms/financewindows.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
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
    if (!instance.acquire()) return 0;  // another instance runs: end at once, without a message

    jxc::ui::Application app(argc, argv);
    jxc::ui::Application::setExceptionHandler([](const QString& message) {
        if (jxc::F_DataModule) jxc::F_DataModule->ApplicationEvents1Exception(message);
        else jxc::ui::showPlain(message.toLower());
    });

    registerWindows();
    // A server named in data/server.ini that does not answer ends the program with its reason:
    // working on local files instead would split the shop's data.
    QString serverError;
    if (!jxc::loadServerConfig(&serverError)) {
        jxc::ui::showPlain(serverError);
        return 1;
    }
    {
        jxc::TF_Loading loading;
        loading.showModal();
    }

    jxc::F_MainForm = new jxc::TF_MainForm();
    // The login of the first show and of the re-login button; giving up at start-up ends the program.
    jxc::TF_MainForm::loginHook() = [] { return jxc::TF_Login::execute(); };
    jxc::createDataModule();
    jxc::ensureStartupDatabases();
    jxc::ui::guarded([] { jxc::F_DataModule->DataModuleCreate(); });
    if (jxc::programEnding()) return jxc::programExitCode();

    jxc::F_MainForm->show();
    int rc = jxc::programEnding() ? jxc::programExitCode() : app.exec();
    jxc::F_Login.free();
    delete jxc::F_MainForm;
    jxc::destroyDataModule();
    return rc;
}
