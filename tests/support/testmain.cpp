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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (const auto& server = jxc::test::testServer()) {
        jxc::db::setServer(*server);
        ::testing::UnitTest::GetInstance()->listeners().Append(new DropServerDatabases);
    }
    return RUN_ALL_TESTS();
}
