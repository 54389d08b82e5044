// A set another workstation is in is not pulled from under it: neither deleted nor restored over
// while an operator is logged in to it there (the workstations are real processes), with the
// operators named; a login that comes in after the command looked is refused by the removal
// itself, or finds its set gone instead of saving into a deleted file. This workstation's own
// login does not stop its own restore. A login window whose list was read before a set was deleted
// never opens, nor logs in to, the set that took the deleted one's code and file.

#include "admin/accountsets.h"
#include "admin/dataclearing.h"
#include "admin/settlement.h"
#include "core/backup.h"
#include "core/dbo.h"
#include "core/forms/login.h"
#include "core/loginstate.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/win/programdir.h"
#include "probeprocess.h"
#include "support/posting/docfixture.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

using namespace jxc;
using namespace jxc::admin;

namespace {

class HeldSets : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        ztName = QStringLiteral("默认帐套");
        ztDbName = QStringLiteral("jxc.mdb");
    }
    void TearDown() override
    {
        F_Login.free();
        dlgFlag.clear();
        closeZtDatabase();
        ztName.clear();
        ztDbName.clear();
        DocTest::TearDown();
    }

    using Probe = test::ProbeProcess;

    // `op` logs in to the set in data/`set` on another workstation.
    void logIn(Probe& w, const QString& op, const QString& set)
    {
        w.start(dir->path(), {op, QStringLiteral("login"), set});
        ASSERT_EQ(w.step(), QStringLiteral("login ok"));
    }
    static void logOut(Probe& w)
    {
        w.p->write("\n");
        ASSERT_TRUE(w.p->waitForFinished(30000));
    }
    // Tries `attempt` until it returns true: the server lets go of a workstation's hold as its
    // session winds down, a moment after the program ended (on a busy machine the moment is long).
    static bool once(const std::function<bool()>& attempt)
    {
        for (int i = 0; i < 250; ++i) {
            if (attempt()) return true;
            QThread::msleep(20);
        }
        return attempt();
    }

    static qint64 idOf(const QString& sn)
    {
        connectZtDatabase();
        const QString id = db::scalarText(F_DataModule->ADOConnZT, QStringLiteral("select id from jxc_xtzt where zt_sn=?"), {sn});
        closeZtDatabase();
        return id.toLongLong();
    }
    static cmd::Answers yes()
    {
        cmd::Answers a;
        a.accept(kSetDeleteQuestion);
        return a;
    }
    static QString goodsCount(const QString& file, const QString& sn)
    {
        db::Connection set;
        set.open(file);
        return db::scalarText(set, QStringLiteral("select count(*) from jxc_goods where g_sn=?"), {sn});
    }
};

