// Other processes on the same account set: one killed in the middle of its postings, four racing
// each other over the same documents (purchases, sales, requisitions and their returns,
// production, a stock take). The file and the books must come out sound.

#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "core/settings.h"
#include "platform/db/statement.h"
#include "support/posting/docfixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <random>

using namespace jxc;

namespace {

class Workstations : public test::DocTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csKc = QStringLiteral("True");
        if (GetParam()) csCs032 = QStringLiteral("1");
        for (const char* g : {"G1", "G2", "G3"}) addGoods(QString::fromLatin1(g));
        const QString g1 = QStringLiteral("G1"), g2 = QStringLiteral("G2"), g3 = QStringLiteral("G3");
        // An audited opening receipt that no workstation touches.
        writeReceipt(QStringLiteral("CJ24022810001"), QStringLiteral("2024-02-28"), {{g1, 1, 4}, {g2, 1, 2}, {g3, 1, 2}});
        EXPECT_EQ(audit(QStringLiteral("CJ24022810001")).status, cmd::Status::Done);
        // Receipts, sales and returns over three goods and four days, all pending; some sales
        // outrun the stock when the receipts before them are not audited.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{g1, 10, 5}, {g2, 20, 3, 2}}, 90);
        writeReceipt(QStringLiteral("CJ24030310001"), QStringLiteral("2024-03-03"), {{g1, 5, 6}, {g3, 8, 2.5}});
        writeReceipt(QStringLiteral("CJ24030210001"), QStringLiteral("2024-03-02"), {{g2, 4, 3.2}, {g3, 6, 2}}, 20, 0);
        writePurchaseReturn(QStringLiteral("CT24030310001"), QStringLiteral("2024-03-03"),
                            {{g1, 2, 5, 1, 0, {}, QStringLiteral("CJ24030110001")}});
        writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{g1, 3, 9, 1, 5}, {g2, 5, 4, 1, 1.5}});
        writeSale(QStringLiteral("XS24030410001"), QStringLiteral("2024-03-04"), {{g1, 4, 9, 1, 5}, {g3, 2, 5, 1, 2}}, 40, 0);
        writeSale(QStringLiteral("XS24030310001"), QStringLiteral("2024-03-03"), {{g2, 7, 4, 2, 3}});
        writeSalesReturn(QStringLiteral("XT24030410001"), QStringLiteral("2024-03-04"),
                         {{g1, 1, 9, 1, 5, {}, QStringLiteral("XS24030210001")}});
        // The internal stock documents among them: a requisition, a return against an audited
        // requisition of the opening day, a production receipt, a rework return, and a stock
        // take after all of them.
        const QString opening = QStringLiteral("LY24022810001");
        writeRequisition(opening, QStringLiteral("2024-02-28"), {{g2, 1, 2}});
        EXPECT_EQ(audit(opening).status, cmd::Status::Done);
        writeRequisition(QStringLiteral("LY24030210001"), QStringLiteral("2024-03-02"), {{g1, 2, 5}, {g3, 1, 2}});
        writeRequisitionReturn(QStringLiteral("LT24030310001"), QStringLiteral("2024-03-03"),
                               {{g2, 1, 2, 1, 0, {}, opening, lineId(QStringLiteral("jxc_bmlysp"), opening)}});
        writeProductionReceipt(QStringLiteral("SC24030210001"), QStringLiteral("2024-03-02"), {{g3, 3, 2.5}, {g1, 1, 6}});
        writeReworkReturn(QStringLiteral("ST24030410001"), QStringLiteral("2024-03-04"), {{g1, 1, 5}});
        writeStockTake(QStringLiteral("PD24030510001"), QStringLiteral("2024-03-05"), {{g1, 9, 8}, {g3, 12, 13}});
        numbers = QStringList{QStringLiteral("CJ24030110001"), QStringLiteral("CJ24030310001"),
                              QStringLiteral("CJ24030210001"), QStringLiteral("CT24030310001"),
                              QStringLiteral("XS24030210001"), QStringLiteral("XS24030410001"),
                              QStringLiteral("XS24030310001"), QStringLiteral("XT24030410001"),
                              QStringLiteral("LY24030210001"), QStringLiteral("LT24030310001"),
                              QStringLiteral("SC24030210001"), QStringLiteral("ST24030410001"),
                              QStringLiteral("PD24030510001")};
    }

    QStringList workerArgs(unsigned seed, int milliseconds) const
    {
        return QStringList{dir->path(), QString::number(seed), QString::number(milliseconds),
                           GetParam() ? QStringLiteral("1") : QStringLiteral("0")}
               + numbers;
    }

    // The sessions on the server besides the test's own (none on a file).
    QStringList otherSessions()
    {
        QStringList pids;
        if (c().engine() == db::EngineKind::SQLite) return pids;
        db::Statement q(c(), QStringLiteral("select pid from pg_stat_activity where datname=current_database() "
                                            "and pid<>pg_backend_pid()"),
                        db::Statement::Quiet);
        while (q.next()) pids << q.text(0);
        return pids;
    }

    // A killed workstation's session on the server outlives its process by a moment: what it sent
    // just before the kill (its last writes ride together with the commit) is still being carried
    // out, and a look at the books between two statements would see half of a commit that is whole
    // a moment later. The books are read once the server has let the session go.
    void waitForSessionsToEnd(const QStringList& before, const std::string& when)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            QStringList left = otherSessions();
            for (const QString& pid : before) left.removeAll(pid);
            if (left.isEmpty()) return;
            ASSERT_LT(t.elapsed(), 30000) << when << ": the killed workstation's session is still open";
            QThread::msleep(10);
        }
    }

    void expectSound(const std::string& when)
    {
        ASSERT_EQ(test::integrityCheck(c()), QStringLiteral("ok")) << when;
        const QStringList faults = test::invariantFaults(c());
        ASSERT_TRUE(faults.isEmpty()) << when << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
    }

    QStringList numbers;
};

