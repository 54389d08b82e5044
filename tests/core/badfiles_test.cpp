// The start-up path against data files that are not what they should be: another program's
// database, a read-only copy, a damaged list, a folder that cannot be written, a login whose
// later steps fail. Each runs the program's own start (startProgram) on a temporary program folder.

#include "core/appstate.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/login.h"
#include "core/forms/mainform.h"
#include "core/forms/programstart.h"
#include "core/loginstate.h"
#include "core/serverconfig.h"
#include "core/startupdb.h"
#include "platform/db/connection.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/win/programdir.h"
#include "platform/win/singleinstance.h"
#include "support/diskfaults.h"
#include "support/fixtures.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <unistd.h>

using namespace jxc;

namespace {

QByteArray checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Another program's SQLite database: a table of its own and a row, in the default journal mode.
void writeForeignDatabase(const QString& path)
{
    db::Connection::createDatabase(path);
    db::Connection c;
    c.open(path);
    c.exec(QStringLiteral("create table notes (id integer primary key, body text)"));
    c.exec(QStringLiteral("insert into notes (body) values (?)"), {QStringLiteral("not an account set")});
    c.exec(QStringLiteral("pragma journal_mode=delete"));
    c.close();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList journalFiles()
{
    return QDir(win::programPath(QStringLiteral("data")))
        .entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm"), QStringLiteral("*-journal")}, QDir::Files);
}

// A fresh program folder, a scripted user, the loading window closed at once and the login
// played by `login` (by default: cancelled).
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramEnd();
        dialogs.onModal(QStringLiteral("TF_Loading"), [](ui::Form* f) { f->accept(); });
        dialogs.onModal(QStringLiteral("TF_Login"), [this](ui::Form* f) {
            ++logins;
            if (login) login(static_cast<TF_Login*>(f));
        });
    }
    void TearDown() override
    {
        endProgram();
        resetProgramEnd();
        adminName.clear();
        ztDbName.clear();
    }
    QString data(const char* name) const { return win::dataPath(QString::fromUtf8(name)); }

    test::TempProgramDir dir;
    ui::ScriptedDialogs dialogs;
    std::function<void(TF_Login*)> login;
    int logins = 0;
};

}  // namespace

struct BadFile {
    const char* name;
    const char* file;  // under data/
    std::function<void(const QString& path)> make;
};

class BadStartupFile : public ProgramStart, public ::testing::WithParamInterface<BadFile> {};