TEST_F(HeldSets, ASetOthersAreLoggedInToIsNeitherDeletedNorRestored)
{
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    const qint64 id = idOf(QStringLiteral("100002"));
    const QString file = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    const QString folder = dir->file(QStringLiteral("备份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString backup;
    ASSERT_TRUE(backupAccountSet(id, folder, &backup).isDone());
    {
        db::Connection set;
        set.open(file);
        set.exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values ('100011','乙','100001')"));
        set.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('X','work since the backup')"));
    }
    Probe first, second;
    logIn(first, QStringLiteral("admin"), QStringLiteral("jxc_100002.mdb"));
    logIn(second, QStringLiteral("乙"), QStringLiteral("jxc_100002.mdb"));

    const QString bothDelete = setInUseText({QStringLiteral("admin"), QStringLiteral("乙")}, QStringLiteral("删除"));
    QElapsedTimer t;
    t.start();
    // Refused before the question is put, and again when it was answered.
    for (const cmd::Answers& answers : {cmd::Answers{}, yes()}) {
        const cmd::Outcome r = deleteAccountSet(id, answers);
        EXPECT_EQ(r.status, cmd::Status::Refused);
        EXPECT_EQ(r.message, bothDelete);
    }
    // Said at once: the server's own refusal comes after it waited seconds for the sessions to go.
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_TRUE(db::Connection::databaseExists(file));
    EXPECT_EQ(idOf(QStringLiteral("100002")), id);

    const cmd::Outcome restore = restoreAccountSet(id, backup);
    EXPECT_FALSE(restore.isDone());
    EXPECT_EQ(restore.message,
              restoreFailedText(backup, setInUseText({QStringLiteral("admin"), QStringLiteral("乙")}, QStringLiteral("恢复"))));
    EXPECT_EQ(goodsCount(file, QStringLiteral("X")), QStringLiteral("1"));

    // One workstation left: still refused, naming the one still there.
    logOut(second);
    const QString oneDelete = setInUseText({QStringLiteral("admin")}, QStringLiteral("删除"));
    EXPECT_TRUE(once([&] { return deleteAccountSet(id, yes()).message == oneDelete; }));
    EXPECT_TRUE(db::Connection::databaseExists(file));

    // Nobody left: the restore and then the removal go ahead.
    logOut(first);
    EXPECT_TRUE(once([&] { return restoreAccountSet(id, backup).isDone(); }));
    EXPECT_EQ(goodsCount(file, QStringLiteral("X")), QStringLiteral("0"));
    EXPECT_TRUE(once([&] { return deleteAccountSet(id, yes()).isDone(); }));
    EXPECT_FALSE(db::Connection::databaseExists(file));
    EXPECT_EQ(idOf(QStringLiteral("100002")), 0);
}

TEST_F(HeldSets, ThisWorkstationRestoresItsOwnSetWhenNoOtherIsIn)
{
    c().exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values ('100011','乙','100001')"));
    ASSERT_EQ(holdOperatorLogin(c(), QStringLiteral("admin")), QString());  // this workstation's login
    const QString backup = dir->file(QStringLiteral("own.DAT"));
    ASSERT_TRUE(c().backupTo(backup));
    addGoods(QStringLiteral("X"));

    Probe other;
    logIn(other, QStringLiteral("乙"), QStringLiteral("jxc.mdb"));
    RestoreResult r = restoreDatabase(backup);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, setInUseText({QStringLiteral("乙")}, QStringLiteral("恢复")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='X'")), 1);

    logOut(other);
    EXPECT_TRUE(once([&] { return restoreDatabase(backup).done; }));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='X'")), 0);
    // Still logged in here: the operator stays held against another workstation.
    db::Connection second;
    second.open(win::dataPath(QStringLiteral("jxc.mdb")));
    EXPECT_FALSE(holdOperatorLogin(second, QStringLiteral("admin")).isEmpty());
}

// The settlement and the clearing delete and rewrite what another workstation works on (乙's
// pending receipt of the settled year, the stock it sees): while 乙 is logged in both are refused
// naming 乙, before their questions and with nothing written; once 乙 is out they go ahead.
TEST_F(HeldSets, SettlementAndClearingWaitForTheOthersToLeave)
{
    c().exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values ('100011','乙','100001')"));
    ASSERT_EQ(holdOperatorLogin(c(), QStringLiteral("admin")), QString());  // this workstation's login
    addGoods(QStringLiteral("G"));
    writeReceipt(QStringLiteral("CJ22123110001"), QStringLiteral("2022-12-31 10:00:00"), {{QStringLiteral("G"), 2, 3}}, 0);
    const QDate cutoff(2022, 12, 31);
    const auto settle = [&] {
        return cmd::run([&](const cmd::Answers& a) { return settlePeriod(cutoff, a); }, cmd::scriptedAnswerer({true}), {});
    };
    const auto clear = [] {
        return cmd::run([](const cmd::Answers& a) { return clearData(ClearLevel::KeepMasterData, kClearQuestion, a); },
                        cmd::scriptedAnswerer({true}), {});
    };

    Probe other;
    logIn(other, QStringLiteral("乙"), QStringLiteral("jxc.mdb"));
    const QString before = rows(QStringLiteral("select gl_djh,j_status from jxc_jhd")) + rows(QStringLiteral("select count(*) from jxc_nj"));
    QStringList asked;
    const cmd::Outcome settled =
        cmd::run([&](const cmd::Answers& a) { return settlePeriod(cutoff, a); }, cmd::scriptedAnswerer({true}, &asked), {});
    EXPECT_EQ(settled.status, cmd::Status::Refused);
    EXPECT_EQ(settled.message, setInUseText({QStringLiteral("乙")}, QStringLiteral("结算")));
    EXPECT_EQ(asked, QStringList{});
    EXPECT_EQ(clearingRefusal(), setInUseText({QStringLiteral("乙")}, kClearAction));
    const cmd::Outcome cleared = clear();
    EXPECT_EQ(cleared.status, cmd::Status::Refused);
    EXPECT_EQ(cleared.message, setInUseText({QStringLiteral("乙")}, kClearAction));
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,j_status from jxc_jhd")) + rows(QStringLiteral("select count(*) from jxc_nj")), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='G'")), 1);

    logOut(other);
    EXPECT_TRUE(once([&] { return settle().isDone(); }));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd")), 0);
    EXPECT_TRUE(once([&] { return clear().isDone(); }));
    EXPECT_EQ(clearingRefusal(), QString());
}

TEST_F(HeldSets, TheRemovalItselfRefusesASetSomeoneCameInto)
{
    ASSERT_TRUE(addAccountSet(QStringLiteral("分店"), {}).isDone());
    const QString file = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    // Logged in after the delete command looked.
    {
        Probe w;
        logIn(w, QStringLiteral("admin"), QStringLiteral("jxc_100002.mdb"));
        try {
            db::dropDatabase(file);
            ADD_FAILURE() << "removed under a login";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), db::kDatabaseInUse);
            EXPECT_TRUE(e.message().contains(QStringLiteral("不能删除"))) << e.message().toStdString();
        }
        EXPECT_TRUE(db::Connection::databaseExists(file));
        logOut(w);
    }
    // A workstation that chose the set in its login window (connected, nobody logged in yet).
    db::Connection late;
    late.open(file);
    if (test::onServer()) {
        // The server does not drop a database anyone is connected to.
        try {
            db::dropDatabase(file);
            ADD_FAILURE() << "dropped under a connection";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), db::kDatabaseInUse);
        }
        late.close();
        EXPECT_TRUE(once([&] {
            try {
                db::dropDatabase(file);
                return true;
            } catch (const db::DbError&) {
                return false;
            }
        }));
    } else {
        // A file goes; the login that comes next finds it gone instead of saving into it unseen.
        db::dropDatabase(file);
        try {
            late.tryHold(1);
            ADD_FAILURE() << "held in a removed file";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("已被删除"))) << e.message().toStdString();
        }
        EXPECT_THROW(db::Transaction tx(late), db::DbError);
    }
    EXPECT_FALSE(db::Connection::databaseExists(file));
}

