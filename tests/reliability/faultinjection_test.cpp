// Every statement of a command is made to fail once: the command must leave the database exactly
// as it found it and hand the error to its caller.

#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "core/createtable.h"
#include "core/sysupdate.h"
#include "platform/db/dberror.h"
#include "platform/win/programdir.h"
#include "support/posting/postingfixture.h"
#include "posting/stockledger.h"

#include <QFile>

using namespace jxc;

namespace {

// An account set with business in it, so that the resets have something to lose.
class FaultInjection : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addGoods(QStringLiteral("G1"));
        const qint64 id = addLedger(QStringLiteral("G1"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 10, 50, 5);
        addLedger(QStringLiteral("G1"), QStringLiteral("2024-03-02"), QStringLiteral("xs"), 4, 36, 9);
        posting::recalcStockLedger(c(), id, false);
        c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values ('S1','S1',30)"));
        c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_lwje) values ('K1','K1',0)"));
        addPartnerRow(QStringLiteral("S1"), QStringLiteral("ghs"), QStringLiteral("2024-03-01"), 0, 50, 20);
        c().exec(QStringLiteral("update jxc_ysyfk set k_ljje=30"));
        c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_status) values ('CJ24030110001','S1',0)"));
        c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl) values ('CJ24030110001','G1',10)"));
        c().exec(QStringLiteral("insert into jxc_log (log_note) values ('登录系统')"));
    }

    // Fails each statement of `command` in turn on the connection `conn`; after each the database
    // equals its checksum from before and the error reached the caller. Stops at the first fault.
    void everyStatementFails(db::Connection& conn, const std::function<void()>& command)
    {
        const test::Checksum before = test::databaseChecksum(conn);
        // Count on a copy of the work: the run that counts succeeds and changes the database.
        conn.begin();
        const test::StatementTrace trace = test::traceStatements(command);
        conn.rollback();
        ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(conn)), QStringList());
        ASSERT_GT(trace.count, 0);
        for (int n : test::faultPoints(trace.count)) {
            const QString error = test::runFailingAt(n, command);
            const QString where = QStringLiteral("statement %1 of %2: %3").arg(n).arg(trace.count).arg(trace.sql[n - 1].left(200));
            ASSERT_TRUE(error.contains(test::injectedFailureText(n))) << where.toStdString() << " -> " << error.toStdString();
            ASSERT_EQ(conn.transactionDepth(), 0) << where.toStdString();
            ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(conn)), QStringList()) << where.toStdString();
        }
        // And once without a failure it does its work.
        command();
        EXPECT_EQ(test::integrityCheck(conn), QStringLiteral("ok"));
    }
};

