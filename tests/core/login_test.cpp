// Passwords and the login window, played offscreen over three account sets.

#include "core/appstate.h"
#include "core/createtable.h"
#include "core/dbo.h"
#include "core/forms/combofill.h"
#include "core/forms/login.h"
#include "core/loginstate.h"
#include "core/passwords.h"
#include "core/settings.h"
#include "core/startupdb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/fileprobe.h"
#include "platform/ui/dialogs.h"
#include "platform/win/programdir.h"
#include "support/diskfaults.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <unistd.h>

using namespace jxc;

namespace {

// ---- passwords ----------------------------------------------------------------------------------

TEST(Passwords, HashIsSaltedAndSelfDescribing)
{
    const QString a = hashPassword(QStringLiteral("abc"));
    const QString b = hashPassword(QStringLiteral("abc"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$"))) << a.toStdString();
    EXPECT_EQ(a.split(QLatin1Char('$')).size(), 4);
    EXPECT_NE(a, b);  // a fresh salt each time
    // The password never shows in what is stored (a non-base64 password, so the random salt
    // and hash cannot spell it by chance).
    EXPECT_FALSE(hashPassword(QStringLiteral("口令-abc")).contains(QStringLiteral("口令-abc")));
    EXPECT_EQ(hashPassword(QString()), QString());
    EXPECT_EQ(hashPassword(QStringLiteral("   ")), QString());  // blanks only: no password
}

struct VerifyCase {
    const char* stored;  // "#" followed by a password: the hash of that password
    const char* typed;
    bool match;
};
void PrintTo(const VerifyCase& c, std::ostream* os) { *os << '"' << c.stored << "\" / \"" << c.typed << '"'; }

class VerifyTest : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifyTest, ComparesTheStoredFormCaseSensitively)
{
    QString stored = QString::fromUtf8(GetParam().stored);
    if (stored.startsWith(QLatin1Char('#'))) stored = hashPassword(stored.mid(1));
    EXPECT_EQ(verifyPassword(stored, QString::fromUtf8(GetParam().typed)), GetParam().match)
        << GetParam().stored << " / " << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyTest,
    ::testing::Values(VerifyCase{"#abc", "abc", true}, VerifyCase{"#abc", " abc ", true},
                      VerifyCase{"#abc", "ABC", false}, VerifyCase{"#abc", "abd", false},
                      VerifyCase{"#abc", "", false}, VerifyCase{"#a(b)-1/2+", "a(b)-1/2+", true},
                      VerifyCase{"#O'Neil", "O'Neil", true}, VerifyCase{"#O'Neil", "O‘Neil", true},
                      VerifyCase{"", "", true}, VerifyCase{"", "x", false},
                      // Plain passwords of an older database, stored in the operator windows' form.
                      VerifyCase{"a(b)", "a(b)", true}, VerifyCase{"O‘Neil", "O'Neil", true},
                      VerifyCase{"abc", "ABC", false},
                      // Damaged hashes never match.
                      VerifyCase{"pbkdf2-sha256$x$AAAA$AAAA", "abc", false},
                      VerifyCase{"pbkdf2-sha256$1000$$", "", false}));

// ---- the login window ---------------------------------------------------------------------------

class LoginTest : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        test::DataModuleTest::SetUp();
        dlgFlag.clear();
        adminName.clear();
        adminRole.clear();
        ztDbName.clear();
        ztName.clear();
        resetSettings();
        // Account sets: 总店 (the built-in file), 分店 marked default, 仓库, and a disabled 旧帐.
        createSet(QStringLiteral("jxc_100002.mdb"));
        createSet(QStringLiteral("jxc_100003.mdb"));
        connectZtDatabase();
        db::Connection& zt = F_DataModule->ADOConnZT;
        zt.exec(QStringLiteral("update jxc_xtzt set zt_name='总店',zt_default=0"));
        zt.exec(QStringLiteral("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_dbname) values "
                               "('100002','分店',-1,0,'jxc_100002.mdb'),('100003','仓库',0,0,'jxc_100003.mdb'),"
                               "('100004','旧帐',0,-1,'jxc_100004.mdb')"));
        closeZtDatabase();
        // Operators of 分店: 张三 with a password, 李四 disabled, 王五 pasted without the flag.
        db::Connection c;
        c.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
        c.exec(QStringLiteral("insert into jxc_role (r_sn,r_name,qtcz) values ('100002','录入员','0')"));
        c.exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values (?,?,?,?,?)"),
               {QStringLiteral("100002"), QStringLiteral("张三"), QStringLiteral("100002"),
                hashPassword(QStringLiteral("a(b)")), 0});
        c.exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values (?,?,?,?,?)"),
               {QStringLiteral("100003"), QStringLiteral("李四"), QStringLiteral("100002"), QString(), 1});
        c.exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values (?,?,?,?,?)"),
               {QStringLiteral("100004"), QStringLiteral("王五"), QStringLiteral("100002"), QStringLiteral("w1"),
                QVariant()});
        c.exec(QStringLiteral("update jxc_company set c_name='分店公司'"));
    }
    void TearDown() override
    {
        // A requested program end stops every event loop started after it until the application
        // loop runs again; run it once so that the next window test gets working modal loops.
        if (programEnding()) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
        dlgFlag.clear();
        F_Login.free();
        resetSettings();
        test::DataModuleTest::TearDown();
    }

    static void createSet(const QString& file)
    {
        db::Connection::createDatabase(win::dataPath(file));
        db::Connection c;
        c.open(win::dataPath(file));
        createAllTables(c);
    }
    static QStringList items(const QComboBox* box)
    {
        QStringList t;
        for (int i = 0; i < box->count(); ++i) t << box->itemText(i);
        return t;
    }
    static int logRows(const QString& file, const QString& name)
    {
        db::Connection c;
        c.open(win::dataPath(file));
        return db::scalarText(c, QStringLiteral("select count(*) from jxc_log where a_name=? and log_note=?"),
                              {name, QStringLiteral("登录系统")})
            .toInt();
    }
    // Whether the current connection is to the data file `file` (on the server: to its database).
    static bool connectedTo(const QString& file)
    {
        db::Connection c;
        c.open(win::dataPath(file));
        return currentDb().fileName() == c.fileName();
    }
};

