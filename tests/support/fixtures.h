#pragma once
// Shared fixtures: a fresh program folder per test, a data module connected to a start-up
// database in it, and a pinned clock.

#include "core/datamodule.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/diskfaults.h"

#include <memory>
#include <optional>

namespace jxc::test {

// The server the engine tests run on when JXC_DB_ENGINE=pg (JXC_PG_HOST, JXC_PG_PORT, JXC_PG_USER
// name it); its database prefix is this test process's own. nullopt: the tests run on SQLite files.
const std::optional<db::ServerConfig>& testServer();
inline bool onServer() { return testServer().has_value(); }

// A test of what only a database file has (its bytes, its permissions, its journal files) is
// skipped on the server, saying why.
#define JXC_SKIP_ON_SERVER(why)                                                  \
    if (::jxc::test::onServer()) GTEST_SKIP() << "only a database file has this: " << why

// The rows of a query, each as its values joined by `sep`, every value read as text the way the
// data layer reads it (the same on both engines, where "3.0" || '' is not).
QStringList rowTexts(db::Connection& c, const QString& sql, const QVariantList& params = {},
                     const QString& sep = QStringLiteral(":"));
// rowTexts joined by ",".
QString rowsText(db::Connection& c, const QString& sql, const QVariantList& params = {},
                 const QString& sep = QStringLiteral(":"));

// Opens a copy of the database file `file` alone, put into `folder` as a clerk copies a set to a
// stick: without the log beside it, so that it holds only what has been copied back into the file.
std::unique_ptr<db::Connection> openCopyAlone(const QString& file, const QString& folder);

// The files the engine and the holds make beside a database file that are there now.
QStringList besideFiles(const QString& path);

// Runs the event loop for `ms`: the program idle, its timers due by then firing in order.
void idleFor(int ms);

// A temporary program folder (with data/) that the code under test sees as its own; on the test
// server its data/server.ini names it, so workstation processes started on it use it too.
class TempProgramDir {
public:
    TempProgramDir();
    ~TempProgramDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir dir_;
};

// A test with its own program folder, the start-up databases created, a data module connected
// to data/jxc.mdb, scripted dialogs and the clock pinned to 2024-03-05 10:22:00.
class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static QDateTime pinnedNow();

    std::unique_ptr<TempProgramDir> dir;
    std::unique_ptr<ui::ScriptedDialogs> dialogs;
};

}  // namespace jxc::test