// The file is refused before anything is written: one box, the program ends, the file unchanged
// and nothing left beside it.
TEST_P(BadStartupFile, IsRefusedAndLeftByteForByte)
{
    JXC_SKIP_ON_SERVER("a start-up file that is not ours, left byte for byte");
    const QString path = data(GetParam().file);
    // The other start-up file is a sound one, so that only the bad file can be the cause.
    ASSERT_TRUE(ensureStartupDatabases());
    QFile::remove(path);
    // A start-up set no set list names (a new install's): a file found there is nobody's set, and
    // another program's is refused. One the list names is the set damaged (StartupSetLost).
    if (QLatin1String(GetParam().file) == QLatin1String("jxc.mdb")) ASSERT_TRUE(QFile::remove(data("codeinfo.dll")));
    GetParam().make(path);
    const QByteArray before = checksum(path);
    ASSERT_FALSE(before.isEmpty());

    EXPECT_FALSE(startProgram());
    EXPECT_TRUE(programEnding());
    EXPECT_EQ(programExitCode(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{kBadDatabaseText});
    EXPECT_EQ(logins, 0);
    endProgram();
    EXPECT_EQ(checksum(path), before);
    EXPECT_EQ(journalFiles(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadStartupFile,
    ::testing::Values(BadFile{"ForeignDatabaseAsAccountSet", "jxc.mdb", writeForeignDatabase},
                      BadFile{"ForeignDatabaseAsAccountSetList", "codeinfo.dll", writeForeignDatabase},
                      BadFile{"JunkAsAccountSet", "jxc.mdb",
                              [](const QString& p) { writeBytes(p, QByteArray(4096, 'x')); }},
                      BadFile{"DamagedAccountSetList", "codeinfo.dll",
                              [](const QString& p) {
                                  writeBytes(p, QByteArray("SQLite format 3\0", 16) + QByteArray(2000, '\xff'));
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder where a start-up file should be is no permission problem: it is said as a folder in the
// way, in Chinese, and left as it was.
TEST_F(ProgramStart, AFolderInAStartupFilesPlaceIsSaidAsSuch)
{
    JXC_SKIP_ON_SERVER("a start-up file's place on the disk");
    for (const char* file : {"jxc.mdb", "codeinfo.dll"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(ensureStartupDatabases());
        const QString path = data(file);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/旧帐套")));
        const QStringList texts = dialogs.texts();
        resetProgramEnd();
        EXPECT_FALSE(startProgram());
        EXPECT_EQ(programExitCode(), 1);
        EXPECT_EQ(dialogs.texts().mid(texts.size()),
                  QStringList{QStringLiteral("数据库文件 %1 的位置上是一个文件夹，不是文件！\r\n请把这个文件夹移走或改名后再启动本系统。"
                                             "\r\n\r\n系统将退出！")
                                  .arg(QDir::toNativeSeparators(path))});
        EXPECT_EQ(logins, 0);
        endProgram();
        EXPECT_TRUE(QFileInfo(path + QStringLiteral("/旧帐套")).isDir());
        EXPECT_EQ(journalFiles(), QStringList());
        ASSERT_TRUE(QDir(path).removeRecursively());
    }
}

// The one-instance lock that cannot be made (here: its folder on a disk that may only be read) ends
// the start with one box that names it and says why, not silently.
TEST_F(ProgramStart, AnInstanceLockThatCannotBeMadeIsSaidInOneBox)
{
    test::SmallDisk disk(1024);
    JXC_NEEDS_SMALL_DISK(disk);
    if (!disk.makeReadOnly()) GTEST_SKIP() << "the disk cannot be made read-only here";
    qputenv("JXC_INSTANCE_DIR", QFile::encodeName(disk.path()));
    win::SingleInstance guard(QStringLiteral("dnmavro"));
    qunsetenv("JXC_INSTANCE_DIR");
    ASSERT_FALSE(guard.acquire());
    ASSERT_TRUE(guard.refused());
    refuseStart(guard);
    EXPECT_TRUE(programEnding());
    EXPECT_EQ(programExitCode(), 1);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("系统提示"));
    const QString box = dialogs.texts()[0];
    EXPECT_EQ(box, QStringLiteral("不能建立本系统的运行锁文件 %1，本系统不能启动。\r\n\r\n文件夹 %2 所在的磁盘只能读取，文件没有写入。"
                                  "请管理员让这个磁盘可以写入后再试。（Read-only file system）\r\n\r\n系统将退出！")
                       .arg(QDir::toNativeSeparators(guard.lockPath()), QDir::toNativeSeparators(disk.path())));
    EXPECT_EQ(logins, 0);
}

TEST_F(ProgramStart, AReadOnlyAccountSetIsMadeWritableBeforeItsFirstOpen)
{
    JXC_SKIP_ON_SERVER("a read-only mark on the account set");
    ASSERT_TRUE(ensureStartupDatabases());
    const QString mdb = data("jxc.mdb");
    ASSERT_TRUE(QFile::setPermissions(mdb, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    login = [](TF_Login* f) { f->btnOKClick(); };  // admin, empty password
    EXPECT_TRUE(startProgram());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(adminName, QStringLiteral("admin"));
    EXPECT_FALSE(win::isReadOnly(mdb));
    EXPECT_EQ(dialogs.texts(), QStringList());
    // The log row of the login was written, so the set really is writable.
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_log where log_note=?"), {QStringLiteral("登录系统")}),
              QStringLiteral("1"));
}

TEST_F(ProgramStart, ACleanExitLeavesNoJournalBesideTheDatabases)
{
    JXC_SKIP_ON_SERVER("journal files beside the database");
    login = [](TF_Login* f) { f->btnOKClick(); };
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(adminName, QStringLiteral("admin"));
    EXPECT_FALSE(journalFiles().isEmpty());  // an open set in WAL mode keeps its journal
    endProgram();
    EXPECT_EQ(journalFiles(), QStringList());
    // And the folders the program writes into are there.
    for (const char* folder : {"Layout", "picture", "tmp", "模板文件"})
        EXPECT_TRUE(QDir(win::programPath(QString::fromUtf8(folder))).exists()) << folder;
}

// A data/server.ini whose server cannot be used ends the start with one box that says why and
// names the server; nothing is created in the wrong place: no local start-up files in its stead,
// no database on the server.
struct UnusableServer {
    const char* name;
    bool needsServer;
    // The server.ini to write; `said` gets a part of what the box must say.
    std::function<void(db::ServerConfig& s, QString& said)> make;
    // The first start's question is asked (and answered 是) before the box.
    bool asked = false;
    // The file written as it stands instead, %1 the host and %2 the port of `make`'s server.
    const char* text = nullptr;
};

void PrintTo(const UnusableServer& u, std::ostream* os) { *os << u.name; }

class ServerStart : public ProgramStart, public ::testing::WithParamInterface<UnusableServer> {
protected:
    void TearDown() override
    {
        ProgramStart::TearDown();
        db::setServer(test::testServer());
    }
};

TEST_P(ServerStart, EndsWithOneBoxNamingTheServerAndCreatesNothing)
{
    if (GetParam().needsServer && (!test::onServer() || qEnvironmentVariableIsEmpty("JXC_PG_PASSWORD_USER")))
        GTEST_SKIP() << "needs the test server's role with a password";
    db::ServerConfig s;
    if (test::onServer()) s = *test::testServer();
    s.prefix += QStringLiteral("elsewhere_");
    QString said;
    GetParam().make(s, said);
    const QString ini = data("server.ini");
    QFile::remove(ini);
    if (GetParam().text) {
        writeBytes(ini, QString::fromUtf8(GetParam().text).arg(s.host).arg(s.port).toUtf8());
    } else {
        ASSERT_TRUE(writeServerConfig(ini, s));
    }
    if (GetParam().asked) dialogs.queueAnswer(ui::Answer::Yes);

    EXPECT_FALSE(startProgram());
    EXPECT_TRUE(programEnding());
    EXPECT_EQ(programExitCode(), 1);
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(dialogs.texts().size(), GetParam().asked ? 2 : 1);
    EXPECT_TRUE(dialogs.texts().last().contains(said)) << dialogs.texts().last().toStdString();
    EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u'|').toStdString();
    endProgram();
    EXPECT_EQ(QDir(win::programPath(QStringLiteral("data"))).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("server.ini")});
    if (test::onServer()) {
        // Looked at as the test server's own user, under the prefix the file named.
        db::ServerConfig look = *test::testServer();
        look.prefix = s.prefix;
        db::setServer(look);
        EXPECT_FALSE(db::Connection::databaseExists(data("jxc.mdb")));
        EXPECT_FALSE(db::Connection::databaseExists(data("codeinfo.dll")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ServerStart,
    ::testing::Values(UnusableServer{"Down", false,
                                     [](db::ServerConfig& s, QString& said) {
                                         s.host = QStringLiteral("127.0.0.1");
                                         s.port = 1;  // nothing listens there
                                         said = QStringLiteral("无法连接数据库服务器 127.0.0.1:1");
                                     }},
                      UnusableServer{"WrongPassword", true,
                                     [](db::ServerConfig& s, QString& said) {
                                         s.user = qEnvironmentVariable("JXC_PG_PASSWORD_USER");
                                         s.password = QStringLiteral("not") + qEnvironmentVariable("JXC_PG_PASSWORD");
                                         said = QStringLiteral("拒绝了用户 %1 的登录").arg(s.user);
                                     }},
                      UnusableServer{"NoHost", false,
                                     [](db::ServerConfig& s, QString& said) {
                                         s.host.clear();
                                         said = QStringLiteral("需要 host");
                                     }},
                      // A role the administrator did not allow to create databases: the missing
                      // right is named, not a right to write.
                      UnusableServer{"UserWithoutCreateDb", true,
                                     [](db::ServerConfig& s, QString& said) {
                                         s.user = qEnvironmentVariable("JXC_PG_PASSWORD_USER");
                                         s.password = qEnvironmentVariable("JXC_PG_PASSWORD");
                                         said = QStringLiteral("数据库用户 %1 没有建立数据库的权限（CREATEDB），数据库 %2 没有建立。"
                                                               "请通知管理员授予用户 %1 建立数据库的权限（ALTER ROLE %1 CREATEDB）后再试。")
                                                    .arg(s.user, s.databaseName(QStringLiteral("jxc.mdb")));
                                     },
                                     true},
                      // A misspelt section or key is named, not passed over.
                      UnusableServer{"MisspeltSection", false,
                                     [](db::ServerConfig&, QString& said) { said = QStringLiteral("不认识的节 [sever]"); },
                                     false, "[sever]\nhost=%1\nport=%2\n"},
                      UnusableServer{"MisspeltKey", false,
                                     [](db::ServerConfig&, QString& said) { said = QStringLiteral("不认识的设置 prot="); },
                                     false, "[server]\nhost=%1\nprot=%2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramStart, AFolderOrFileThatCannotBeWrittenIsNamedInOneBox)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(ensureStartupDatabases());
    const QString folder = win::programPath(QStringLiteral("data"));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(startProgram());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dialogs.texts(), QStringList{dataFolderNotWritableText(folder)});
    EXPECT_EQ(journalFiles(), QStringList());
}

TEST_F(ProgramStart, AFailedLoginStepIsNotALogin)
{
    ASSERT_TRUE(ensureStartupDatabases());
    // The log row of the login cannot be written.
    db::Connection::setStatementHook([](int, const QString& sql) {
        if (sql.contains(QStringLiteral("insert into jxc_log"))) throw db::DbError(QStringLiteral("disk I/O error"));
    });
    login = [this](TF_Login* f) {
        f->btnOK->click();
        EXPECT_TRUE(f->isVisible());  // still asking
        EXPECT_FALSE(f->loggedIn);
        EXPECT_FALSE(F_MainForm->Timer1.enabled());  // no tip of the day over the login window
        db::Connection::setStatementHook({});
        f->btnCancelClick();
    };
    EXPECT_FALSE(startProgram());
    db::Connection::setStatementHook({});
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(programEnding());  // Cancel after the failure ends the program as any Cancel
    EXPECT_EQ(programExitCode(), 0);
    EXPECT_TRUE(adminName.isEmpty());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("disk I/O error"), Qt::CaseInsensitive)) << dialogs.texts()[0].toStdString();
}

TEST_F(ProgramStart, AnUnreadableAccountSetListIsSaidAtLoginNotAWrongPassword)
{
    JXC_SKIP_ON_SERVER("an account-set list overwritten with junk bytes");
    // The list passed the start-up check and was damaged before the login read it.
    ASSERT_TRUE(prepareStartupDatabases().isEmpty());
    writeBytes(data("codeinfo.dll"), QByteArray(4096, 'x'));
    createDataModule();
    F_DataModule->DataModuleCreate();
    login = [](TF_Login* f) {
        // Said under the fields as well, and the box shown while the window was first laid out
        // leaves it at its own size with the whole note visible.
        EXPECT_EQ(f->lMsg->text(), QStringLiteral("帐套列表不能读取，无法登录！"));
        EXPECT_EQ(f->size(), f->sizeHint().expandedTo(f->minimumSize()));
        EXPECT_LT(f->height(), 400);
        EXPECT_GE(f->lMsg->height(), f->lMsg->heightForWidth(f->lMsg->width()));
        EXPECT_LE(f->lMsg->geometry().right(), f->rect().right());
        f->btnOK->click();
        f->btnCancelClick();
    };
    EXPECT_FALSE(TF_Login::execute());
    const QStringList texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts[0].startsWith(TF_Login::ztListUnreadableText())) << texts[0].toStdString();
    EXPECT_EQ(texts[1], TF_Login::ztListUnreadableText());  // not "用户密码不正确"
}

// The start-up set itself lost from an installed program (its list is there): deleted, emptied,
// its tables' directory or its whole first page written over, or another database in its place. The start neither ends nor makes an empty set in its place,
// under which the clerk would go on working unaware: the login says what became of the set and
// offers its newest backup, and the set opens after the restore with the backup's data.
struct LostStartupSet {
    const char* name;
    std::function<void(const QString& mdb)> lose;
    const char* said;     // how the box begins, %1 the file
    bool damagedKept;     // the damaged file stays beside the set
};

void PrintTo(const LostStartupSet& s, std::ostream* os) { *os << s.name; }

class StartupSetLost : public ProgramStart, public ::testing::WithParamInterface<LostStartupSet> {};

TEST_P(StartupSetLost, IsSaidAtLoginAndRestoredFromItsBackup)
{
    JXC_SKIP_ON_SERVER("the start-up set's file");
    ASSERT_TRUE(ensureStartupDatabases());
    const QString mdb = data("jxc.mdb");
    const QString folder = win::programPath(QStringLiteral("数据备份")) + u'/';
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        db::Connection c;
        c.open(mdb);
        c.exec(QStringLiteral("update jxc_company set c_name='备份里的公司'"));
        ASSERT_TRUE(c.backupTo(folder + QStringLiteral("默认帐套24_03_04_09_00_00.DAT")));
        c.exec(QStringLiteral("pragma wal_checkpoint(TRUNCATE)"));
    }
    QFile::remove(mdb + QStringLiteral("-wal"));
    QFile::remove(mdb + QStringLiteral("-shm"));
    GetParam().lose(mdb);

    // The login's box, shown as the window comes up, is answered 是: the newest backup.
    dialogs.queueAnswer(ui::Answer::Yes);
    EXPECT_FALSE(startProgram());  // the login window is closed afterwards
    EXPECT_EQ(programExitCode(), 0);
    EXPECT_EQ(logins, 1);
    const QStringList said = dialogs.texts();
    ASSERT_EQ(said.size(), 2) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].startsWith(QString::fromUtf8(GetParam().said).arg(QDir::toNativeSeparators(mdb)))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("最近的备份是 默认帐套24_03_04_09_00_00.DAT"))) << said[0].toStdString();
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("恢复完成！"))) << said[1].toStdString();
    EXPECT_EQ(QDir(win::programPath(QStringLiteral("data"))).entryList({QStringLiteral("jxc.mdb.已损坏_*")}, QDir::Files).size(),
              GetParam().damagedKept ? 1 : 0);

    // The next start opens the restored set.
    endProgram();
    resetProgramEnd();
    login = [](TF_Login* f) { f->btnOKClick(); };
    EXPECT_TRUE(startProgram());
    EXPECT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(adminName, QStringLiteral("admin"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select c_name from jxc_company")), QStringLiteral("备份里的公司"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSetLost,
    ::testing::Values(LostStartupSet{"Deleted", [](const QString& mdb) { ASSERT_TRUE(QFile::remove(mdb)); },
                                     "帐套数据库文件 %1 不存在，可能已被删除或移走", false},
                      LostStartupSet{"Emptied", [](const QString& mdb) { writeBytes(mdb, {}); }, "帐套数据库文件 %1 是空的", false},
                      // The first page's table directory written over, its file header left: the
                      // engine knows the file as its own and finds it malformed.
                      LostStartupSet{"DirectoryWrittenOver",
                                     [](const QString& mdb) {
                                         QFile f(mdb);
                                         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                                         ASSERT_TRUE(f.seek(100));
                                         f.write(QByteArray("\x07ABCDEFG", 8));
                                     },
                                     "帐套数据库文件 %1 已损坏", true},
                      // Its first 4096 bytes written over, the file header with them: no longer
                      // known as a database at all, but still the set the list names.
                      LostStartupSet{"FirstPageWrittenOver",
                                     [](const QString& mdb) { ASSERT_TRUE(test::damagePage(mdb, 1, 4096)); },
                                     "帐套数据库文件 %1 已损坏", true},
                      // Another program's database put in its place.
                      LostStartupSet{"AnotherDatabaseInItsPlace",
                                     [](const QString& mdb) {
                                         ASSERT_TRUE(QFile::remove(mdb));
                                         writeForeignDatabase(mdb);
                                     },
                                     "帐套数据库文件 %1 已损坏", true}),
    [](const ::testing::TestParamInfo<LostStartupSet>& i) { return std::string(i.param.name); });

// What server.ini says, read as the start reads it: every section and key the program does not know
// is named (a misspelt one would otherwise be passed over and the server named by what is left), and
// so is what is missing or no port; section and keys in any case, a password with a comma whole.
struct IniCase {
    const char* name;
    const char* text;
    const char* said;  // a part of the refusal; "" when the file is read
    const char* read;  // host:port:user:prefix:password when read
};

void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class ServerIniText : public ::testing::TestWithParam<IniCase> {};

TEST_P(ServerIniText, NamesWhatItDoesNotKnowOrMisses)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("server.ini"));
    writeBytes(path, QByteArray(GetParam().text));
    db::ServerConfig s;
    QString error;
    const bool read = readServerConfig(path, &s, &error);
    const QString said = QString::fromUtf8(GetParam().said);
    if (said.isEmpty()) {
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(QStringLiteral("%1:%2:%3:%4:%5").arg(s.host).arg(s.port).arg(s.user, s.prefix, s.password),
                  QString::fromUtf8(GetParam().read));
    } else {
        EXPECT_FALSE(read);
        EXPECT_EQ(error, QStringLiteral("数据库服务器设置文件 %1 无效：").arg(path) + said);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ServerIniText,
    ::testing::Values(
        IniCase{"MisspeltSection", "[sever]\nhost=10.0.0.5\nport=5432\n", "不认识的节 [sever]，服务器的设置要写在 [server] 节中。", ""},
        IniCase{"MisspeltKey", "[server]\nhost=10.0.0.5\nprot=5433\n",
                "[server] 节中有不认识的设置 prot=，能用的设置是 host、port、user、prefix、password。", ""},
        IniCase{"OutsideAnySection", "host=10.0.0.5\n[server]\nport=5432\n", "设置 host= 不在 [server] 节中，请在它前面加一行 [server]。", ""},
        IniCase{"NoHost", "[server]\nport=5432\nuser=jxc\n", "[server] 节中需要 host=（数据库服务器的名称或地址）。", ""},
        IniCase{"PortNotANumber", "[server]\nhost=10.0.0.5\nport=54x2\n", "port=54x2 不是端口号（1～65535 之间的整数）。", ""},
        IniCase{"PortOutOfRange", "[server]\nhost=10.0.0.5\nport=70000\n", "port=70000 不是端口号（1～65535 之间的整数）。", ""},
        IniCase{"Sound", "[server]\nhost=10.0.0.5\nport=5433\nuser=jxc\nprefix=shop_\n", "", "10.0.0.5:5433:jxc:shop_:"},
        IniCase{"AnyCaseAndACommaInThePassword", "; 店里的服务器\n[Server]\nHost=db.local\nUSER=jxc\nPassword=ab,cd\n", "",
                "db.local:5432:jxc::ab,cd"}),
    [](const ::testing::TestParamInfo<IniCase>& i) { return std::string(i.param.name); });

// On the server the start-up set's database dropped, or emptied of its tables, while the list of
// sets there still names it: as with the file, the start makes nothing in its place (no new empty
// books for admin) and asks nothing of a first start; the login says what became of the set and
// offers its newest backup. Declined, the server stays as it was; taken, the set opens with the
// backup's data.
struct LostServerSet {
    const char* name;
    std::function<void(const QString& mdb)> lose;
    const char* said;  // how the box begins, %1 the database as the server names it
};

void PrintTo(const LostServerSet& s, std::ostream* os) { *os << s.name; }

class ServerStartupSetLost : public ProgramStart, public ::testing::WithParamInterface<LostServerSet> {};

TEST_P(ServerStartupSetLost, IsSaidAtLoginWithItsRestoreAndNothingIsMadeInItsPlace)
{
    if (!test::onServer()) GTEST_SKIP() << "a database of the server (the file's case is StartupSetLost)";
    ASSERT_TRUE(ensureStartupDatabases());
    const QString mdb = data("jxc.mdb");
    const QString folder = win::programPath(QStringLiteral("数据备份")) + u'/';
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        db::Connection c;
        c.open(mdb);
        c.exec(QStringLiteral("update jxc_company set c_name='备份里的公司'"));
        ASSERT_TRUE(c.backupTo(folder + QStringLiteral("默认帐套24_03_04_09_00_00.DAT")));
    }
    GetParam().lose(mdb);
    const bool stillThere = db::Connection::databaseExists(mdb);
    const db::ServerConfig& server = *test::testServer();
    const QString said =
        QString::fromUtf8(GetParam().said).arg(QStringLiteral("%1:%2/%3").arg(server.host).arg(server.port).arg(server.databaseName(mdb)));

    // 取消 in the login's box.
    dialogs.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(startProgram());
    EXPECT_EQ(programExitCode(), 0);
    EXPECT_EQ(logins, 1);
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.texts()[0].startsWith(said)) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("最近的备份是 默认帐套24_03_04_09_00_00.DAT"))) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(adminName, QString());
    endProgram();
    ASSERT_EQ(db::Connection::databaseExists(mdb), stillThere);
    if (stillThere) {
        db::Connection c;
        c.open(mdb);
        EXPECT_EQ(c.tables(), QStringList());
    }

    // 是: restored from the backup.
    resetProgramEnd();
    dialogs.queueAnswer(ui::Answer::Yes);
    EXPECT_FALSE(startProgram());  // the login window is closed afterwards
    ASSERT_EQ(dialogs.texts().size(), 3) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.texts()[1], dialogs.texts()[0]);
    EXPECT_TRUE(dialogs.texts()[2].startsWith(QStringLiteral("恢复完成！"))) << dialogs.texts()[2].toStdString();
    endProgram();

    resetProgramEnd();
    login = [](TF_Login* f) { f->btnOKClick(); };
    EXPECT_TRUE(startProgram());
    EXPECT_EQ(dialogs.texts().size(), 3) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(adminName, QStringLiteral("admin"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select c_name from jxc_company")), QStringLiteral("备份里的公司"));
    EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerStartupSetLost,
    ::testing::Values(LostServerSet{"Dropped", [](const QString& mdb) { db::dropDatabase(mdb); },
                                    "帐套数据库 %1 不存在，可能已被删除，不能登录，请用这个帐套的备份恢复它"},
                      LostServerSet{"Emptied",
                                    [](const QString& mdb) {
                                        db::Connection c;
                                        c.open(mdb);
                                        for (const QString& t : c.tables()) c.exec(QStringLiteral("drop table %1").arg(t));
                                    },
                                    "帐套数据库 %1 是空的，没有本系统的数据，不能登录，请用这个帐套的备份恢复它"}),
    [](const ::testing::TestParamInfo<LostServerSet>& i) { return std::string(i.param.name); });

// A start on a server where none of the program's databases are, a first start or a prefix= with a
// typo ("shop" for "shop_"), asks before it makes anything, naming the server, the databases and the
// file that named them. 否 ends the start with the server untouched; 是 makes them and the login
// follows; the next start asks nothing.
class ServerFirstStart : public ProgramStart {
protected:
    void TearDown() override
    {
        ProgramStart::TearDown();
        if (test::onServer()) {
            db::setServer(test::testServer());
            db::dropServerDatabases(typo);
        }
    }
    db::ServerConfig typo;
};

TEST_F(ServerFirstStart, AsksNamingTheServerAndTheDatabasesAndNoLeavesTheServerUntouched)
{
    if (!test::onServer()) GTEST_SKIP() << "needs the test server";
    typo = *test::testServer();
    typo.prefix += QStringLiteral("shop");
    const QString ini = data("server.ini");
    QFile::remove(ini);
    ASSERT_TRUE(writeServerConfig(ini, typo));
    const QString jxc = typo.databaseName(data("jxc.mdb"));
    const QString list = typo.databaseName(data("codeinfo.dll"));
    const auto onServer = [&] {
        db::setServer(typo);
        return QStringList{db::Connection::databaseExists(data("jxc.mdb")) ? jxc : QString(),
                           db::Connection::databaseExists(data("codeinfo.dll")) ? list : QString()};
    };

    dialogs.queueAnswer(ui::Answer::No);
    EXPECT_FALSE(startProgram());
    EXPECT_EQ(programExitCode(), 0);
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(dialogs.texts().size(), 1);
    const QString question = dialogs.texts()[0];
    EXPECT_EQ(question,
              QStringLiteral("数据库服务器 %1:%2 上还没有本系统的数据库 %3（启动帐套）、%4（帐套列表）。\r\n\r\n"
                             "这是本系统第一次用这个服务器吗？按“是”现在在服务器上建立这些数据库；"
                             "按“否”不在服务器上建立任何数据库，系统将退出，请先核对数据库服务器设置文件 %5 中的 host、port 和 "
                             "prefix（数据库名称的前缀，现在是“%6”）。")
                  .arg(typo.host)
                  .arg(typo.port)
                  .arg(jxc, list, QDir::toNativeSeparators(ini), typo.prefix));
    endProgram();
    EXPECT_EQ(onServer(), (QStringList{QString(), QString()}));
    EXPECT_EQ(QDir(win::programPath(QStringLiteral("data"))).entryList(QDir::Files), QStringList{QStringLiteral("server.ini")});

    resetProgramEnd();
    dialogs.queueAnswer(ui::Answer::Yes);
    login = [](TF_Login* f) { f->btnOKClick(); };
    EXPECT_TRUE(startProgram());
    EXPECT_EQ(dialogs.texts(), (QStringList{question, question}));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(adminName, QStringLiteral("admin"));
    EXPECT_EQ(onServer(), (QStringList{jxc, list}));
    endProgram();

    resetProgramEnd();
    EXPECT_TRUE(startProgram());
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u'|').toStdString();
}

