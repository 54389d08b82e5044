// main() of every test program: an offscreen application, so window tests run without a display.
// With JXC_DB_ENGINE=pg the databases are on the test server, and each test's are dropped after it.

#include "support/fixtures.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class DropServerDatabases : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { jxc::db::dropServerDatabases(*jxc::test::testServer()); }
    void OnTestEnd(const ::testing::TestInfo&) override { jxc::db::dropServerDatabases(*jxc::test::testServer()); }
};

// The server tests without a server to run on (a plain ctest after scripts/test) are skipped,
// not run on files in its place.
class NoServer : public ::testing::Environment {
    void SetUp() override { GTEST_SKIP() << "needs the PostgreSQL test server that scripts/test starts"; }
};

// The offscreen platform keeps no stacking of windows and says so at every raise; the progress
// window raises itself at each report, which would fill a test's output with it.
QtMessageHandler passOn = nullptr;

void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support raise()")) return;
    if (passOn) passOn(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    passOn = qInstallMessageHandler(quietRaise);
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariable("JXC_DB_ENGINE") == QLatin1String("pg") && qEnvironmentVariableIsEmpty("JXC_PG_HOST")) {
        ::testing::AddGlobalTestEnvironment(new NoServer);
    } else if (const auto& server = jxc::test::testServer()) {
        jxc::db::setServer(*server);
        ::testing::UnitTest::GetInstance()->listeners().Append(new DropServerDatabases);
    }
    return RUN_ALL_TESTS();
}
