#include "core/appstate.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/startupdb.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/sqliteengine.h"
#include "platform/win/programdir.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <functional>
#include <ostream>
#include <thread>
#include <vector>

using namespace jxc;

class Dbo : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        dropTable(QStringLiteral("jxc_tempspxf"));  // a small stand-in for the scratch table
        const db::Connection& c = currentDb();
        execSql(QStringLiteral("create table jxc_tempspxf (id %1, a_name %2, g_sn %2, sl %3)")
                    .arg(c.columnDecl(db::ColumnType::Id), c.columnDecl(db::ColumnType::Text),
                         c.columnDecl(db::ColumnType::Real)));
        for (int i = 1; i <= 3; ++i) {
            execSql(QStringLiteral("insert into jxc_tempspxf (a_name, g_sn, sl) values (?,?,?)"),
                    {QStringLiteral("admin"), QStringLiteral("G%1").arg(i), i * 1.5});
        }
    }
};

TEST_F(Dbo, GetSqlValueEdgeCases)
{
    EXPECT_EQ(getSqlValue(QStringLiteral("select g_sn from jxc_tempspxf where 1>2")), QString());
    execSql(QStringLiteral("insert into jxc_tempspxf (a_name) values (null)"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select g_sn from jxc_tempspxf order by id desc")), QString());
    EXPECT_EQ(getSqlValue(QStringLiteral("select g_sn from jxc_tempspxf where g_sn is not null order by g_sn desc")),
              QStringLiteral("G3"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select sum(sl) from jxc_tempspxf")), QStringLiteral("9"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select 0.00001")), QStringLiteral("0.00001"));
    EXPECT_FALSE(F_DataModule->QueryTmp.isOpen());
    EXPECT_THROW(getSqlValue(QStringLiteral("select nothere from jxc_tempspxf")), db::DbError);
}

TEST_F(Dbo, DropTableNeverFails)
{
    EXPECT_NO_THROW(dropTable(QStringLiteral("jxc_nothere")));
    EXPECT_NO_THROW(dropTable(QStringLiteral("x; drop table jxc_tempspxf")));
    EXPECT_TRUE(currentDb().tableExists(QStringLiteral("jxc_tempspxf")));
    dropTable(QStringLiteral("jxc_tempspxf"));
    EXPECT_FALSE(currentDb().tableExists(QStringLiteral("jxc_tempspxf")));
}

TEST_F(Dbo, OpenSelectWalkSurvivesDeletesOfTheSameRows)
{
    db::Query& q = openSelect(QStringLiteral("select id from jxc_tempspxf order by id"));
    QStringList seen;
    while (!q.eof()) {
        const int id = q.field(QStringLiteral("id")).asInteger();
        execSql(QStringLiteral("delete from jxc_tempspxf where id=?"), {id});
        seen << QString::number(id);
        q.next();
    }
    q.close();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(Dbo, FixedQueriesKeepTheirSql)
{
    EXPECT_EQ(F_DataModule->Q_Role.sql(), QStringLiteral("select * from jxc_role order by id"));
    EXPECT_EQ(F_DataModule->queryByName(QStringLiteral("Q_GoodsPrin")), &F_DataModule->Q_GoodsPrin);
    EXPECT_EQ(F_DataModule->queryByName(QStringLiteral("Q_Nothing")), nullptr);
}

TEST_F(Dbo, ExcelConnectionChoosesTheReaderByLowerCasedExtension)
{
    struct Case {
        const char* path;
        bool xls;
    };
    for (const Case& c : {Case{"/x/a.XLS", true}, Case{"/x/a.xls", true}, Case{"/x/a.xlsx", false},
                          Case{"/x/a.XLSX", false}, Case{"/x/a.csv", false}, Case{"/x/a", false}}) {
        connectExcel(QString::fromUtf8(c.path));
        EXPECT_EQ(F_DataModule->XLSConn.isXls(), c.xls) << c.path;
        EXPECT_FALSE(F_DataModule->XLSConn.isOpen());
    }
    closeExcel();
}

TEST_F(Dbo, AccountSetListConnectsOnlyAroundItsUse)
{
    connectZtDatabase();
    EXPECT_TRUE(F_DataModule->ADOConnZT.isOpen());
    EXPECT_EQ(getZtSqlValue(QStringLiteral("select 'zt'")), QStringLiteral("zt"));
    closeZtDatabase();
    EXPECT_FALSE(F_DataModule->ADOConnZT.isOpen());
}

struct HandlerCase {
    const char* message;
    bool ends;
    const char* shown;
};

class ExceptionHandler : public test::DataModuleTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(ExceptionHandler, EndsTheProgramOnlyForTheStartupDatabase)
{
    const HandlerCase& c = GetParam();
    EXPECT_EQ(F_DataModule->ApplicationEvents1Exception(QString::fromUtf8(c.message)), c.ends);
    EXPECT_EQ(programEnding(), c.ends);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ui::BoxKind::Plain);  // no icon
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(dialogs->shown[0].text, QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExceptionHandler,
    ::testing::Values(
        HandlerCase{"Cannot open C:\\APP\\DATA\\JXC.MDB", true, "数据库格式不可识别！\r\n\r\n系统将退出！"},
        HandlerCase{"数据库文件 /opt/app/data/jxc.mdb 无法使用：file is not a database", true,
                    "数据库格式不可识别！\r\n\r\n系统将退出！"},
        // A cause the program knows is said as raised, and the start-up set's failure still ends it.
        HandlerCase{"数据库文件 /Shop/Data/jxc.mdb 已被删除或替换，不能再在其中保存，请重新登录", true,
                    "数据库文件 /Shop/Data/jxc.mdb 已被删除或替换，不能再在其中保存，请重新登录\r\n\r\n系统将退出！"},
        HandlerCase{"本工作站的用户没有权限使用数据库文件 /Shop/Data/JXC.mdb 旁的锁文件 /Shop/Data/JXC.mdb-holds，刚才的操作没有完成，"
                    "请让管理员开放文件夹 /Shop/Data 及其中文件的写权限后再试。（Permission denied）",
                    true,
                    "本工作站的用户没有权限使用数据库文件 /Shop/Data/JXC.mdb 旁的锁文件 /Shop/Data/JXC.mdb-holds，刚才的操作没有完成，"
                    "请让管理员开放文件夹 /Shop/Data 及其中文件的写权限后再试。（Permission denied）\r\n\r\n系统将退出！"},
        HandlerCase{"数据库文件 /Shop/Data/jxc.mdb 无法使用：数据文件是只读的，刚才的操作没有保存。请让管理员给本工作站的用户开放文件夹 "
                    "/Shop/Data 及其中数据文件的写权限后再试。（unable to open database file）",
                    true,
                    "数据库文件 /Shop/Data/jxc.mdb 无法使用：数据文件是只读的，刚才的操作没有保存。请让管理员给本工作站的用户开放文件夹 "
                    "/Shop/Data 及其中数据文件的写权限后再试。（unable to open database file）\r\n\r\n系统将退出！"},
        HandlerCase{"数据库文件 /Shop/Data/jxc.mdb 无法使用：磁盘空间不足，刚才的操作没有完成。请清理文件夹 /Shop/Data "
                    "所在磁盘的空间后再试。（disk I/O error）",
                    true,
                    "数据库文件 /Shop/Data/jxc.mdb 无法使用：磁盘空间不足，刚才的操作没有完成。请清理文件夹 /Shop/Data "
                    "所在磁盘的空间后再试。（disk I/O error）\r\n\r\n系统将退出！"},
        // Any other text is shown as raised, its names with their capitals.
        HandlerCase{"磁盘空间不足，刚才的操作没有完成。请清理文件夹 /Home/Shop/Data 所在磁盘的空间后再试。（database or disk is full）",
                    false,
                    "磁盘空间不足，刚才的操作没有完成。请清理文件夹 /Home/Shop/Data 所在磁盘的空间后再试。（database or disk is full）"},
        HandlerCase{"Some Error", false, "Some Error"}),
    [](const ::testing::TestParamInfo<HandlerCase>& i) {
        return (i.param.ends ? "Ends" : "Continues") + std::to_string(i.index);
    });

// Every sentence the data layer makes of a failure, made with the start-up set's file as the file
// it failed on: one that names the file goes through the last-resort handler as raised, then
// "系统将退出！"; only a file that cannot be read as a database is "数据库格式不可识别！". One
// that names only a folder or a server is shown as raised and the program goes on; each says a
// cause all the same. A sentence reworded in the data layer cannot slip out of saysFileCause.
TEST_F(Dbo, EveryFailureSentenceOfTheDataLayerIsToldAsItsCause)
{
    const QString mdb = QStringLiteral("/Shop/Data/jxc.mdb");
    const QString words = QStringLiteral("engine words");
    struct Said {
        QString name;
        QString message;
        bool cause;  // says a cause the clerk can do something about
    };
    std::vector<Said> said;
    // The engine's codes by number: 5 and 6 a set busy with another's command, 19 a constraint, 26
    // a file that is no database.
    const QString other = db::fileFailureText(19, {}, mdb);
    const auto add = [&](const QString& name, const QString& message, bool cause = true) {
        said.push_back({name, message, cause && !message.contains(other)});
    };
    // Every primary code of the engine (1 to 26) and the extended ones with a sentence of their own
    // (a folder that takes no journal, a file moved away, a shared-memory file that may not be
    // written, no memory for I/O, a failed write, a damaged index), with every system error the
    // sentences tell apart and one they do not; as raised mid-work, at an open, at the making of a
    // new file, and at the making of a copy.
    std::vector<int> codes;
    for (int primary = 1; primary <= 26; ++primary) codes.push_back(primary);
    codes.insert(codes.end(), {1544, 1032, 1288, 3082, 778, 779});
    const int systemErrors[] = {0,      ENOSPC, EDQUOT,  EACCES, EPERM,  EROFS,  EIO,
                                EISDIR, ENOTDIR, EMFILE, ENFILE, ENOENT, ENOMEM, ENAMETOOLONG};
    for (const int code : codes) {
        for (const int err : systemErrors) {
            const QString at = QStringLiteral("code %1, system error %2").arg(code).arg(err);
            const bool busy = (code & 0xff) == 5 || (code & 0xff) == 6;
            const bool notADatabase = (code & 0xff) == 26 && !db::systemErrorSaysWhy(err);
            add(at + QStringLiteral(" mid-work"), db::sqliteFailureMessage(code, words, mdb, err), !busy && !notADatabase);
            add(at + QStringLiteral(" at an open"), db::openFailureText(mdb, code, words, err), !notADatabase);
            add(at + QStringLiteral(" at a new file"), db::createFailureText(mdb, code, words, err), !notADatabase);
            add(at + QStringLiteral(" at a copy"), db::detail::copyFailureText(code, words, mdb, err), !notADatabase);
        }
    }
    for (const char* state : {"53100", "53300", "58030", "XX001", "XX002", "25006", "42501", "23505"})
        add(QStringLiteral("server %1").arg(QLatin1String(state)), db::serverFailureText(state, words, QStringLiteral("10.0.0.5:5432")));
    for (const int err : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EMFILE, ENFILE, EISDIR, ENOTDIR, ENOENT, EIO, ENOMEM, ENOLCK})
        add(QStringLiteral("lock file, system error %1").arg(err), db::lockFileFailureText(mdb, err));
    add(QStringLiteral("missing"), db::missingFileText(mdb));
    add(QStringLiteral("replaced"), db::replacedFileText(mdb));
    add(QStringLiteral("copy folder refused"), db::copyFolderRefusedText(QStringLiteral("/Shop/Data"), words));
    add(QStringLiteral("copy check failed"), db::copyCheckFailedText());
    add(QStringLiteral("copy not moved"), db::copyNotMovedText(mdb));
    add(QStringLiteral("copy not replaced"), db::fileNotReplacedText(mdb));
    add(QStringLiteral("damaged set not copied"), db::damagedSetNotCopiedText(QStringLiteral("默认帐套"), mdb, QStringLiteral("/Shop/备份")));
    add(QStringLiteral("damaged set not copied, restored from the list"),
        db::damagedSetNotCopiedText(QStringLiteral("默认帐套"), mdb, QStringLiteral("/Shop/备份"), db::DamagedSetRestore::FromSetList));
    add(QStringLiteral("out of memory"), db::outOfMemoryText(QStringLiteral("std::bad_alloc")));

    for (const Said& s : said) {
        SCOPED_TRACE(s.name.toStdString() + ": " + s.message.toStdString());
        // In Chinese, the engine's words only in the brackets.
        EXPECT_EQ(s.message.contains(words), s.message.contains(QStringLiteral("（%1）").arg(words)));
        EXPECT_TRUE(std::any_of(s.message.begin(), s.message.end(), [](QChar c) { return c.unicode() >= 0x4e00; }));
        const bool namesTheSet = s.message.contains(QStringLiteral("jxc.mdb"));
        EXPECT_EQ(db::saysFileCause(s.message), s.cause);
        dialogs->shown.clear();
        resetProgramEnd();
        EXPECT_EQ(F_DataModule->ApplicationEvents1Exception(s.message), namesTheSet);
        EXPECT_EQ(programEnding(), namesTheSet);
        const QString shown = !namesTheSet ? s.message : s.cause ? s.message + QStringLiteral("\r\n\r\n系统将退出！") : kBadDatabaseText;
        EXPECT_EQ(dialogs->lastText(), shown);
    }
    resetProgramEnd();
}

// The start-up set spoiled under the program at work: the handler says the cause as the data layer
// raised it, and the program ends.
struct SpoiledSet {
    const char* name;
    std::function<void(const QString& mdb)> spoil;
    std::function<void()> work;  // what meets it
    const char* cause;           // the data layer's words for it
};

void PrintTo(const SpoiledSet& s, std::ostream* os) { *os << s.name; }

class StartupSetSpoiled : public Dbo, public ::testing::WithParamInterface<SpoiledSet> {};

TEST_P(StartupSetSpoiled, IsSaidAsItsCauseAndEndsTheProgram)
{
    JXC_SKIP_ON_SERVER("the start-up set's file");
    const SpoiledSet& s = GetParam();
    s.spoil(win::dataPath(QStringLiteral("jxc.mdb")));
    resetProgramEnd();
    try {
        s.work();
        ADD_FAILURE() << "worked on a spoiled set";
    } catch (const db::DbError& e) {
        ASSERT_TRUE(e.message().contains(QString::fromUtf8(s.cause))) << e.message().toStdString();
        EXPECT_TRUE(F_DataModule->ApplicationEvents1Exception(e.message()));
        EXPECT_TRUE(programEnding());
        EXPECT_EQ(dialogs->lastText(), e.message() + QStringLiteral("\r\n\r\n系统将退出！"));
    }
    resetProgramEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSetSpoiled,
    ::testing::Values(
        // Restored by another program, copied over: the open connection's file is no longer the
        // one of that name.
        SpoiledSet{"ReplacedWhileOpen",
                   [](const QString& mdb) {
                       ASSERT_TRUE(QFile::copy(mdb, mdb + QStringLiteral(".copy")));
                       ASSERT_TRUE(QFile::remove(mdb));
                       ASSERT_TRUE(QFile::rename(mdb + QStringLiteral(".copy"), mdb));
                   },
                   [] { db::Transaction t(currentDb()); }, "已被删除或替换"},
        // A page of a table overwritten (a failing disk): the table's pages are read from the file
        // once everything is in it and none is kept in memory.
        SpoiledSet{"APageDamaged",
                   [](const QString& mdb) {
                       const qint64 root =
                           getSqlValue(QStringLiteral("select rootpage from sqlite_master where name='jxc_tempspxf'")).toLongLong();
                       const int pageSize = getSqlValue(QStringLiteral("PRAGMA page_size")).toInt();
                       getSqlValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                       getSqlValue(QStringLiteral("PRAGMA shrink_memory"));
                       ASSERT_TRUE(test::damagePage(mdb, root, pageSize));
                   },
                   [] { getSqlValue(QStringLiteral("select count(*) from jxc_tempspxf")); },
                   "帐套数据已损坏，刚才的操作没有完成。请在“系统维护 → 备份恢复”中用最近的备份恢复帐套数据后再使用。"}),
    [](const ::testing::TestParamInfo<SpoiledSet>& i) { return std::string(i.param.name); });

TEST(StartupDatabase, ReadOnlyFileBecomesWritableAndMissingFilesAreCreated)
{
    JXC_SKIP_ON_SERVER("files created with their mode, a read-only mark cleared");
    test::TempProgramDir dir;
    ui::ScriptedDialogs d;
    ASSERT_TRUE(ensureStartupDatabases());
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("data/codeinfo.dll"))));
    const QString mdb = dir.file(QStringLiteral("data/jxc.mdb"));
    ASSERT_TRUE(QFile::exists(mdb));
    EXPECT_FALSE(QFile::permissions(mdb) & QFileDevice::ReadOther);  // owner and group only
    QFile::setPermissions(mdb, QFileDevice::ReadOwner);
    createDataModule();
    EXPECT_NO_THROW(F_DataModule->DataModuleCreate());
    EXPECT_TRUE(QFile::permissions(mdb) & QFileDevice::WriteOwner);
    EXPECT_NO_THROW(execSql(QStringLiteral("create table probe (id INTEGER)")));
    destroyDataModule();
}