// A refusal at login names one cause in one sentence, with at most a short text of the engine or
// the system in brackets after it: no second line, no report of the engine's. The box of a set its
// backups can bring back goes on, after an empty line, with the offer to restore it.
void expectOneSentence(const QString& shown)
{
    const QString box = shown.section(QStringLiteral("\r\n\r\n"), 0, 0);
    EXPECT_FALSE(box.contains(QLatin1Char('\n')) || box.contains(QLatin1Char('\r'))) << box.toStdString();
    EXPECT_EQ(box.count(QStringLiteral("。")), 1) << box.toStdString();
    const QString after = box.mid(box.indexOf(QStringLiteral("。")) + 1);
    EXPECT_TRUE(after.isEmpty() || (after.startsWith(QStringLiteral("（")) && after.endsWith(QStringLiteral("）")) &&
                                    after.size() <= 84))
        << box.toStdString();
}

TEST_F(LoginTest, ChooseASetRefuseAWrongPasswordThenLogIn)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        // The default set first and chosen, the disabled one left out; its operators offered.
        EXPECT_EQ(items(f->comZt), (QStringList{QStringLiteral("分店"), QStringLiteral("总店"), QStringLiteral("仓库")}));
        EXPECT_EQ(f->comZt->currentText(), QStringLiteral("分店"));
        EXPECT_TRUE(connectedTo(QStringLiteral("jxc_100002.mdb")));
        EXPECT_EQ(items(f->comAdmin), (QStringList{QStringLiteral("admin"), QStringLiteral("张三"), QStringLiteral("王五")}));
        EXPECT_EQ(f->lMsg->text(), QStringLiteral("初始密码为空"));  // admin has none yet

        // Another set, and back.
        f->comZt->setCurrentIndex(1);
        EXPECT_TRUE(connectedTo(QStringLiteral("jxc.mdb")));
        EXPECT_EQ(items(f->comAdmin), (QStringList{QStringLiteral("admin")}));
        f->comZt->setCurrentIndex(0);
        EXPECT_TRUE(connectedTo(QStringLiteral("jxc_100002.mdb")));

        f->comAdmin->setCurrentIndex(1);
        EXPECT_EQ(f->lMsg->text(), QString());
        f->tpwd->setText(QStringLiteral("A(B)"));
        f->btnOKClick();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->tpwd->text().isEmpty());
        EXPECT_EQ(logRows(QStringLiteral("jxc_100002.mdb"), QStringLiteral("张三")), 0);

        f->tpwd->setText(QStringLiteral(" a(b) "));
        f->btnOKClick();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(TF_Login::execute());

    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("用户密码不正确，请重新输入！")});
    EXPECT_EQ(dialogs->shown.front().kind, ui::BoxKind::Info);
    EXPECT_FALSE(programEnding());
    EXPECT_EQ(adminName, QStringLiteral("张三"));
    EXPECT_EQ(adminRole, QStringLiteral("100002"));
    EXPECT_EQ(ztDbName, QStringLiteral("jxc_100002.mdb"));
    EXPECT_EQ(ztName, QStringLiteral("分店"));
    EXPECT_TRUE(connectedTo(QStringLiteral("jxc_100002.mdb")));
    EXPECT_EQ(logRows(QStringLiteral("jxc_100002.mdb"), QStringLiteral("张三")), 1);
    EXPECT_EQ(getSqlValue(QStringLiteral("select log_time from jxc_log")), QStringLiteral("2024-03-05 10:22:00"));
    // The settings of the chosen set are loaded, with the operator's price rights.
    EXPECT_EQ(companyName, QStringLiteral("分店公司"));
    EXPECT_EQ(csHbfh, QStringLiteral("￥"));
    EXPECT_FALSE(showCostPrice);
    EXPECT_EQ(cgjhReport, QStringLiteral("cgjh2.fr3"));
}

// The login's operator renamed and then deleted on another workstation: this session's next write
// is refused, whatever writes it, before anything of it is written, with the sentence that asks
// to log in again.
TEST_F(LoginTest, ASessionWhoseOperatorIsRenamedOrDeletedElsewhereWritesNothingMore)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comAdmin->setCurrentIndex(1);
        f->tpwd->setText(QStringLiteral("a(b)"));
        f->btnOKClick();
    });
    ASSERT_TRUE(TF_Login::execute());
    ASSERT_EQ(adminName, QStringLiteral("张三"));
    auto elsewhere = [](const QString& sql) {
        db::Connection other;
        other.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
        other.exec(sql);
    };
    auto write = [](const QString& note) {
        db::Transaction tx(currentDb());
        currentDb().exec(QStringLiteral("update jxc_company set c_note=?"), {note});
        tx.commit();
    };
    write(QStringLiteral("写过"));  // its own operator, as it logged in

    elsewhere(QStringLiteral("update jxc_admin set a_name='张三丰' where a_name='张三'"));
    try {
        write(QStringLiteral("改名后"));
        ADD_FAILURE() << "a renamed operator's session wrote";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("本工作站登录的操作员“张三”已改名为“张三丰”，刚才的操作没有保存！\r\n\r\n"
                                              "请点“重新登录”，用现有的操作员重新登录后再操作。"));
    }
    // A single statement outside any transaction, as a grid's cell writes it, alike.
    EXPECT_THROW(currentDb().exec(QStringLiteral("update jxc_company set c_note='单句'")), db::DbError);
    elsewhere(QStringLiteral("delete from jxc_admin where a_name='张三丰'"));
    try {
        write(QStringLiteral("删除后"));
        ADD_FAILURE() << "a deleted operator's session wrote";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("本工作站登录的操作员“张三”已被删除，刚才的操作没有保存！"))) << e.message().toStdString();
    }
    EXPECT_EQ(getSqlValue(QStringLiteral("select c_note from jxc_company")), QStringLiteral("写过"));
    EXPECT_EQ(currentDb().transactionDepth(), 0);
}

