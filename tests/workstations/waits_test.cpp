// A workstation that waits never looks hung, and never waits without end. A command that finds
// the set's writer lock held by another workstation's command waits for it as a long step (the
// busy cursor at once, a window counting the seconds, the program's events running) and goes on
// when the set is free, or is refused as busy with nothing written. A server that stops answering
// in the middle of a command (its processes stopped, its machine hanging) is given up after the
// bound, the command rolled back and said as a lost connection, with the same sign while it lasts;
// the next command runs on a new connection.

#include "platform/db/failure.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progresswindow.h"
#include "platform/win/programdir.h"
#include "support/fixtures.h"
#include "support/posting/docfixture.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <csignal>
#include <thread>

using namespace jxc;

namespace {

class Waits : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"));
        writeReceipt(kNumber, QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 3, 4}});
        ui::ProgressWindows::setShowAfter(500);
    }
    void TearDown() override
    {
        db::setServerWaits({});
        ui::ProgressWindows::setShowAfter(2000);
        DocTest::TearDown();
    }

    // The steps the program showed with `text`.
    std::vector<ui::ScriptedDialogs::StepSeen> stepsSaying(const QString& text) const
    {
        std::vector<ui::ScriptedDialogs::StepSeen> out;
        for (const auto& s : dialogs->steps)
            if (s.text == text) out.push_back(s);
        return out;
    }
    bool audited() { return status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status"), kNumber) == QStringLiteral("1"); }

    // Another workstation's command: its own connection to the set, which takes the writer lock
    // and keeps it for `ms` before it commits.
    class OtherCommand {
    public:
        OtherCommand(const QString& set, int ms)
            : worker_([this, set, ms] {
                  db::Connection other;
                  other.open(set);
                  db::Transaction tx(other);
                  other.exec(QStringLiteral("update jxc_goods set g_bz='其他工作站' where g_sn='G1'"));
                  holding_ = true;
                  QThread::msleep(static_cast<unsigned long>(ms));
                  tx.commit();
              })
        {
            while (!holding_) QThread::msleep(5);
        }
        ~OtherCommand() { worker_.join(); }

    private:
        std::atomic<bool> holding_{false};
        std::thread worker_;
    };

    static inline const QString kNumber = QStringLiteral("CJ24030510001");
};

TEST_F(Waits, ACommandWaitingForTheSetShowsItAtOnceAndGoesOnWhenTheSetIsFree)
{
    QElapsedTimer waited;
    {
        OtherCommand other(win::dataPath(QStringLiteral("jxc.mdb")), 2500);
        waited.start();
        EXPECT_EQ(audit(kNumber).status, cmd::Status::Done);
    }
    EXPECT_GE(waited.elapsed(), 2000);
    EXPECT_TRUE(audited());
    const auto seen = stepsSaying(db::writerWaitText());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].countText, progress::kSecondsWaited);
    // The seconds counted as they passed, in the window that came up meanwhile.
    ASSERT_FALSE(seen[0].reports.empty());
    EXPECT_GE(seen[0].reports.back(), 2);
    EXPECT_TRUE(seen[0].windowShown);
    // The program went on painting: never a second without a report.
    EXPECT_LT(dialogs->longestSilence(), 1000);
}