TEST(StartupDatabase, AGarbageStartupFileFailsWithItsNameSoTheProgramEnds)
{
    JXC_SKIP_ON_SERVER("a start-up file of garbage bytes");
    test::TempProgramDir dir;
    ui::ScriptedDialogs d;
    QFile f(dir.file(QStringLiteral("data/jxc.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, '\x7f'));
    f.close();
    createDataModule();
    try {
        F_DataModule->DataModuleCreate();
        FAIL() << "connected to garbage";
    } catch (const db::DbError& e) {
        resetProgramEnd();
        EXPECT_TRUE(F_DataModule->ApplicationEvents1Exception(e.message()));
        EXPECT_EQ(d.lastText(), kBadDatabaseText);
    }
    destroyDataModule();
    resetProgramEnd();
}

// A disk that may only be read (a write-protected medium) is said as such, at the start and when a
// set on it is chosen at login: no permission would help, so none is asked for.
TEST(StartupDatabase, ADiskThatMayOnlyBeReadIsSaidAsSuchAtTheStartAndAtLogin)
{
    JXC_SKIP_ON_SERVER("the start-up files' own disk");
    test::SmallDisk disk(4096);
    JXC_NEEDS_SMALL_DISK(disk);
    const QString shop = disk.file(QStringLiteral("Shop"));
    const QString data = shop + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(data));
    win::setProgramDir(shop);
    struct Back {
        ~Back() { win::setProgramDir({}); }
    } back;
    ui::ScriptedDialogs d;
    ASSERT_TRUE(ensureStartupDatabases());
    const QString set = data + QStringLiteral("/jxc_100009.mdb");
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("/jxc.mdb"), set));
    ASSERT_FALSE(checkAccountSet(QStringLiteral("jxc_100009.mdb")).refused()) << "a set that may be written";
    const auto bytes = [&set] {
        QFile f(set);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());
    if (!disk.makeReadOnly()) GTEST_SKIP() << "the disk cannot be made read-only here";

    const QString start = prepareStartupDatabases();
    EXPECT_EQ(start, QStringLiteral("数据文件夹 %1 所在的磁盘只允许读取！\r\n请把本系统安装到可以写入的磁盘上，"
                                    "或请管理员让这个磁盘可以写入后再启动本系统。\r\n\r\n系统将退出！")
                         .arg(QDir::toNativeSeparators(data)));

    const SetRefusal login = checkAccountSet(QStringLiteral("jxc_100009.mdb"));
    EXPECT_EQ(login.text, QStringLiteral("数据库文件 %1 所在的磁盘只允许读取，不能登录，请把帐套放到可以写入的磁盘上，"
                                         "或请管理员让这个磁盘可以写入后再登录，或选择另一个帐套。")
                              .arg(QDir::toNativeSeparators(set)));
    EXPECT_EQ(login.note, QStringLiteral("帐套数据库是只读的，无法登录！"));
    EXPECT_EQ(bytes(), before);
}

