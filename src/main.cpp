// The program: one instance, the loading window, the main window and the data module, the loop.

#include "core/appstate.h"
#include "core/datamodule.h"
#include "core/forms/loading.h"
#include "core/forms/login.h"
#include "core/forms/mainform.h"
#include "core/startupdb.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/win/singleinstance.h"

int main(int argc, char** argv)
{
    jxc::win::SingleInstance instance(QStringLiteral("dnmavro"));
    if (!instance.acquire()) return 0;  // another instance runs: end at once, without a message

    jxc::ui::Application app(argc, argv);
    jxc::ui::Application::setExceptionHandler([](const QString& message) {
        if (jxc::F_DataModule) jxc::F_DataModule->ApplicationEvents1Exception(message);
        else jxc::ui::showPlain(message.toLower());
    });

    {
        jxc::TF_Loading loading;
        loading.showModal();
    }

    jxc::registerMasterdataWindows();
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