// The list the window offers: the enabled sets, the default first and the others by code, each
// with its code and file.
TEST_F(LoginTest, TheSetListIsTheEnabledSetsDefaultFirst)
{
    connectZtDatabase();
    const std::vector<ListedSet> sets = readSetList(F_DataModule->ADOConnZT);
    closeZtDatabase();
    QStringList read;
    for (const ListedSet& s : sets) read << s.sn + u' ' + s.name + u' ' + s.file;
    EXPECT_EQ(read, (QStringList{QStringLiteral("100002 分店 jxc_100002.mdb"), QStringLiteral("100001 总店 jxc.mdb"),
                                 QStringLiteral("100003 仓库 jxc_100003.mdb")}));
}

TEST_F(LoginTest, AnEmptyPasswordLogsInTheOperatorWithoutOne)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->tpwd->setText(QStringLiteral("  "));
        f->btnOKClick();
    });
    EXPECT_TRUE(TF_Login::execute());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(adminName, QStringLiteral("admin"));
    EXPECT_EQ(adminRole, QStringLiteral("100001"));
    EXPECT_TRUE(showCostPrice);
}

TEST_F(LoginTest, APlainPasswordOfAnOlderDatabaseIsAcceptedAndHashed)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comAdmin->setCurrentIndex(2);  // 王五
        f->tpwd->setText(QStringLiteral("w1"));
        f->btnOKClick();
    });
    EXPECT_TRUE(TF_Login::execute());
    EXPECT_EQ(adminName, QStringLiteral("王五"));
    const QString stored = getSqlValue(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {adminName});
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(verifyPassword(stored, QStringLiteral("w1")));
}

TEST_F(LoginTest, AnOlderDatabaseWithoutTheDisabledFlagOffersEveryOperator)
{
    {
        db::Connection c;
        c.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
        c.exec(QStringLiteral("alter table jxc_admin drop column a_jyt"));
    }
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        EXPECT_EQ(items(f->comAdmin), (QStringList{QStringLiteral("admin"), QStringLiteral("张三"),
                                                   QStringLiteral("李四"), QStringLiteral("王五")}));
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(LoginTest, CancelAtStartUpEndsTheProgram)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) { static_cast<TF_Login*>(form)->btnCancelClick(); });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(programEnding());
    EXPECT_TRUE(adminName.isEmpty());
}

TEST_F(LoginTest, CancelledReloginKeepsTheLoginAndItsAccountSet)
{
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");
    ztDbName = QStringLiteral("jxc.mdb");
    ztName = QStringLiteral("总店");
    dlgFlag = QStringLiteral("hb");
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        EXPECT_TRUE(connectedTo(QStringLiteral("jxc_100002.mdb")));  // the window connects what it offers
        f->comZt->setCurrentIndex(2);
        EXPECT_TRUE(connectedTo(QStringLiteral("jxc_100003.mdb")));
        f->tpwd->setText(QStringLiteral("x"));
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_FALSE(programEnding());
    EXPECT_EQ(adminName, QStringLiteral("admin"));
    EXPECT_EQ(ztName, QStringLiteral("总店"));
    EXPECT_TRUE(connectedTo(QStringLiteral("jxc.mdb")));
    EXPECT_EQ(logRows(QStringLiteral("jxc_100003.mdb"), QStringLiteral("admin")), 0);
    EXPECT_EQ(logRows(QStringLiteral("jxc_100002.mdb"), QStringLiteral("admin")), 0);
    EXPECT_TRUE(F_Login.exists());  // kept for the next re-login
}

TEST_F(LoginTest, ClosingTheReloginWindowOtherwiseEndsTheProgram)
{
    ztDbName = QStringLiteral("jxc.mdb");
    dlgFlag = QStringLiteral("hb");
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) { form->closeForm(); });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(programEnding());
}