// The password changed on the server while the program runs, and then in server.ini: the next
// connection reads the file again and goes in with it, as it does with a fixed password file
// (~/.pgpass), and keeps it for the connections after. While the file still holds the refused
// password the refusal is said, once, with nothing tried in a loop.
TEST_F(ProgramStart, APasswordFixedInServerIniCountsFromTheNextConnection)
{
    const QString user = qEnvironmentVariable("JXC_PG_PASSWORD_USER");
    if (!test::onServer() || user.isEmpty()) GTEST_SKIP() << "needs the test server's role with a password";
    ASSERT_TRUE(ensureStartupDatabases());
    const auto back = qScopeGuard([] {
        db::setServer(test::testServer());
        db::setServerSettingsReader({});
    });
    db::ServerConfig now = *test::testServer();
    now.user = user;
    now.password = qEnvironmentVariable("JXC_PG_PASSWORD");
    const QString ini = data("server.ini");
    QFile::remove(ini);
    ASSERT_TRUE(writeServerConfig(ini, now));
    QString problem;
    ASSERT_TRUE(loadServerConfig(&problem)) << problem.toStdString();

    // The program runs with the password the server no longer takes, and so does the file.
    db::ServerConfig before = now;
    before.password = QStringLiteral("old") + now.password;
    db::setServer(before);
    ASSERT_TRUE(writeServerConfig(ini, before));
    db::Connection c;
    try {
        c.open(data("jxc.mdb"));
        ADD_FAILURE() << "logged in with the old password";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), db::kServerLoginRefused) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(user)) << e.message().toStdString();
    }
    EXPECT_EQ(db::server()->password, before.password);

    // The file fixed: the next connection goes in, and the password is kept.
    ASSERT_TRUE(writeServerConfig(ini, now));
    EXPECT_NO_THROW(c.open(data("jxc.mdb")));
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(db::server()->password, now.password);
    EXPECT_EQ(db::server()->user, user);
    ASSERT_TRUE(QFile::remove(ini));
    db::Connection list;
    EXPECT_NO_THROW(list.open(data("codeinfo.dll")));
}
