// Workstations that stop answering, and one operator on two workstations, with real processes:
// a workstation frozen in the middle of an audit (it stops itself inside the transaction) must
// not stop the shop for longer than the server's limit on an idle transaction, and its own
// command is reported failed with nothing of it written; a second login of a logged-in operator
// is refused until the first workstation's program ends.

#include "reliability/invariants.h"

#include "core/loginstate.h"
#include "platform/db/dberror.h"
#include "support/fixtures.h"
#include "support/posting/docfixture.h"
#include "probeprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <memory>

using namespace jxc;

namespace {

class Workstations : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"));
    }

    using Probe = test::ProbeProcess;

    void start(Probe& w, const QStringList& args) { w.start(dir->path(), args); }
    static QString line(Probe& w, int ms = 90000) { return w.line(ms); }
    static QString step(Probe& w, int ms = 90000) { return w.step(ms); }
    static bool stopped(const Probe& w) { return w.stopped(); }
};

TEST_F(Workstations, AFrozenWorkstationReleasesTheSetAndItsCommandIsLostWhole)
{
    writeReceipt(QStringLiteral("CJ24030510001"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 3, 4}});
    writeReceipt(QStringLiteral("CJ24030510002"), QStringLiteral("2024-03-05"), {{QStringLiteral("G1"), 5, 6}});
    const QString before = snapshot();

    Probe frozen, other;
    start(frozen, {QStringLiteral("甲"), QStringLiteral("freeze"), QStringLiteral("CJ24030510001")});
    start(other, {QStringLiteral("乙"), QStringLiteral("audit"), QStringLiteral("CJ24030510002")});

    ASSERT_EQ(step(frozen), QStringLiteral("frozen"));
    for (int i = 0; i < 100 && !stopped(frozen); ++i) QThread::msleep(20);
    ASSERT_TRUE(stopped(frozen));

    // The other workstation's audit waits for the set; on the server only until the server has
    // ended the frozen session (30 s), well within the time a writer waits for the lock.
    QElapsedTimer waited;
    waited.start();
    const QString audited = step(other);
    if (test::onServer()) {
        EXPECT_TRUE(audited.startsWith(QStringLiteral("audit done 0 "))) << audited.toStdString();
        EXPECT_GE(waited.elapsed(), 25000);
        EXPECT_LT(waited.elapsed(), 45000);
    } else {
        // A file has no such limit: a frozen program on this machine keeps the set until it goes
        // on, and the clerk is told another workstation is working on the set.
        EXPECT_TRUE(audited.startsWith(QStringLiteral("failed ")) &&
                    audited.contains(QStringLiteral("另一台工作站正在处理本帐套的数据，请稍后再试")))
            << audited.toStdString();
        EXPECT_EQ(snapshot(), before);
    }

    // The frozen workstation wakes up: on the server its session is gone with everything its
    // command had written, and it says so; its next command runs on a new session.
    ::kill(static_cast<pid_t>(frozen.p->processId()), SIGCONT);
    const QString woke = line(frozen);
    if (test::onServer()) {
        EXPECT_TRUE(woke.startsWith(QStringLiteral("failed %1 ").arg(db::kServerSessionEnded))) << woke.toStdString();
        EXPECT_TRUE(woke.contains(QStringLiteral("没有保存，已全部撤销"))) << woke.toStdString();
        EXPECT_EQ(step(frozen), QStringLiteral("read 0"));
        EXPECT_EQ(status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status"), QStringLiteral("CJ24030510001")),
                  QStringLiteral("0"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {QStringLiteral("CJ24030510001")}), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {QStringLiteral("CJ24030510002")}), 1);
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 5);
    } else {
        EXPECT_EQ(woke, QStringLiteral("audit done 0"));
        EXPECT_EQ(step(frozen), QStringLiteral("read 1"));
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), 3);
    }
    for (Probe* w : {&frozen, &other}) {
        ASSERT_TRUE(w->p->waitForFinished(30000));
        EXPECT_EQ(w->p->exitCode(), 0) << w->p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(test::invariantFaults(c()), QStringList());
}

TEST_F(Workstations, AnOperatorLogsInOnOneWorkstationAtATime)
{
    c().exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values ('100011','甲','100001'),"
                            "('100012','乙','100001')"));
    Probe first, second, third;
    start(first, {QStringLiteral("甲"), QStringLiteral("login")});
    ASSERT_EQ(step(first), QStringLiteral("login ok"));

    start(second, {QStringLiteral("甲"), QStringLiteral("login")});
    const QString refused = step(second);
    EXPECT_TRUE(refused.startsWith(QStringLiteral("login refused 操作员“甲”已在另一台工作站登录本帐套"))) << refused.toStdString();
    second.p->write("\n");
    ASSERT_TRUE(second.p->waitForFinished(30000));

    // Another operator is not held up.
    start(third, {QStringLiteral("乙"), QStringLiteral("login")});
    EXPECT_EQ(step(third), QStringLiteral("login ok"));

    // The hold ends with the first workstation's program, also when it dies without a word.
    first.p->kill();
    ASSERT_TRUE(first.p->waitForFinished(30000));
    Probe again;
    start(again, {QStringLiteral("甲"), QStringLiteral("login")});
    QString after = step(again);
    // The server notices a killed client's connection at once over a local socket, but drops
    // its locks as the session winds down: a moment later at most.
    for (int i = 0; i < 20 && after.startsWith(QStringLiteral("login refused")); ++i) {
        again.p->write("\n");
        again.p->waitForFinished(30000);
        QThread::msleep(100);
        again.p = std::make_unique<QProcess>();
        start(again, {QStringLiteral("甲"), QStringLiteral("login")});
        after = step(again);
    }
    EXPECT_EQ(after, QStringLiteral("login ok"));
    for (Probe* w : {&third, &again}) w->p->write("\n");
}

// Within one program: a re-login on the same workstation takes the operator again once the set
// was reconnected, and a second connection of the same program is refused like another
// workstation.
TEST_F(Workstations, TheHoldGoesWithItsConnection)
{
    c().exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values ('100011','甲','100001')"));
    EXPECT_EQ(holdOperatorLogin(c(), QStringLiteral("甲")), QString());
    EXPECT_EQ(holdOperatorLogin(c(), QStringLiteral("甲")), QString());  // held already, here
    const QString name = dir->file(QStringLiteral("data/jxc.mdb"));
    db::Connection second;
    second.open(name);
    EXPECT_FALSE(holdOperatorLogin(second, QStringLiteral("甲")).isEmpty());
    // An operator the set does not know holds nothing and is not refused here.
    EXPECT_EQ(holdOperatorLogin(second, QStringLiteral("无此人")), QString());

    // The server lets go of a closed connection's locks as its session winds down: at once, or a
    // moment later (on a busy machine the moment can be long).
    auto holdOnceLetGo = [](db::Connection& on) {
        QString refusal = holdOperatorLogin(on, QStringLiteral("甲"));
        for (int i = 0; i < 250 && !refusal.isEmpty(); ++i) {
            QThread::msleep(20);
            refusal = holdOperatorLogin(on, QStringLiteral("甲"));
        }
        return refusal;
    };
    c().close();
    c().open(name);  // as the login window reconnects the chosen set
    EXPECT_EQ(holdOnceLetGo(second), QString());
    EXPECT_FALSE(holdOperatorLogin(c(), QStringLiteral("甲")).isEmpty());
    second.close();
    EXPECT_EQ(holdOnceLetGo(c()), QString());
}

}  // namespace