// A set the list names but whose database is gone (a file deleted, a database dropped on the
// server): the window names it as missing, not damaged, offers no operator, and nobody logs in;
// nothing is created in its place, neither a file beside the program nor a database on the server.
// A re-login cancelled there goes back to the set of the login in force.
TEST_F(LoginTest, ASetWhoseDatabaseIsMissingIsNamedAndNothingIsCreatedForIt)
{
    connectZtDatabase();
    F_DataModule->ADOConnZT.exec(QStringLiteral("update jxc_xtzt set zt_forbid=0 where zt_sn='100004'"));
    closeZtDatabase();
    const QString missing = win::dataPath(QStringLiteral("jxc_100004.mdb"));
    ASSERT_FALSE(db::Connection::databaseExists(missing));
    const QString named = test::onServer() ? test::testServer()->databaseName(missing) : missing;
    adminName = QStringLiteral("张三");
    ztDbName = QStringLiteral("jxc_100002.mdb");
    ztName = QStringLiteral("分店");
    dlgFlag = QStringLiteral("hb");
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        ASSERT_EQ(items(f->comZt).last(), QStringLiteral("旧帐"));
        f->comZt->setCurrentIndex(f->comZt->count() - 1);
        ASSERT_EQ(dialogs->texts().size(), 1);
        const QString box = dialogs->texts()[0];
        EXPECT_TRUE(box.contains(named)) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("不存在，可能已被删除"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("已损坏"))) << box.toStdString();
        expectOneSentence(box);
        EXPECT_EQ(items(f->comAdmin), QStringList());
        EXPECT_EQ(f->lMsg->text(), QStringLiteral("帐套数据库不存在，无法登录！"));
        f->btnOKClick();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(dialogs->texts().size(), 2);
        EXPECT_EQ(dialogs->texts().value(1), dialogs->texts()[0]);
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_FALSE(programEnding());
    EXPECT_EQ(ztDbName, QStringLiteral("jxc_100002.mdb"));
    EXPECT_TRUE(currentDb().isOpen());
    EXPECT_TRUE(connectedTo(QStringLiteral("jxc_100002.mdb")));
    EXPECT_FALSE(db::Connection::databaseExists(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(logRows(QStringLiteral("jxc.mdb"), QStringLiteral("张三")), 0);
}

// The list row of the chosen set changed after the list was read (by another workstation): 确定
// reads the row again, says so, reads the list again and logs in nowhere. A set deleted and made
// again under the same code, name and file is another set.
struct ListChange {
    const char* name;
    const char* sql;    // on the account-set list, after 仓库 was chosen
    const char* said;   // part of the box
    QStringList after;  // the list read again
    const char* chosenAfter;
};
void PrintTo(const ListChange& c, std::ostream* os) { *os << c.name; }

class LoginListChange : public LoginTest, public ::testing::WithParamInterface<ListChange> {};

TEST_P(LoginListChange, IsSaidAtConfirmAndNothingIsDoneInTheSet)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        ASSERT_TRUE(connectedTo(QStringLiteral("jxc_100003.mdb")));
        {
            db::Connection list;
            list.open(win::dataPath(QStringLiteral("codeinfo.dll")));
            list.exec(QString::fromUtf8(GetParam().sql));
        }
        f->btnOKClick();  // admin, whose password is empty
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(dialogs->texts().size(), 1);
        const QString box = dialogs->texts()[0];
        EXPECT_TRUE(box.startsWith(QStringLiteral("帐套“仓库”") + QString::fromUtf8(GetParam().said))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("帐套列表已重新读取"))) << box.toStdString();
        EXPECT_EQ(items(f->comZt), GetParam().after);
        EXPECT_EQ(f->comZt->currentText(), QString::fromUtf8(GetParam().chosenAfter));
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(adminName.isEmpty());
    EXPECT_EQ(logRows(QStringLiteral("jxc_100003.mdb"), QStringLiteral("admin")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LoginListChange,
    ::testing::Values(
        ListChange{"Renamed", "update jxc_xtzt set zt_name='门店' where zt_sn='100003'", "已被修改",
                   {QStringLiteral("分店"), QStringLiteral("总店"), QStringLiteral("门店")}, "门店"},
        ListChange{"Disabled", "update jxc_xtzt set zt_forbid=-1 where zt_sn='100003'", "已被修改",
                   {QStringLiteral("分店"), QStringLiteral("总店")}, "分店"},
        ListChange{"GivenAnotherFile", "update jxc_xtzt set zt_dbname='jxc_100002.mdb' where zt_sn='100003'", "已被修改",
                   {QStringLiteral("分店"), QStringLiteral("总店"), QStringLiteral("仓库")}, "仓库"},
        ListChange{"DeletedAndMadeAgainAlike",
                   "delete from jxc_xtzt where zt_sn='100003';"
                   "insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_dbname) values "
                   "('100003','仓库',0,0,'jxc_100003.mdb')",
                   "已被删除", {QStringLiteral("分店"), QStringLiteral("总店"), QStringLiteral("仓库")}, "分店"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, TheWindowShowsItsPictureAndIsWideEnoughForItsCaption)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        ASSERT_NE(f->Image1->pixmap().isNull(), true);
        EXPECT_GE(f->width(), f->fontMetrics().horizontalAdvance(f->windowTitle()) + 60);
        f->btnCancelClick();
    });
    TF_Login::execute();
}

// Choosing another operator shows or hides the hint "初始密码为空" without moving anything: the
// password box and the buttons stay under the clerk's mouse.
TEST_F(LoginTest, TheHintKeepsItsRoomWhetherShownOrNot)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        auto place = [f] {
            QApplication::processEvents();
            return QList<QRect>{QRect(f->tpwd->mapTo(f, QPoint()), f->tpwd->size()),
                                QRect(f->btnOK->mapTo(f, QPoint()), f->btnOK->size()), f->rect()};
        };
        f->comAdmin->setCurrentIndex(f->comAdmin->findText(QStringLiteral("admin")));
        ASSERT_EQ(f->lMsg->text(), QStringLiteral("初始密码为空"));
        const QList<QRect> withHint = place();
        f->comAdmin->setCurrentIndex(f->comAdmin->findText(QStringLiteral("张三")));
        ASSERT_TRUE(f->lMsg->text().isEmpty());
        EXPECT_EQ(place(), withHint);
        f->comAdmin->setCurrentIndex(f->comAdmin->findText(QStringLiteral("admin")));
        EXPECT_EQ(place(), withHint);
        f->btnCancelClick();
    });
    TF_Login::execute();
}

TEST_F(LoginTest, KeysOfTheWindow)
{
    dialogs->onModal(QStringLiteral("TF_Login"), [](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->tpwd->setText(QStringLiteral("wrong"));
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        EXPECT_TRUE(f->FormKeyDown(&f5));
        EXPECT_TRUE(f->isVisible());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        EXPECT_TRUE(f->FormKeyDown(&enter));  // empty password now: admin logs in
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(TF_Login::execute());
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("用户密码不正确，请重新输入！")});
}


// ---- the file of a chosen set, looked at before anything writes into it -------------------------

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The files the engine and the holds make beside a set's file.
QStringList besideFiles(const QString& path)
{
    QStringList found;
    for (const char* suffix : {"-wal", "-shm", "-holds", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix))) found << QString::fromLatin1(suffix);
    return found;
}

// The lock file that making a set left (the engine's own files go when it closes).
void removeBesideFiles(const QString& path)
{
    for (const char* suffix : {"-wal", "-shm", "-holds", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// Overwrites the head of the first page of `table` (a page of the file, as the engine numbers
// them), so that the engine's check finds it damaged while the rest of the file reads.
void damageTablePage(const QString& path, const QString& table)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        db::Connection c;
        c.openFile(path);
        page = db::scalarText(c, QStringLiteral("select rootpage from sqlite_master where name=?"), {table}).toLongLong();
        pageSize = db::scalarText(c, QStringLiteral("pragma page_size")).toLongLong();
        // Everything in the file itself, nothing left in the log.
        c.exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    }
    ASSERT_GT(page, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * pageSize));
    f.write(QByteArray("\x0d\xff\xff\x00\x50", 5));  // a leaf whose free space points outside the page
}

struct BadSetFile {
    const char* name;
    const char* said;  // part of the box
    std::function<void(const QString& path)> make;
};
void PrintTo(const BadSetFile& b, std::ostream* os) { *os << b.name; }