TEST_P(Workstations, KilledInTheMiddleOfItsPostingsLeavesASoundFile)
{
    const unsigned seed = test::runSeed();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> wait(20, 600);
    const int kills = test::longRuns() ? 200 : 30;
    int statesSeen = 0;
    test::Checksum previous = test::databaseChecksum(c());
    for (int i = 0; i < kills; ++i) {
        const QStringList sessions = otherSessions();
        QProcess worker;
        worker.start(QStringLiteral(JXC_RELIABILITY_WORKER), workerArgs(seed + static_cast<unsigned>(i), 60000));
        ASSERT_TRUE(worker.waitForStarted());
        ASSERT_TRUE(worker.waitForReadyRead(30000)) << "worker never reached its postings";
        QThread::msleep(static_cast<unsigned long>(wait(rng)));
        worker.kill();  // SIGKILL
        worker.waitForFinished();
        waitForSessionsToEnd(sessions, "after kill " + std::to_string(i));
        if (HasFatalFailure()) return;
        expectSound("after kill " + std::to_string(i) + ", seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
        const test::Checksum now = test::databaseChecksum(c());
        if (!test::checksumDifferences(previous, now).isEmpty()) ++statesSeen;
        previous = now;
    }
    // The kills landed while the worker was posting, not only before it began.
    EXPECT_GT(statesSeen, kills / 4);
}

TEST_P(Workstations, FourRacingOverTheSameDocumentsPostNothingTwice)
{
    const unsigned seed = test::runSeed();
    const int milliseconds = test::longRuns() ? 30000 : 3000;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (unsigned i = 0; i < 4; ++i) {
        workers.push_back(std::make_unique<QProcess>());
        workers.back()->start(QStringLiteral(JXC_RELIABILITY_WORKER), workerArgs(seed + i, milliseconds));
        ASSERT_TRUE(workers.back()->waitForStarted());
    }
    int audits = 0, cancels = 0;
    for (auto& w : workers) {
        ASSERT_TRUE(w->waitForFinished(milliseconds + 60000));
        ASSERT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
        const QStringList out = QString::fromUtf8(w->readAllStandardOutput())
                                    .trimmed()
                                    .section(QLatin1Char('\n'), -1)
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(out.size(), 6) << out.join(QLatin1Char(' ')).toStdString();
        audits += out[1].toInt();
        cancels += out[3].toInt();
    }
    EXPECT_GT(audits, 10);
    EXPECT_GT(cancels, 10);
    // Every kind was in the race: each document was audited by one workstation or another.
    for (const QString& no : numbers)
        EXPECT_GT(count(QStringLiteral("select count(*) from jxc_log where log_note like ?"), {QLatin1Char('%') + no + QLatin1Char('%')}), 0)
            << no.toStdString();
    expectSound("after the race, seed " + std::to_string(seed));
}

INSTANTIATE_TEST_SUITE_P(Costing, Workstations, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Fifo" : "Average"; });

}  // namespace