TEST_F(FaultInjection, CreateAllTables)
{
    everyStatementFails(c(), [this] { createAllTables(c()); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_goodslist")), QStringLiteral("0"));
}

TEST_F(FaultInjection, ResetBusinessTables)
{
    everyStatementFails(c(), [this] { resetBusinessTables(c()); });
    EXPECT_EQ(test::invariantFaults(c()), QStringList());
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_jhd")), QStringLiteral("0"));
}

TEST_F(FaultInjection, ResetBusinessData)
{
    everyStatementFails(c(), [this] { resetBusinessData(c()); });
    EXPECT_EQ(test::invariantFaults(c()), QStringList());
}

TEST_F(FaultInjection, CreateSettingsTable)
{
    everyStatementFails(c(), [this] { createXtcsTable({}, c()); });
    everyStatementFails(c(), [this] { createXtcsTable(QStringLiteral("_bak"), c()); });
}

TEST_F(FaultInjection, CreateAccountSetList)
{
    db::Connection zt;
    zt.open(dir->file(QStringLiteral("data/codeinfo.dll")));
    everyStatementFails(zt, [&zt] { createAccountSetList(zt); });
}

// The upgrade commits step by step: each step records its key, then does its work in one
// transaction. A failure inside a step leaves the data as the steps before it left them; the
// error reaches the caller.
TEST_F(FaultInjection, UpgradeStepsHappenWholeOrNotAtAll)
{
    const int kOptionalStep = 12;
    // An old account set: every step runs, several find old-form data to rewrite.
    c().exec(QStringLiteral("alter table jxc_lsxsd drop column ls_lr"));
    c().exec(QStringLiteral("alter table jxc_zone drop column z_jm"));
    c().exec(QStringLiteral("drop table jxc_xmb"));
    c().exec(QStringLiteral("insert into jxc_zone (z_name) values ('华东')"));
    c().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh) values ('XS24030510001')"));
    c().exec(QStringLiteral("update jxc_xtcs set cs_employdate=''"));
    const QString oldSet = dir->file(QStringLiteral("data/old.mdb"));
    const QString work = dir->file(QStringLiteral("data/work.mdb"));
    const auto& server = test::testServer();
    // A database of the server: every database of this test whose name starts so.
    auto only = [&](const QString& file) {
        db::ServerConfig s = *server;
        s.prefix = s.databaseName(file);
        return s;
    };
    if (server) {
        // A database is copied on the server only while nobody is connected to it.
        const QString set = c().fileName().section(QLatin1Char('/'), -1);
        c().close();
        db::copyServerDatabase(*server, set, server->databaseName(oldSet));
        c().open(win::dataPath(QStringLiteral("jxc.mdb")));
    } else {
        c().exec(QStringLiteral("VACUUM INTO ?"), {oldSet});
    }
    const QStringList key{QStringLiteral("cs_employdate")};

    db::Connection conn;
    auto fresh = [&] {
        conn.close();
        if (server) {
            db::dropServerDatabases(only(work));
            db::copyServerDatabase(*server, server->databaseName(oldSet), server->databaseName(work));
        } else {
            QFile::remove(work);
            QFile::remove(work + QStringLiteral("-wal"));
            QFile::remove(work + QStringLiteral("-shm"));
            ASSERT_TRUE(QFile::copy(oldSet, work));
        }
        conn.open(work);
    };

    // The reference run: the data as it stands before each key is recorded.
    fresh();
    std::vector<int> keyWrites;
    std::vector<test::Checksum> beforeStep{test::databaseChecksum(conn, key)};
    int count = 0;
    std::vector<QString> trace;
    db::Connection::setStatementHook([&](int n, const QString& sql) {
        count = n;
        trace.push_back(sql);
        if (sql.startsWith(QStringLiteral("update jxc_xtcs set cs_employdate"))) {
            keyWrites.push_back(n);
            beforeStep.push_back(test::databaseChecksum(conn, key));
        }
    });
    const std::vector<int> ran = runUpgradeSteps(conn);
    db::Connection::setStatementHook({});
    ASSERT_EQ(ran.size(), keyWrites.size());
    ASSERT_GT(keyWrites.size(), 50u);
    const test::Checksum upgraded = test::databaseChecksum(conn, key);

    for (int n : test::faultPoints(count, 200)) {
        fresh();
        const QString error = test::runFailingAt(n, [&] { runUpgradeSteps(conn); });
        ASSERT_EQ(conn.transactionDepth(), 0) << "statement " << n;
        // Steps whose key was recorded before the failure are done, the failing one is undone.
        const size_t done = static_cast<size_t>(std::count_if(keyWrites.begin(), keyWrites.end(), [n](int k) { return k <= n; }));
        if (error.isEmpty()) {
            // Only the grant of new right positions is optional: its failure is undone and passed over.
            const QString& sql = trace[static_cast<size_t>(n - 1)];
            EXPECT_TRUE(done > 0 && ran[done - 1] == kOptionalStep
                        && (sql.startsWith(QStringLiteral("update jxc_role")) || sql.startsWith(QStringLiteral("SAVEPOINT"))
                            || sql.startsWith(QStringLiteral("RELEASE"))))
                << "statement " << n << " failed unseen: " << sql.toStdString();
            EXPECT_EQ(db::scalarText(conn, QStringLiteral("select cs_employdate from jxc_xtcs")), kSchemaKey);
            continue;
        }
        ASSERT_TRUE(error.contains(test::injectedFailureText(n))) << "statement " << n << " -> " << error.toStdString();
        ASSERT_EQ(test::checksumDifferences(beforeStep[done], test::databaseChecksum(conn, key)), QStringList())
            << "statement " << n << " of " << count << ", in step " << done;
    }
    fresh();
    runUpgradeSteps(conn);
    EXPECT_EQ(test::checksumDifferences(upgraded, test::databaseChecksum(conn, key)), QStringList());
    conn.close();
}

}  // namespace