class LoginBadSetFile : public LoginTest, public ::testing::WithParamInterface<BadSetFile> {};

// A file the set list names that is not a sound set is refused when chosen, in Chinese, before the
// password, with the offer of its restore: the list names it, so it is the set, damaged, whatever
// its first page says. Declined, it is left byte for byte as it was with nothing made beside it.
TEST_P(LoginBadSetFile, IsRefusedWhenChosenAndLeftByteForByte)
{
    JXC_SKIP_ON_SERVER("a set file that is not a sound set");
    connectZtDatabase();
    F_DataModule->ADOConnZT.exec(QStringLiteral("update jxc_xtzt set zt_forbid=0 where zt_sn='100004'"));
    closeZtDatabase();
    const QString path = win::dataPath(QStringLiteral("jxc_100004.mdb"));
    GetParam().make(path);
    removeBesideFiles(path);
    const QByteArray before = fileBytes(path);
    dlgFlag = QStringLiteral("hb");
    ztDbName = QStringLiteral("jxc_100002.mdb");
    adminName = QStringLiteral("张三");
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("旧帐")));
        ASSERT_EQ(dialogs->texts().size(), 1);
        const QString box = dialogs->texts()[0];
        EXPECT_TRUE(box.contains(QString::fromUtf8(GetParam().said))) << box.toStdString();
        EXPECT_TRUE(box.contains(path)) << box.toStdString();
        EXPECT_EQ(dialogs->shown[0].kind, ui::BoxKind::YesNo);  // no backup of it: 是 chooses one, 否 declines
        EXPECT_TRUE(box.contains(QStringLiteral("现在就用备份恢复帐套“旧帐”吗？"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("no such table"))) << box.toStdString();
        expectOneSentence(box);
        EXPECT_EQ(items(f->comAdmin), QStringList());
        EXPECT_FALSE(f->lMsg->text().isEmpty());
        // 确定 says it again; no password is asked for.
        f->tpwd->setText(QStringLiteral("x"));
        f->btnOKClick();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(dialogs->texts(), (QStringList{box, box}));
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(besideFiles(path), QStringList());
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(connectedTo(QStringLiteral("jxc_100002.mdb")));
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(besideFiles(path), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoginBadSetFile,
    ::testing::Values(
        BadSetFile{"AnotherProgramsDatabase", "已损坏，不能登录",
                   [](const QString& p) {
                       db::Connection::createDatabase(p);
                       db::Connection c;
                       c.openFile(p);
                       c.exec(QStringLiteral("create table notes (id integer primary key, body text)"));
                       c.exec(QStringLiteral("insert into notes (body) values ('not an account set')"));
                       c.exec(QStringLiteral("pragma journal_mode=delete"));
                   }},
        BadSetFile{"EmptyFile", "是空的", [](const QString& p) { writeBytes(p, QByteArray()); }},
        BadSetFile{"NotADatabase", "已损坏，不能登录", [](const QString& p) { writeBytes(p, QByteArray(4096, 'x')); }},
        BadSetFile{"DamagedOperatorTable", "已损坏",
                   [](const QString& p) {
                       db::Connection::createDatabase(p);
                       {
                           db::Connection c;
                           c.openFile(p);
                           createAllTables(c);
                       }
                       damageTablePage(p, QStringLiteral("jxc_admin"));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A set made by an earlier release whose goods pages are damaged: the choice of the set reads only
// the tables a login writes, but the upgrade would rewrite the rest, so the whole file is checked
// first. Refused with the password given, without a log row or an upgrade step written.
TEST_F(LoginTest, ADamagedSetOfAnEarlierReleaseIsRefusedBeforeItsUpgrade)
{
    JXC_SKIP_ON_SERVER("a damaged page of a set file");
    const QString path = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    {
        db::Connection c;
        c.openFile(path);
        c.exec(QStringLiteral("update jxc_xtcs set cs_employdate='2013-01-01'"));
        for (int i = 0; i < 50; ++i)
            c.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values (?,?)"),
                   {QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i)});
    }
    damageTablePage(path, QStringLiteral("jxc_goods"));
    const QByteArray before = fileBytes(path);
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        EXPECT_EQ(dialogs->texts(), QStringList());
        EXPECT_EQ(items(f->comAdmin), QStringList{QStringLiteral("admin")});
        f->btnOKClick();  // admin, no password
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->texts()[0].contains(QStringLiteral("已损坏"))) << dialogs->texts()[0].toStdString();
        EXPECT_TRUE(dialogs->texts()[0].contains(path));
        expectOneSentence(dialogs->texts()[0]);
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(adminName.isEmpty());
    F_DataModule->ADOConn.close();
    EXPECT_EQ(fileBytes(path), before);
}

// A set damaged where the login reads (its operators): the box that refuses it offers to restore it
// from the newest sound backup in its backup folder, with the backup's time, and says what a restore
// means. Taken, the set is restored, the damaged file kept beside it and named, and the clerk logs
// in to the restored set. With no backup there, the box says so and where the damaged file stays.
TEST_F(LoginTest, TheBoxOfADamagedSetOffersItsRestoreAndTheClerkLogsInAfterIt)
{
    JXC_SKIP_ON_SERVER("a damaged page of a set file");
    const QString path = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    const QString folder = dir->file(QStringLiteral("仓库的备份/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString older = folder + QStringLiteral("仓库24_03_01_09_00_00.DAT");
    const QString newest = folder + QStringLiteral("仓库24_03_04_09_00_00.DAT");
    {
        db::Connection c;
        c.open(path);
        c.exec(QStringLiteral("delete from jxc_backup"));
        c.exec(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,-1)"),
               {folder});
        ASSERT_TRUE(c.backupTo(older));
        c.exec(QStringLiteral("update jxc_company set c_name='仓库公司（备份）'"));
        ASSERT_TRUE(c.backupTo(newest));
        c.exec(QStringLiteral("update jxc_company set c_name='备份以后'"));
        ASSERT_TRUE(test::damageTable(c, QStringLiteral("jxc_admin")));
    }
    // A later file of the set's name that is no sound backup is passed over; another set's is not its.
    test::writeFile(folder + QStringLiteral("仓库24_03_05_08_00_00.DAT"), "cut short");
    ASSERT_TRUE(QFile::copy(newest, folder + QStringLiteral("仓库224_03_05_09_00_00.DAT")));

    dialogs->queueAnswer(ui::Answer::Yes);
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join(u'|').toStdString();
        const QString question = dialogs->texts()[0];
        EXPECT_EQ(dialogs->shown[0].kind, ui::BoxKind::YesNoCancel);
        EXPECT_TRUE(question.startsWith(QStringLiteral("帐套数据库文件 %1 已损坏，不能登录").arg(path))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("备份时间以后录入的业务需要重新录入"))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("已损坏的数据文件会另存一份，不会删除"))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("备份文件夹 %1 中最近的备份是 仓库24_03_04_09_00_00.DAT（2024-03-04 09:00:00 备份）")
                                          .arg(QDir::cleanPath(folder))))
            << question.toStdString();
        const QString done = dialogs->texts()[1];
        EXPECT_TRUE(done.startsWith(QStringLiteral("恢复完成！"))) << done.toStdString();
        EXPECT_TRUE(done.contains(path + QStringLiteral(".已损坏_"))) << done.toStdString();
        EXPECT_TRUE(done.endsWith(QStringLiteral("请登录恢复后的帐套“仓库”。"))) << done.toStdString();
        // The restored set is offered as any sound one, and logged in to.
        EXPECT_EQ(items(f->comAdmin), QStringList{QStringLiteral("admin")});
        f->btnOKClick();  // admin, no password
    });
    EXPECT_TRUE(TF_Login::execute());
    EXPECT_EQ(adminName, QStringLiteral("admin"));
    EXPECT_EQ(ztName, QStringLiteral("仓库"));
    EXPECT_EQ(companyName, QStringLiteral("仓库公司（备份）"));
    EXPECT_EQ(db::quickCheckFile(path), QString());
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("jxc_100003.mdb.已损坏_*")}, QDir::Files).size(), 1);
}