TEST_F(Waits, ACommandThatFindsTheSetTakenForTooLongIsRefusedWithNothingWritten)
{
    const QString before = snapshot();
    if (test::onServer()) db::setServerWaits({std::chrono::milliseconds(1500), std::chrono::seconds(60)});
    else c().exec(QStringLiteral("PRAGMA busy_timeout=1500"));
    QElapsedTimer waited;
    QString said;
    {
        OtherCommand other(win::dataPath(QStringLiteral("jxc.mdb")), 5000);
        waited.start();
        try {
            audit(kNumber);
        } catch (const db::DbError& e) {
            said = e.message();
        }
        EXPECT_LT(waited.elapsed(), 4000);
        // Nothing of the audit written (the other command's own change still its own).
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_TRUE(said.startsWith(QStringLiteral("另一台工作站正在处理本帐套的数据，请稍后再试。"))) << said.toStdString();
    EXPECT_GE(waited.elapsed(), 1400);
    EXPECT_EQ(stepsSaying(db::writerWaitText()).size(), 1u);
    EXPECT_FALSE(audited());
    // Once the other command is done, the same audit goes through.
    EXPECT_EQ(audit(kNumber).status, cmd::Status::Done);
}

// Where the server stops answering: in the middle of a command, at its commit, or between two.
enum class Stall { InsideCommand, AtCommit, BetweenCommands };

class StalledServer : public Waits, public ::testing::WithParamInterface<Stall> {};

TEST_P(StalledServer, IsGivenUpAfterTheBoundWithTheSentenceAndTheSignOfWork)
{
    if (!test::onServer()) GTEST_SKIP() << "a server's session";
    db::setServerWaits({std::chrono::seconds(40), std::chrono::seconds(2)});
    const qint64 pid = db::scalarText(c(), QStringLiteral("select pg_backend_pid()")).toLongLong();
    ASSERT_GT(pid, 0);
    // The session's own server process stops, as a stopped or hanging server does; the others
    // (other tests' sessions) go on. It goes on again whatever the test's end.
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(static_cast<pid_t>(pid), SIGCONT); }
    } resume{pid};
    const QString host = c().fileName().section(QLatin1Char('/'), 0, -2);
    const Stall stall = GetParam();
    const QString before = snapshot();

    QElapsedTimer waited;
    QString said;
    int code = 0;
    try {
        if (stall == Stall::BetweenCommands) {
            ::kill(static_cast<pid_t>(pid), SIGSTOP);
            waited.start();
            db::scalarText(c(), QStringLiteral("select count(*) from jxc_goods"));
        } else {
            db::Transaction tx(c());
            c().exec(QStringLiteral("update jxc_jhd set j_note='写了一半' where gl_djh=?"), {kNumber});
            ::kill(static_cast<pid_t>(pid), SIGSTOP);
            waited.start();
            if (stall == Stall::InsideCommand) db::scalarText(c(), QStringLiteral("select count(*) from jxc_goods"));
            tx.commit();
        }
    } catch (const db::DbError& e) {
        said = e.message();
        code = e.code();
    }
    const qint64 ms = waited.elapsed();
    EXPECT_EQ(code, db::kServerConnectionLost);
    EXPECT_GE(ms, 1900);
    EXPECT_LT(ms, 5000);
    const db::SilentDuring when = stall == Stall::AtCommit        ? db::SilentDuring::Commit
                                  : stall == Stall::InsideCommand ? db::SilentDuring::Transaction
                                                                  : db::SilentDuring::Idle;
    EXPECT_EQ(said, db::serverSilentText(host, 2, when));
    const auto seen = stepsSaying(db::serverAnswerWaitText(host));
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_FALSE(seen[0].reports.empty());
    EXPECT_GE(seen[0].reports.back(), 1);
    EXPECT_TRUE(seen[0].windowShown);

    // The server goes on and finds the connection closed: what the command wrote is rolled back
    // (a commit already on its way may have gone through: the clerk was told to look). The next
    // command runs on a new connection.
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    db::setServerWaits({});
    if (stall != Stall::AtCommit) {
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(audit(kNumber).status, cmd::Status::Done);
    EXPECT_TRUE(audited());
    EXPECT_NE(db::scalarText(c(), QStringLiteral("select pg_backend_pid()")).toLongLong(), pid);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledServer,
                         ::testing::Values(Stall::InsideCommand, Stall::AtCommit, Stall::BetweenCommands),
                         [](const ::testing::TestParamInfo<Stall>& info) {
                             switch (info.param) {
                             case Stall::InsideCommand: return std::string("InsideCommand");
                             case Stall::AtCommit: return std::string("AtCommit");
                             case Stall::BetweenCommands: return std::string("BetweenCommands");
                             }
                             return std::string();
                         });

}  // namespace
