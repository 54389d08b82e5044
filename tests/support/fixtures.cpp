#include "support/fixtures.h"

#include "core/appstate.h"
#include "core/startupdb.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"

#include <QDir>

namespace jxc::test {

TempProgramDir::TempProgramDir()
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    win::setProgramDir(dir_.path());
}

TempProgramDir::~TempProgramDir() { win::setProgramDir({}); }

QDateTime DataModuleTest::pinnedNow() { return QDateTime(QDate(2024, 3, 5), QTime(10, 22, 0)); }

void DataModuleTest::SetUp()
{
    dir = std::make_unique<TempProgramDir>();
    dialogs = std::make_unique<ui::ScriptedDialogs>();
    fmt::setClock([] { return pinnedNow(); });
    resetProgramEnd();
    ASSERT_TRUE(ensureStartupDatabases());
    createDataModule();
    F_DataModule->DataModuleCreate();
}

void DataModuleTest::TearDown()
{
    destroyDataModule();
    fmt::setClock({});
    dialogs.reset();
    dir.reset();
    resetProgramEnd();
}

}  // namespace jxc::test