// A set whose file was deleted: the box that names it offers the restore from its backups in the
// factory folder (the file, and with it the set's own settings, being gone), and the set is made
// again from the backup taken; nothing is said of a damaged file.
TEST_F(LoginTest, TheBoxOfAMissingSetOffersItsRestoreAndTheSetOpensAfterIt)
{
    JXC_SKIP_ON_SERVER("a set's file deleted");
    const QString path = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    const QString folder = win::programPath(QStringLiteral("数据备份")) + u'/';
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        db::Connection c;
        c.open(path);
        c.exec(QStringLiteral("update jxc_company set c_name='仓库公司（备份）'"));
        ASSERT_TRUE(c.backupTo(folder + QStringLiteral("仓库24_03_04_09_00_00.DAT")));
    }
    ASSERT_TRUE(QFile::remove(path));
    dialogs->queueAnswer(ui::Answer::Yes);
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join(u'|').toStdString();
        const QString question = dialogs->texts()[0];
        EXPECT_TRUE(question.startsWith(QStringLiteral("帐套数据库文件 %1 不存在，可能已被删除或移走").arg(path))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("最近的备份是 仓库24_03_04_09_00_00.DAT（2024-03-04 09:00:00 备份）")))
            << question.toStdString();
        EXPECT_FALSE(question.contains(QStringLiteral("已损坏"))) << question.toStdString();
        EXPECT_TRUE(dialogs->texts()[1].startsWith(QStringLiteral("恢复完成！\r\n请登录恢复后的帐套“仓库”。")))
            << dialogs->texts()[1].toStdString();
        EXPECT_EQ(items(f->comAdmin), QStringList{QStringLiteral("admin")});
        f->btnOKClick();
    });
    EXPECT_TRUE(TF_Login::execute());
    EXPECT_EQ(ztName, QStringLiteral("仓库"));
    EXPECT_EQ(companyName, QStringLiteral("仓库公司（备份）"));
}

TEST_F(LoginTest, WithNoBackupTheBoxSaysSoAndWhereTheDamagedFileStays)
{
    JXC_SKIP_ON_SERVER("a damaged page of a set file");
    const QString path = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    {
        db::Connection c;
        c.open(path);
        c.exec(QStringLiteral("delete from jxc_backup"));
        ASSERT_TRUE(test::damageTable(c, QStringLiteral("jxc_admin")));
    }
    const QByteArray before = fileBytes(path);
    dialogs->queueAnswer(ui::Answer::No);
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_EQ(dialogs->shown[0].kind, ui::BoxKind::YesNo);
        EXPECT_TRUE(dialogs->texts()[0].contains(
            QStringLiteral("备份文件夹 %1 中没有找到这个帐套的备份；已损坏的数据文件 %2 保留在原处，没有删除。")
                .arg(QDir::cleanPath(win::programPath(QStringLiteral("数据备份"))), path)))
            << dialogs->texts()[0].toStdString();
        EXPECT_EQ(items(f->comAdmin), QStringList());
        EXPECT_EQ(f->lMsg->text(), QStringLiteral("帐套数据库已损坏，无法登录！"));
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_EQ(fileBytes(path), before);
}