// ---- a login window whose list was read before a set was deleted ------------------------------

class StaleLogin : public HeldSets {
protected:
    void SetUp() override
    {
        HeldSets::SetUp();
        // A re-login from the main window: cancelling it keeps the login in force.
        dlgFlag = QStringLiteral("hb");
        ASSERT_TRUE(addAccountSet(QStringLiteral("仓库"), {}).isDone());
    }
    static QStringList items(const QComboBox* box)
    {
        QStringList t;
        for (int i = 0; i < box->count(); ++i) t << box->itemText(i);
        return t;
    }
    static int logins(const QString& file)
    {
        db::Connection set;
        set.open(win::dataPath(file));
        return db::scalarText(set, QStringLiteral("select count(*) from jxc_log where log_note=?"), {QStringLiteral("登录系统")})
            .toInt();
    }
    // The other workstation deletes 仓库 (code 100002) and makes 门店, which takes its code and file.
    // False when the deletion was refused.
    static bool replaceWarehouse(Probe& w, const QString& folder)
    {
        w.start(folder, {QStringLiteral("admin"), QStringLiteral("replace"), QStringLiteral("100002"), QStringLiteral("门店")});
        const QString deleted = w.step();
        if (deleted.startsWith(QLatin1String("deleted refused"))) return false;
        EXPECT_EQ(deleted, QStringLiteral("deleted done"));
        EXPECT_EQ(w.step(), QStringLiteral("added done 100002"));
        return true;
    }
    static void expectSaidDeleted(const QString& box)
    {
        EXPECT_TRUE(box.contains(QStringLiteral("帐套“仓库”已被删除"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("已损坏"))) << box.toStdString();
    }
};

// Chosen after it was replaced: said when chosen, the list read again with the default set
// chosen; 门店's file is not opened under 仓库's name.
TEST_F(StaleLogin, AnEntryChosenAfterItsSetWasReplacedIsSaidAndTheListReadAgain)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        ASSERT_EQ(items(f->comZt), (QStringList{QStringLiteral("默认帐套"), QStringLiteral("仓库")}));
        Probe other;
        ASSERT_TRUE(replaceWarehouse(other, dir->path()));
        f->comZt->setCurrentIndex(1);
        ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
        expectSaidDeleted(dialogs->texts()[0]);
        EXPECT_EQ(items(f->comZt), (QStringList{QStringLiteral("默认帐套"), QStringLiteral("门店")}));
        EXPECT_EQ(f->comZt->currentText(), QStringLiteral("默认帐套"));
        EXPECT_EQ(currentDb().fileName(), c().fileName());
        EXPECT_EQ(items(f->comAdmin).value(0), QStringLiteral("admin"));
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_EQ(ztName, QStringLiteral("默认帐套"));
    EXPECT_EQ(logins(QStringLiteral("jxc_100002.mdb")), 0);
}

// Chosen before it went: 确定 reads the set's row again and logs in nowhere. On a server the set
// is not deleted while the window is connected to it, and the login goes on in it.
TEST_F(StaleLogin, ASetDeletedWhileChosenIsNotLoggedInTo)
{
    bool replaced = false;
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        ASSERT_EQ(dialogs->texts(), QStringList());
        ASSERT_EQ(items(f->comAdmin).value(0), QStringLiteral("admin"));
        Probe other;
        replaced = replaceWarehouse(other, dir->path());
        EXPECT_EQ(replaced, !test::onServer());
        f->btnOKClick();  // admin, whose password is empty
        if (!replaced) return;
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
        expectSaidDeleted(dialogs->texts()[0]);
        EXPECT_EQ(items(f->comZt), (QStringList{QStringLiteral("默认帐套"), QStringLiteral("门店")}));
        EXPECT_EQ(f->comZt->currentText(), QStringLiteral("默认帐套"));
        f->btnCancelClick();
    });
    const bool loggedIn = TF_Login::execute();
    EXPECT_EQ(loggedIn, !replaced);
    EXPECT_EQ(ztName, replaced ? QStringLiteral("默认帐套") : QStringLiteral("仓库"));
    EXPECT_EQ(logins(QStringLiteral("jxc_100002.mdb")), replaced ? 0 : 1);
}

}  // namespace
