#include "support/fixtures.h"

#include "core/appstate.h"
#include "core/serverconfig.h"
#include "core/startupdb.h"
#include "platform/format/datetime.h"
#include "platform/win/programdir.h"

#include <QCoreApplication>
#include <QDir>

namespace jxc::test {

const std::optional<db::ServerConfig>& testServer()
{
    static const std::optional<db::ServerConfig> server = []() -> std::optional<db::ServerConfig> {
        if (qEnvironmentVariable("JXC_DB_ENGINE") != QLatin1String("pg")) return std::nullopt;
        db::ServerConfig s;
        s.host = qEnvironmentVariable("JXC_PG_HOST", QStringLiteral("localhost"));
        s.port = qEnvironmentVariableIntValue("JXC_PG_PORT");
        if (s.port == 0) s.port = 5432;
        s.user = qEnvironmentVariable("JXC_PG_USER");
        s.prefix = QStringLiteral("t%1_").arg(QCoreApplication::applicationPid());
        return s;
    }();
    return server;
}

TempProgramDir::TempProgramDir()
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    win::setProgramDir(dir_.path());
    if (const auto& s = testServer()) writeServerConfig(file(QStringLiteral("data/server.ini")), *s);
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