// A listed set whose first 4096 bytes were written over, header and all: said damaged, named, and
// its restore offered. 否 opens the file window on the set's own backups; a file chosen there that
// is no set (another program's database) is refused, both files left byte for byte and nothing
// kept; offered again on 确定, 是 restores the newest backup and the set opens.
TEST_F(LoginTest, ASetWhoseFirstPageIsWrittenOverIsRestoredFromTheBoxThatNamesIt)
{
    JXC_SKIP_ON_SERVER("the first page of a set file");
    const QString path = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    const QString folder = win::programPath(QStringLiteral("数据备份")) + u'/';
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString backup = folder + QStringLiteral("仓库24_03_04_09_00_00.DAT");
    {
        db::Connection c;
        c.open(path);
        c.exec(QStringLiteral("update jxc_company set c_name='仓库公司（备份）'"));
        ASSERT_TRUE(c.backupTo(backup));
        c.exec(QStringLiteral("update jxc_company set c_name='备份以后'"));
        c.exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    }
    removeBesideFiles(path);
    ASSERT_TRUE(test::damagePage(path, 1, 4096));
    const QByteArray damaged = fileBytes(path);
    const QString foreign = dir->file(QStringLiteral("别的程序.dat"));
    db::Connection::createDatabase(foreign);
    {
        db::Connection c;
        c.openFile(foreign);
        c.exec(QStringLiteral("create table notes (id integer primary key, body text)"));
        c.exec(QStringLiteral("pragma journal_mode=delete"));
    }
    const QByteArray foreignBytes = fileBytes(foreign);

    dialogs->queueAnswer(ui::Answer::No);
    dialogs->queueFile(foreign);
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join(u'|').toStdString();
        const QString question = dialogs->texts()[0];
        EXPECT_EQ(dialogs->shown[0].kind, ui::BoxKind::YesNoCancel);
        EXPECT_TRUE(question.startsWith(QStringLiteral("帐套数据库文件 %1 已损坏，不能登录").arg(path))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("最近的备份是 仓库24_03_04_09_00_00.DAT"))) << question.toStdString();
        // The file window opens in the set's backup folder on its own backups, not another set's.
        ASSERT_EQ(dialogs->filesAsked.size(), 1u);
        EXPECT_EQ(dialogs->filesAsked[0].at, folder);
        const QString own = ui::qtFileFilter(dialogs->filesAsked[0].filter).section(QStringLiteral(";;"), 0, 0);
        const QString pattern = own.mid(own.lastIndexOf(u'(') + 1).chopped(1);
        EXPECT_TRUE(QDir::match(pattern, QStringLiteral("仓库24_03_04_09_00_00.DAT"))) << own.toStdString();
        EXPECT_FALSE(QDir::match(pattern, QStringLiteral("分店24_03_04_09_00_00.DAT"))) << own.toStdString();
        EXPECT_FALSE(QDir::match(pattern, QStringLiteral("仓库224_03_04_09_00_00.DAT"))) << own.toStdString();
        EXPECT_TRUE(dialogs->texts()[1].startsWith(QStringLiteral("恢复失败！"))) << dialogs->texts()[1].toStdString();
        EXPECT_EQ(fileBytes(path), damaged);
        EXPECT_EQ(fileBytes(foreign), foreignBytes);
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*已损坏*")}, QDir::Files), QStringList());
        EXPECT_EQ(items(f->comAdmin), QStringList());

        dialogs->queueAnswer(ui::Answer::Yes);
        f->btnOKClick();
        ASSERT_EQ(dialogs->texts().size(), 4) << dialogs->texts().join(u'|').toStdString();
        EXPECT_EQ(dialogs->texts()[2], question);
        EXPECT_TRUE(dialogs->texts()[3].startsWith(QStringLiteral("恢复完成！"))) << dialogs->texts()[3].toStdString();
        EXPECT_TRUE(dialogs->texts()[3].contains(path + QStringLiteral(".已损坏_"))) << dialogs->texts()[3].toStdString();
        EXPECT_EQ(items(f->comAdmin), QStringList{QStringLiteral("admin")});
        f->btnOKClick();
    });
    EXPECT_TRUE(TF_Login::execute());
    EXPECT_EQ(ztName, QStringLiteral("仓库"));
    EXPECT_EQ(companyName, QStringLiteral("仓库公司（备份）"));
    EXPECT_EQ(db::quickCheckFile(path), QString());
    EXPECT_EQ(fileBytes(foreign), foreignBytes);
}

// The log row says that the operator is in: a login whose upgrade fails is refused without it, and
// says why in Chinese.
TEST_F(LoginTest, TheLogRowIsWrittenOnlyAfterTheUpgrade)
{
    {
        db::Connection c;
        c.open(win::dataPath(QStringLiteral("jxc_100002.mdb")));
        c.exec(QStringLiteral("update jxc_xtcs set cs_employdate='2013-01-01'"));
    }
    db::Connection::setStatementHook([](int, const QString& sql) {
        if (sql.contains(QStringLiteral("update jxc_xtcs set cs_employdate")))
            throw db::DbError(QStringLiteral("disk I/O error"));
    });
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comAdmin->setCurrentIndex(f->comAdmin->findText(QStringLiteral("张三")));
        f->tpwd->setText(QStringLiteral("a(b)"));
        f->btnOK->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->loggedIn);
        db::Connection::setStatementHook({});
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    db::Connection::setStatementHook({});
    EXPECT_TRUE(adminName.isEmpty());
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("帐套“分店”不能升级到本系统的版本，无法登录！")))
        << dialogs->texts()[0].toStdString();
    EXPECT_TRUE(dialogs->texts()[0].contains(QStringLiteral("disk I/O error"), Qt::CaseInsensitive)) << dialogs->texts()[0].toStdString();
    EXPECT_EQ(logRows(QStringLiteral("jxc_100002.mdb"), QStringLiteral("张三")), 0);
}

// An upgrade stopped by a cause the data layer names (here a full disk) is no fault of the upgrade:
// the data layer's sentence alone says it and what to do, under no headline of an upgrade.
TEST_F(LoginTest, AnUpgradeStoppedByAFullDiskIsSaidAsAFullDisk)
{
    const QString path = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    {
        db::Connection c;
        c.open(path);
        c.exec(QStringLiteral("update jxc_xtcs set cs_employdate='2013-01-01'"));
    }
    const QString full = db::fileFailureText(0, QStringLiteral("database or disk is full"), path, ENOSPC);
    db::Connection::setStatementHook([full](int, const QString& sql) {
        if (sql.contains(QStringLiteral("update jxc_xtcs set cs_employdate"))) throw db::DbError(full);
    });
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comAdmin->setCurrentIndex(f->comAdmin->findText(QStringLiteral("张三")));
        f->tpwd->setText(QStringLiteral("a(b)"));
        f->btnOK->click();
        EXPECT_FALSE(f->loggedIn);
        db::Connection::setStatementHook({});
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    db::Connection::setStatementHook({});
    EXPECT_EQ(dialogs->texts(),
              QStringList{QStringLiteral("磁盘空间不足，刚才的操作没有完成。请清理文件夹 %1 所在磁盘的空间后再试。（database or disk is full）")
                              .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()))});
    EXPECT_EQ(logRows(QStringLiteral("jxc_100002.mdb"), QStringLiteral("张三")), 0);
}