// Another workstation holding the set for a moment (its last connection closing, a checkpoint) is
// waited for: the set is neither unreadable nor damaged for that.
TEST(StartupDatabase, ASetHeldAMomentByAnotherWorkstationIsWaitedForAtLogin)
{
    JXC_SKIP_ON_SERVER("the set's own file and its locks");
    test::TempProgramDir dir;
    ui::ScriptedDialogs d;
    ASSERT_TRUE(ensureStartupDatabases());
    const QString file = dir.file(QStringLiteral("data/jxc.mdb"));
    db::Connection other;
    other.open(file);
    other.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    other.exec(QStringLiteral("insert into jxc_log (log_note) values ('held')"));
    std::atomic<bool> released{false};
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.exec(QStringLiteral("COMMIT"));
        released = true;
        other.close();
    });
    const SetRefusal login = checkAccountSet(QStringLiteral("jxc.mdb"));
    const bool waited = released;
    letGo.join();
    EXPECT_FALSE(login.refused()) << login.text.toStdString();
    EXPECT_TRUE(waited);
}

// A full disk under the start-up set is said as one, in Chinese with the folder to clear: it is no
// damaged file, and the program goes on.
TEST(StartupDatabase, AFullDiskIsSaidInChineseAndDoesNotEndTheProgram)
{
    JXC_SKIP_ON_SERVER("the start-up file's own disk");
    test::TempProgramDir dir;
    ui::ScriptedDialogs d;
    ASSERT_TRUE(ensureStartupDatabases());
    createDataModule();
    F_DataModule->DataModuleCreate();
    execSql(QStringLiteral("PRAGMA max_page_count=%1").arg(getSqlValue(QStringLiteral("PRAGMA page_count"))));
    resetProgramEnd();
    try {
        execSql(QStringLiteral("insert into jxc_log (log_note) values (?)"), {QString(200000, QLatin1Char('x'))});
        FAIL() << "wrote onto a full disk";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(F_DataModule->ApplicationEvents1Exception(e.message()));
        EXPECT_FALSE(programEnding());
        EXPECT_TRUE(d.lastText().startsWith(QStringLiteral("磁盘空间不足"))) << d.lastText().toStdString();
        EXPECT_TRUE(d.lastText().contains(QDir::toNativeSeparators(dir.file(QStringLiteral("data")))))
            << d.lastText().toStdString();
    }
    destroyDataModule();
    resetProgramEnd();
}

