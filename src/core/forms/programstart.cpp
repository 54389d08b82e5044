#include "core/forms/programstart.h"

#include "core/appstate.h"
#include "core/datamodule.h"
#include "core/forms/artwork.h"
#include "core/forms/loading.h"
#include "core/forms/login.h"
#include "core/forms/mainform.h"
#include "core/forms/setrestore.h"
#include "core/serverconfig.h"
#include "core/startupdb.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/win/programdir.h"
#include "platform/win/singleinstance.h"

#include <QApplication>
#include <QIcon>

namespace jxc {

namespace {

// The folders that sit beside the program and that windows write into without asking first.
void createProgramFolders()
{
    for (const char* folder : {"data", "Layout", "picture", "tmp", "模板文件"})
        win::forceDirectories(win::programPath(QString::fromUtf8(folder)));
}

void endStart(const QString& text)
{
    ui::showPlain(text);
    requestProgramEnd(1);
}

}  // namespace

bool startProgram()
{
    ui::Application::setExceptionHandler([](const QString& message) {
        // A damaged set: the box that says it offers its restore.
        if (offerRestoreOfDamagedSet(message)) return;
        if (F_DataModule) F_DataModule->ApplicationEvents1Exception(message);
        else ui::showPlain(message);
    });
    // Every window carries the program's icon.
    if (qApp) QApplication::setWindowIcon(QIcon(brandMark(256)));
    {
        TF_Loading loading;
        loading.showModal();
    }
    createProgramFolders();
    // A server named in data/server.ini that does not answer ends the program with its reason:
    // working on local files instead would split the shop's data.
    if (QString problem; !loadServerConfig(&problem)) {
        endStart(problem);
        return false;
    }
    // Nothing is made on a server unasked: a misspelt prefix would give empty books under the
    // shop's name. 否 leaves the server as it is.
    if (const QString question = serverStartupQuestion(); !question.isEmpty() && !ui::askYesNo(question)) {
        requestProgramEnd(0);
        return false;
    }
    if (const QString problem = prepareStartupDatabases(); !problem.isEmpty()) {
        endStart(problem);
        return false;
    }

    createDataModule();
    ui::guarded([] { F_DataModule->DataModuleCreate(); });
    if (programEnding()) return false;
    // The skin goes on before the main window is built: styling its many controls over again at
    // the first show made the wait between the loading window and the login window visible.
    ui::guarded([] { TF_MainForm::applyStartupSkin(); });
    F_MainForm = new TF_MainForm();
    // The login of the first show and of the re-login button; giving up at start-up ends the program.
    TF_MainForm::loginHook() = [] { return TF_Login::execute(); };
    F_MainForm->show();
    return !programEnding();
}

void refuseStart(const win::SingleInstance& guard) { endStart(guard.refusalText()); }

void endProgram()
{
    F_Login.free();
    delete F_MainForm;
    F_MainForm = nullptr;
    TF_MainForm::loginHook() = {};
    destroyDataModule();
}

}  // namespace jxc