// A folder where the chosen set's file should be is said as such when the set is chosen, not as a
// permission problem, and the folder is left as it was.
TEST_F(LoginTest, AFolderInTheSetsPlaceIsSaidAsSuch)
{
    JXC_SKIP_ON_SERVER("a set file's place on the disk");
    const QString path = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    removeBesideFiles(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/备份")));
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        const QString text = QStringLiteral("数据库文件 %1 的位置上是一个文件夹，不是文件，不能登录，请把这个文件夹移走或改名后再登录，"
                                            "或选择另一个帐套。")
                                 .arg(QDir::toNativeSeparators(path));
        EXPECT_EQ(dialogs->texts(), QStringList{text});
        expectOneSentence(text);
        EXPECT_EQ(f->lMsg->text(), QStringLiteral("帐套数据库文件的位置上是一个文件夹，无法登录！"));
        EXPECT_EQ(items(f->comAdmin), QStringList());
        f->btnOKClick();
        EXPECT_EQ(dialogs->texts(), (QStringList{text, text}));
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(adminName.isEmpty());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/备份")).isDir());
}

// A set file the operator may not write (it belongs to someone else, who lets the operator read
// it) is refused when chosen, with the start-up files' text, and not after the password.
TEST_F(LoginTest, ASetThatCannotBeWrittenIsRefusedWhenChosen)
{
    JXC_SKIP_ON_SERVER("the permissions of a set file");
    const QString path = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    removeBesideFiles(path);
    const QByteArray before = fileBytes(path);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    } else {
        GTEST_SKIP() << "needs a file of another user";
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    test::WithoutOverride asAClerk;
    if (!asAClerk.binding()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        const QString text = dataFileReadOnlyText(path, DataFileUse::Login);
        EXPECT_EQ(dialogs->texts(), QStringList{text});
        expectOneSentence(text);
        EXPECT_EQ(items(f->comAdmin), QStringList());
        EXPECT_EQ(f->lMsg->text(), QStringLiteral("帐套数据库是只读的，无法登录！"));
        f->btnOKClick();
        EXPECT_EQ(dialogs->texts(), (QStringList{text, text}));
        // The set the operator may write is still offered.
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("分店")));
        EXPECT_EQ(dialogs->texts().size(), 2);
        EXPECT_EQ(items(f->comAdmin).value(1), QStringLiteral("张三"));
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(besideFiles(path), QStringList());
}

// The lock file beside a set that belongs to someone else and that the operator may only read:
// the login is refused at 确定 in one sentence that says so, the system's words in brackets.
TEST_F(LoginTest, ALockFileTheOperatorMayNotUseIsSaidAsSuch)
{
    JXC_SKIP_ON_SERVER("the lock file beside a set file");
    if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
    const QString path = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    const QString lock = path + QStringLiteral("-holds");
    writeBytes(lock, QByteArray());
    ASSERT_EQ(chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
    ASSERT_TRUE(QFile::setPermissions(lock, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    test::WithoutOverride asAClerk;
    if (!asAClerk.binding()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        EXPECT_EQ(dialogs->texts(), QStringList());
        f->btnOK->click();  // admin, whose password is empty
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(dialogs->texts().size(), 1);
        const QString box = dialogs->texts()[0];
        EXPECT_TRUE(box.startsWith(QStringLiteral("本工作站的用户没有权限使用数据库文件 %1 旁的锁文件 %2，").arg(path, lock)))
            << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("（Permission denied）"))) << box.toStdString();
        expectOneSentence(box);
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(adminName.isEmpty());
}

// A read-only mark the operator can clear is cleared, as the start-up files' is, and the login goes on.
TEST_F(LoginTest, AReadOnlyMarkOnAChosenSetIsCleared)
{
    JXC_SKIP_ON_SERVER("the permissions of a set file");
    const QString path = win::dataPath(QStringLiteral("jxc_100002.mdb"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    test::WithoutOverride asAClerk;
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comAdmin->setCurrentIndex(f->comAdmin->findText(QStringLiteral("张三")));
        f->tpwd->setText(QStringLiteral("a(b)"));
        f->btnOKClick();
    });
    EXPECT_TRUE(TF_Login::execute());
    EXPECT_EQ(dialogs->texts(), QStringList());
    EXPECT_FALSE(win::isReadOnly(path));
    EXPECT_EQ(logRows(QStringLiteral("jxc_100002.mdb"), QStringLiteral("张三")), 1);
}

// On a server: a database that is read-only is refused when chosen (as is one whose tables the
// role may not change, which the test server's superuser cannot be shown).
TEST_F(LoginTest, AReadOnlyServerDatabaseIsRefusedWhenChosen)
{
    if (!test::onServer()) GTEST_SKIP() << "a server database";
    const QString file = win::dataPath(QStringLiteral("jxc_100003.mdb"));
    {
        db::Connection c;
        c.open(file);
        c.exec(QStringLiteral("alter database \"%1\" set default_transaction_read_only=on")
                   .arg(test::testServer()->databaseName(file)));
    }
    dialogs->onModal(QStringLiteral("TF_Login"), [&](ui::Form* form) {
        auto* f = static_cast<TF_Login*>(form);
        f->comZt->setCurrentIndex(f->comZt->findText(QStringLiteral("仓库")));
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("不能写入帐套数据库"))) << dialogs->texts()[0].toStdString();
        expectOneSentence(dialogs->texts()[0]);
        EXPECT_EQ(items(f->comAdmin), QStringList());
        EXPECT_EQ(f->lMsg->text(), QStringLiteral("帐套数据库是只读的，无法登录！"));
        f->btnOKClick();
        EXPECT_EQ(dialogs->texts().size(), 2);
        f->btnCancelClick();
    });
    EXPECT_FALSE(TF_Login::execute());
    EXPECT_TRUE(adminName.isEmpty());
}

}  // namespace