// A start on a full disk: the start-up set's log cannot be set up. Said as a full disk with its
// folder named as it is (capitals and all, on a file system that tells case apart), nothing is left
// beside the file, and the program goes on to its login as before.
TEST(StartupDatabase, AFullDiskAtTheStartIsSaidWithTheFolderAsNamed)
{
    JXC_SKIP_ON_SERVER("the start-up file's own disk");
    test::SmallDisk disk(4096);
    JXC_NEEDS_SMALL_DISK(disk);
    const QString shop = disk.file(QStringLiteral("Shop"));
    ASSERT_TRUE(QDir().mkpath(shop + QStringLiteral("/data")));
    win::setProgramDir(shop);
    ui::ScriptedDialogs d;
    ASSERT_TRUE(ensureStartupDatabases());
    const QString mdb = shop + QStringLiteral("/data/jxc.mdb");
    const QStringList beside = test::besideFiles(mdb);
    disk.fill();
    createDataModule();
    resetProgramEnd();
    try {
        F_DataModule->DataModuleCreate();
        ADD_FAILURE() << "opened on a full disk";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(F_DataModule->ApplicationEvents1Exception(e.message()));
        EXPECT_FALSE(programEnding());
        EXPECT_EQ(d.lastText(), e.message());
        EXPECT_TRUE(d.lastText().startsWith(QStringLiteral("磁盘空间不足"))) << d.lastText().toStdString();
        EXPECT_TRUE(d.lastText().contains(QStringLiteral("请清理文件夹 %1 所在磁盘的空间")
                                              .arg(QDir::toNativeSeparators(shop + QStringLiteral("/data")))))
            << d.lastText().toStdString();
    }
    EXPECT_EQ(test::besideFiles(mdb), beside);
    destroyDataModule();
    resetProgramEnd();
    win::setProgramDir({});
}
