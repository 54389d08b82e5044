// Engine failures the clerk can do something about (a full disk, a failing disk, a set that may not
// be written, a server with no room for another session) are said in the program's words, what
// happened and what to do, with the engine's own words after them; any other failure is said in
// Chinese too. The texts by code, then each failure had from a real engine.

#include "platform/db/connection.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace jxc::db;

namespace {

// The system user the tests run as: whom a folder's right is to be given.
QString systemUser() { return QString::fromLocal8Bit(getpwuid(geteuid())->pw_name); }

struct FailureCase {
    bool server;
    int sqliteCode;
    const char* state;
    const char* detail;
    const char* lead;  // the program's sentence begins so (after the server's name on a server)
    const char* advice;  // what to do
    int serverCode;
    int systemError = 0;  // the system's own error the engine reports beside its code
};

class DbFailureText : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DbFailureText, SaysWhatHappenedAndWhatToDoWithTheEngineWordsAfter)
{
    const FailureCase& k = GetParam();
    const QString detail = QString::fromUtf8(k.detail);
    // A folder that is not there: nothing of it is looked at.
    const QString folder = QStringLiteral("/srv/账套/data");
    const QString file = folder + QStringLiteral("/jxc_100002.mdb");
    const QString host = QStringLiteral("10.0.0.5:5432");
    const QString text = k.server ? serverFailureText(QByteArray(k.state), detail, host)
                                  : fileFailureText(k.sqliteCode, detail, file, k.systemError);
    const auto placed = [&](const char* t) {
        return QString::fromUtf8(t).replace(QStringLiteral("%1"), k.server ? host : folder).replace(QStringLiteral("%2"), file);
    };
    EXPECT_TRUE(text.startsWith(placed(k.lead))) << text.toStdString();
    EXPECT_TRUE(text.contains(placed(k.advice))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("（%1）").arg(detail))) << text.toStdString();
    // The engine's words only in the brackets.
    EXPECT_FALSE(text.chopped(detail.size() + 2).contains(detail)) << text.toStdString();
    if (k.server) {
        EXPECT_EQ(serverFailureCode(QByteArray(k.state)), k.serverCode);
    }
}

// "%1" is the folder of the file, or the server; "%2" the file.
const FailureCase kFailures[] = {
    {false, 13, "", "database or disk is full", "磁盘空间不足，刚才的操作没有完成。", "请清理文件夹 %1 所在磁盘的空间", 0},
    {false, 778, "", "disk I/O error", "读写文件夹 %1 中的数据文件时出错", "请检查磁盘和网络", 0},  // a failed write
    {false, 522, "", "disk I/O error", "读写文件夹 %1 中的数据文件时出错", "请检查磁盘和网络", 0},  // a short read
    {false, 8, "", "attempt to write a readonly database", "数据文件是只读的，刚才的操作没有保存。", "文件夹 %1 及其中数据文件的写权限", 0},
    // The file was removed or renamed while the connection had it open.
    {false, 1032, "", "attempt to write a readonly database", "数据库文件 %2 已被删除或替换，不能再在其中保存", "请重新登录", 0},
    // No journal or log could be made beside the file: the folder may not be written.
    {false, 1544, "", "attempt to write a readonly database", "本工作站的系统用户 ", "开放文件夹 %1 的写权限", 0},
    {false, 2067, "", "UNIQUE constraint failed: t.id", "数据库操作出错，刚才的操作没有完成。", "没有完成", 0},
    {false, 11, "", "database disk image is malformed", "帐套数据已损坏，刚才的操作没有完成。",
     "请在“系统维护 → 备份恢复”中用最近的备份恢复帐套数据", 0},
    {false, 779, "", "database disk image is malformed", "帐套数据已损坏", "用最近的备份恢复帐套数据", 0},  // an index
    {false, 26, "", "file is not a database", "文件不是本系统能读取的数据库", "或用备份恢复帐套数据", 0},
    {false, 7, "", "out of memory", "内存不足，刚才的操作没有完成。", "请关闭其他程序和不用的窗口", 0},
    {false, 3082, "", "out of memory", "内存不足，刚才的操作没有完成。", "或缩小查询、导出的范围", 0},
    // The engine's I/O errors and files it could not open, by the system's error beside them: no
    // room for the shared-memory file at an open, a write past the user's quota, no permission to
    // make a file in the folder, a medium that may only be read, a failing disk, a folder where the
    // file or its journal belongs, a path through a file, no file handle left, a folder gone, and
    // a file that would not open for another cause.
    {false, 4874, "", "disk I/O error", "磁盘空间不足，刚才的操作没有完成。", "请清理文件夹 %1 所在磁盘的空间", 0, ENOSPC},
    {false, 778, "", "disk I/O error", "磁盘空间不足，刚才的操作没有完成。", "请清理文件夹 %1 所在磁盘的空间", 0, EDQUOT},
    {false, 14, "", "unable to open database file", "本工作站的系统用户 ", "没有读写文件夹 %1 中数据文件的权限，刚才的操作没有完成。", 0,
     EACCES},
    {false, 14, "", "unable to open database file", "文件夹 %1 所在的磁盘只允许读取，刚才的操作没有保存。",
     "请把帐套数据放到可以写入的磁盘上", 0, EROFS},
    {false, 778, "", "disk I/O error", "读写文件夹 %1 中的数据文件时出错", "请检查磁盘和网络", 0, EIO},
    {false, 14, "", "unable to open database file", "%2 是一个文件夹，不是文件，刚才的操作没有完成。", "请把这个文件夹移走或改名", 0,
     EISDIR},
    {false, 266, "", "disk I/O error", "%2 是一个文件夹，不是文件", "移走或改名", 0, EISDIR},
    {false, 14, "", "unable to open database file", "%1 是一个文件，不是文件夹，刚才的操作没有完成。", "请把这个文件移走或改名", 0, ENOTDIR},
    {false, 14, "", "unable to open database file", "打开的文件太多，不能再打开文件夹 %1 中的数据文件", "请关闭不用的窗口和其他程序", 0,
     EMFILE},
    {false, 14, "", "unable to open database file", "打开的文件太多，", "请关闭不用的窗口和其他程序", 0, ENFILE},
    {false, 14, "", "unable to open database file", "文件夹 %1 或其中的数据文件不存在", "请检查数据文件所在的文件夹", 0, ENOENT},
    {false, 14, "", "unable to open database file", "不能打开文件夹 %1 中的数据文件，刚才的操作没有完成。", "请检查这个文件夹和其中文件的权限",
     0, ENAMETOOLONG},
    {true, 0, "53100", "ERROR:  could not extend file \"base/16384/16385\": No space left on device",
     "数据库服务器 %1 的磁盘空间不足，刚才的操作没有完成。", "请通知管理员清理服务器磁盘的空间", kServerDiskFull},
    {true, 0, "58030", "ERROR:  could not read block 7 in file \"base/16384/16385\": Input/output error",
     "数据库服务器 %1 读写数据文件时出错", "请通知管理员检查服务器的磁盘", kServerIoError},
    {true, 0, "XX001", "ERROR:  invalid page in block 7 of relation base/16384/16385", "数据库服务器 %1 读写数据文件时出错",
     "检查服务器的磁盘", kServerIoError},
    {true, 0, "25006", "ERROR:  cannot execute INSERT in a read-only transaction", "数据库服务器 %1 只允许读取数据",
     "请通知管理员开放写入", kServerReadOnly},
    {true, 0, "42501", "ERROR:  permission denied for table jxc_goods", "数据库服务器 %1 不允许本工作站所用的数据库用户做这项操作",
     "授予写入权限", kServerReadOnly},
    {true, 0, "53300", "FATAL:  sorry, too many clients already", "数据库服务器 %1 的连接数已满。", "调大服务器允许的连接数",
     kServerTooManyConnections},
    {true, 0, "23505", "ERROR:  duplicate key value violates unique constraint \"t_pkey\"", "数据库操作出错，刚才的操作没有完成。",
     "没有完成", 0},
};
INSTANTIATE_TEST_SUITE_P(Codes, DbFailureText, ::testing::ValuesIn(kFailures));

// The lock file beside a set: the cause by the system's error number, what to do, and the system's
// words in brackets after the sentence (never after a colon).
struct LockCase {
    int err;
    const char* lead;    // %1 the set's file, %2 its lock file
    const char* advice;  // %3 the folder
};

class LockFileFailure : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockFileFailure, SaysTheCauseAndWhatToDoWithTheSystemWordsAfter)
{
    const LockCase& k = GetParam();
    const QString file = QStringLiteral("/srv/账套/data/jxc_100002.mdb");
    const auto place = [&](const char* t) {
        return QString::fromUtf8(t).replace(QStringLiteral("%1"), file).replace(QStringLiteral("%2"), file + QStringLiteral("-holds"))
            .replace(QStringLiteral("%3"), QStringLiteral("/srv/账套/data"));
    };
    const QString text = lockFileFailureText(file, k.err);
    EXPECT_TRUE(text.startsWith(place(k.lead))) << text.toStdString();
    EXPECT_TRUE(text.contains(place(k.advice))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("。（%1）").arg(QString::fromLocal8Bit(std::strerror(k.err))))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("："))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LockFileFailure,
    ::testing::Values(LockCase{EACCES, "本工作站的用户没有权限使用数据库文件 %1 旁的锁文件 %2，", "请让管理员开放文件夹 %3 及其中文件的写权限"},
                      LockCase{EPERM, "本工作站的用户没有权限使用数据库文件 %1 旁的锁文件 %2，", "请让管理员开放文件夹 %3 及其中文件的写权限"},
                      LockCase{EROFS, "数据库文件 %1 所在的磁盘只能读取，", "请把它放到可以写入的文件夹"},
                      LockCase{ENOSPC, "磁盘空间不足，不能在数据库文件 %1 旁建立锁文件，", "请清理文件夹 %3 所在磁盘的空间"},
                      LockCase{EDQUOT, "磁盘空间不足，不能在数据库文件 %1 旁建立锁文件，", "请清理文件夹 %3 所在磁盘的空间"},
                      LockCase{EMFILE, "打开的文件太多，不能再打开文件夹 %3 中的数据文件，", "请关闭不用的窗口和其他程序"},
                      LockCase{ENFILE, "打开的文件太多，不能再打开文件夹 %3 中的数据文件，", "请关闭不用的窗口和其他程序"},
                      LockCase{EISDIR, "%2 是一个文件夹，不是文件，", "请把这个文件夹移走或改名"},
                      LockCase{EIO, "读写文件夹 %3 中的数据文件时出错", "请检查磁盘和网络"},
                      LockCase{ENOLCK, "不能使用数据库文件 %1 旁的锁文件 %2，", "刚才的操作没有完成"}));

// A set of its own with one table, on the engine the tests run on.
class DbFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.path() + QStringLiteral("/t.mdb");
        Connection::createDatabase(path);
        c.open(path);
        c.exec(QStringLiteral("create table t (id %1, name %2)").arg(c.columnDecl(ColumnType::Id), c.columnDecl(ColumnType::Text)));
        c.exec(QStringLiteral("insert into t (name) values ('before')"));
    }
    QString rows() { return scalarText(c, QStringLiteral("select count(*) from t")); }
    QString folder() const { return QDir::toNativeSeparators(dir.path()); }
    QString host() const
    {
        const auto& s = jxc::test::testServer();
        return QStringLiteral("%1:%2").arg(s->host).arg(s->port);
    }
    // Writes rows, batched as a document's lines are, inside one command: what a full disk or a set
    // that may not be written refuses.
    void writeACommand()
    {
        Transaction tx(c);
        Statement st(c, QStringLiteral("insert into t (name) values (?)"));
        for (int i = 0; i < 200; ++i) {
            st.bind(1, QString(2000, QChar(u'货')));
            st.runAgain();
        }
        tx.commit();
    }

    QTemporaryDir dir;
    QString path;
    Connection c;
};

TEST_F(DbFailures, AFullDiskIsSaidInChineseWithTheFolderAndTheCommandLeavesNothing)
{
    if (jxc::test::onServer()) {
        // The server's own refusal as a full disk gives it, from the trigger of the table written.
        c.exec(QStringLiteral(
            "create function jxc_full() returns trigger language plpgsql as $$ begin raise exception using "
            "errcode = '53100', message = 'could not extend file \"base/16384/16385\": No space left on device'; end $$"));
        c.exec(QStringLiteral("create trigger jxc_full before insert on t for each row execute function jxc_full()"));
    } else {
        // The file may grow no further than it is.
        c.exec(QStringLiteral("PRAGMA max_page_count=%1").arg(scalarText(c, QStringLiteral("PRAGMA page_count"))));
    }
    try {
        writeACommand();
        FAIL() << "a command wrote onto a full disk";
    } catch (const DbError& e) {
        if (jxc::test::onServer()) {
            EXPECT_EQ(e.code(), kServerDiskFull);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库服务器 %1 的磁盘空间不足").arg(host()))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("（ERROR:  could not extend file"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("No space left on device"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("）"))) << e.message().toStdString();
        } else {
            EXPECT_EQ(e.code() & 0xff, 13);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("磁盘空间不足"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(folder())) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("（database or disk is full）"))) << e.message().toStdString();
            // Not a damaged file: the global handler must not take it for one.
            EXPECT_FALSE(e.message().contains(QStringLiteral("t.mdb"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_EQ(rows(), QStringLiteral("1"));
}

// A disk with no room left, as a clerk's fills: a file whose log cannot be set up at its open (the
// engine says "disk I/O error") and a new file are said as a full disk with the folder to clear,
// and leave nothing beside the file (such an open used to leave an empty log and a cut
// shared-memory file, and the new file's failure said only the engine's words).
TEST(FullDisk, AnOpenAndANewFileAreSaidAsAFullDiskAndLeaveNothingBeside)
{
    JXC_SKIP_ON_SERVER("a file's own disk");
    jxc::test::SmallDisk disk;
    JXC_NEEDS_SMALL_DISK(disk);
    const QString list = disk.file(QStringLiteral("codeinfo.dll"));
    Connection::createDatabase(list);
    {
        Connection c;
        c.open(list);
        c.exec(QStringLiteral("create table jxc_xtzt (id integer)"));
    }
    const QStringList beside = jxc::test::besideFiles(list);
    disk.fill();
    const QString clear = QStringLiteral("请清理文件夹 %1 所在磁盘的空间").arg(QDir::toNativeSeparators(disk.path()));
    try {
        Connection c;
        c.open(list);
        ADD_FAILURE() << "opened on a full disk";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("磁盘空间不足，刚才的操作没有完成。"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(clear)) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("（disk I/O error）"))) << e.message().toStdString();
    }
    EXPECT_EQ(jxc::test::besideFiles(list), beside);

    const QString fresh = disk.file(QStringLiteral("jxc_100002.mdb"));
    try {
        Connection::createDatabase(fresh);
        ADD_FAILURE() << "a new file on a full disk";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("无法创建数据库文件 %1：磁盘空间不足").arg(fresh))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(clear)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(jxc::test::besideFiles(fresh), QStringList());
}

// A folder of another user that the operator may only read: a new file is refused with the
// folder and the system user to give the right to, and nothing is left.
TEST(NoPermission, ANewFileInAFolderThatMayNotBeWrittenSaysWhichPermissionIsMissing)
{
    JXC_SKIP_ON_SERVER("a file's folder");
    jxc::test::FolderOfAnother folder;
    const QString fresh = folder.file(QStringLiteral("jxc_100002.mdb"));
    if (!folder.shut()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
    try {
        Connection::createDatabase(fresh);
        ADD_FAILURE() << "a new file in a folder that may not be written";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("无法创建数据库文件 %1：本工作站的系统用户 %2 不能在文件夹 %3 中建立文件")
                                               .arg(fresh, systemUser(), QDir::toNativeSeparators(folder.path()))))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("请让管理员给系统用户 %1 开放文件夹 %2 的写权限后再试。")
                                             .arg(systemUser(), QDir::toNativeSeparators(folder.path()))))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("（unable to open database file）"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// A set whose folder may not be written, or lies on a disk that may only be read: the engine can
// make no log beside the file. Said of the folder (and whom to give the right), or of the disk,
// never as a data file that is read-only: the file itself may be written.
TEST(NoPermission, ASetInAFolderThatMayNotBeWrittenIsSaidOfTheFolder)
{
    JXC_SKIP_ON_SERVER("a file's folder");
    jxc::test::FolderOfAnother folder;
    const QString set = folder.file(QStringLiteral("jxc.mdb"));
    Connection::createDatabase(set);  // closed whole: no log beside it
    ASSERT_EQ(jxc::test::besideFiles(set), QStringList());
    if (!folder.shut()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
    ASSERT_TRUE(QFileInfo(set).isWritable());
    try {
        Connection c;
        c.open(set);
        c.exec(QStringLiteral("create table t (id integer)"));
        ADD_FAILURE() << "wrote a set in a folder that may not be written";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("本工作站的系统用户 %1 不能在文件夹 %2 中建立文件")
                                               .arg(systemUser(), QDir::toNativeSeparators(folder.path()))))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("开放文件夹 %1 的写权限").arg(QDir::toNativeSeparators(folder.path()))))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("只读"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("（attempt to write a readonly database）"))) << e.message().toStdString();
    }
}

TEST(NoPermission, ASetOnADiskThatMayOnlyBeReadIsSaidOfTheDisk)
{
    JXC_SKIP_ON_SERVER("a file's own disk");
    jxc::test::SmallDisk disk;
    JXC_NEEDS_SMALL_DISK(disk);
    const QString set = disk.file(QStringLiteral("jxc.mdb"));
    Connection::createDatabase(set);
    if (!disk.makeReadOnly()) GTEST_SKIP() << "the disk cannot be made read-only here";
    try {
        Connection c;
        c.open(set);
        c.exec(QStringLiteral("create table t (id integer)"));
        ADD_FAILURE() << "wrote a set on a disk that may only be read";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("文件夹 %1 所在的磁盘只允许读取，刚才的操作没有保存。请把帐套数据放到可以写入的磁盘上")
                                             .arg(QDir::toNativeSeparators(disk.path()))))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("数据文件是只读的"))) << e.message().toStdString();
    }
}

// Files that cannot be opened, as they are met: a folder where the set's file or its log belongs,
// a set's file that is not there, a path through a file. Each said in Chinese with what is in the
// way and where, the engine's words in brackets.
TEST(FileOpen, WhatIsInTheWayIsSaidWithWhere)
{
    JXC_SKIP_ON_SERVER("a file's own name");
    QTemporaryDir dir;
    const QString folder = QDir::toNativeSeparators(dir.path());
    struct Row {
        const char* name;
        std::function<QString()> prepare;  // the file to open
        bool create;                       // made anew rather than opened
        std::function<QString(const QString&)> expected;  // the message's beginning
        const char* words;                                // the engine's, at its end
    };
    const Row rows[] = {
        {"a folder as the set's name",
         [&] {
             QDir(dir.path()).mkdir(QStringLiteral("jxc_100001.mdb"));
             return dir.filePath(QStringLiteral("jxc_100001.mdb"));
         },
         false,
         [](const QString& f) { return QStringLiteral("无法打开数据库文件 %1：%1 是一个文件夹，不是文件，刚才的操作没有完成。").arg(f); },
         "unable to open database file"},
        {"a folder as its log's name",
         [&] {
             const QString f = dir.filePath(QStringLiteral("jxc_100002.mdb"));
             Connection::createDatabase(f);
             QDir(dir.path()).mkdir(QStringLiteral("jxc_100002.mdb-wal"));
             return f;
         },
         false,
         [](const QString& f) { return QStringLiteral("数据库文件 %1 无法使用：%1-wal 是一个文件夹，不是文件").arg(f); },
         "unable to open database file"},
        {"a set's file not there", [&] { return dir.filePath(QStringLiteral("jxc_100003.mdb")); }, false,
         [](const QString& f) { return QStringLiteral("找不到数据库文件 %1").arg(f); }, ""},
        {"a path through a file",
         [&] {
             QFile plain(dir.filePath(QStringLiteral("data")));
             EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
             return dir.filePath(QStringLiteral("data/jxc_100004.mdb"));
         },
         true,
         [&](const QString& f) {
             return QStringLiteral("无法创建数据库文件 %1：%2 是一个文件，不是文件夹，刚才的操作没有完成。请把这个文件移走或改名后再试。")
                 .arg(f, folder + QStringLiteral("/data"));
         },
         "unable to open database file"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString file = r.prepare();
        try {
            if (r.create) {
                Connection::createDatabase(file);
            } else {
                Connection c;
                c.open(file);
            }
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(r.expected(file))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(*r.words ? QStringLiteral("（%1）").arg(QString::fromUtf8(r.words)) : file))
                << e.message().toStdString();
            EXPECT_TRUE(saysFileCause(e.message())) << e.message().toStdString();
        }
    }
}

// A program that has used up its file handles: a set that cannot be opened, and a set already
// open whose writer's lock file cannot be, are said as too many open files, with what to close.
TEST_F(DbFailures, NoFileHandleLeftIsSaidAsTooManyOpenFiles)
{
    JXC_SKIP_ON_SERVER("a file's handles");
    QString atOpen, atWrite;
    {
        jxc::test::NoFileHandlesLeft none;
        if (!none.ready()) GTEST_SKIP() << "the file handles cannot be used up here";
        try {
            Connection other;
            other.open(path);
        } catch (const DbError& e) {
            atOpen = e.message();
        }
        try {
            Transaction tx(c);
        } catch (const DbError& e) {
            atWrite = e.message();
        }
    }
    const QString sentence = QStringLiteral("打开的文件太多，不能再打开文件夹 %1 中的数据文件，刚才的操作没有完成。请关闭不用的窗口和其他程序后再试。")
                                 .arg(folder());
    EXPECT_EQ(atOpen, QStringLiteral("无法打开数据库文件 %1：%2（unable to open database file）").arg(path, sentence));
    EXPECT_EQ(atWrite, QStringLiteral("%1（%2）").arg(sentence, QString::fromLocal8Bit(std::strerror(EMFILE))));
    // With handles again, the set works on.
    writeACommand();
    EXPECT_EQ(rows(), QStringLiteral("201"));
}

// A page of the set damaged under a connection at work (a failing disk, a copy cut short): the
// clerk reads that the set is damaged and to restore it from a backup, in the program's words,
// with the engine's only in the brackets.
TEST_F(DbFailures, APageDamagedInTheMiddleOfWorkSaysToRestoreTheSetFromABackup)
{
    JXC_SKIP_ON_SERVER("a page of the file");
    writeACommand();
    const qint64 root = scalarText(c, QStringLiteral("select rootpage from sqlite_master where name='t'")).toLongLong();
    const int pageSize = scalarText(c, QStringLiteral("PRAGMA page_size")).toInt();
    // Everything into the file itself, and nothing of the table kept in memory: the next read
    // reads the file.
    scalarText(c, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    scalarText(c, QStringLiteral("PRAGMA shrink_memory"));
    ASSERT_TRUE(jxc::test::damagePage(path, root, pageSize));
    try {
        rows();
        ADD_FAILURE() << "read a damaged page";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据库文件 %1 无法使用：帐套数据已损坏，刚才的操作没有完成。"
                                              "请在“系统维护 → 备份恢复”中用最近的备份恢复帐套数据后再使用。（database disk image is malformed）")
                                   .arg(path));
        EXPECT_TRUE(saysFileCause(e.message()));
    }
}

// A copy of a set (its backup) onto a full disk, on either engine: said as a full disk with the
// folder to clear, and nothing of the copy is left.
TEST_F(DbFailures, ACopyOntoAFullDiskSaysSoAndLeavesNothing)
{
    jxc::test::SmallDisk disk;
    JXC_NEEDS_SMALL_DISK(disk);
    disk.fill();
    QString why;
    EXPECT_FALSE(backupWithReason(c, disk.file(QStringLiteral("t.DAT")), &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("磁盘空间不足，刚才的操作没有完成。请清理文件夹 %1 所在磁盘的空间")
                                   .arg(QDir::toNativeSeparators(disk.path()))))
        << why.toStdString();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".filler")});
}

// A copy of a set into a folder of another user that the operator may only read, on either engine:
// the folder and the permission are named, and nothing of the copy is left.
TEST_F(DbFailures, ACopyIntoAFolderThatMayNotBeWrittenNamesThePermission)
{
    jxc::test::FolderOfAnother share;
    QString why;
    {
        if (!share.shut()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
        EXPECT_FALSE(backupWithReason(c, share.file(QStringLiteral("t.DAT")), &why));
    }
    EXPECT_TRUE(why.startsWith(QStringLiteral("不能在文件夹 %1 中写入文件，请检查它的写权限后再试。（")
                                   .arg(QDir::toNativeSeparators(share.path()))))
        << why.toStdString();
    EXPECT_EQ(QDir(share.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DbFailures, ASetThatMayNotBeWrittenIsSaidInChinese)
{
    // A file opened for reading only; a server session that may only read (as on a standby).
    c.exec(jxc::test::onServer() ? QStringLiteral("SET default_transaction_read_only=on")
                                 : QStringLiteral("PRAGMA query_only=1"));
    try {
        writeACommand();
        FAIL() << "a command wrote into a set that may only be read";
    } catch (const DbError& e) {
        if (jxc::test::onServer()) {
            EXPECT_EQ(e.code(), kServerReadOnly);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库服务器 %1 只允许读取数据").arg(host()))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("read-only transaction）"))) << e.message().toStdString();
        } else {
            EXPECT_EQ(e.code() & 0xff, 8);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据文件是只读的"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(folder())) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("（attempt to write a readonly database）"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(rows(), QStringLiteral("1"));
}

TEST_F(DbFailures, AnyOtherRefusedStatementIsSaidInChineseToo)
{
    try {
        c.exec(QStringLiteral("insert into t (id, name) values (1, 'twice')"));
        FAIL() << "a key was taken twice";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库操作出错，刚才的操作没有完成。（"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(jxc::test::onServer() ? QStringLiteral("duplicate key") : QStringLiteral("UNIQUE constraint failed")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("）"))) << e.message().toStdString();
    }
}

// A role the server lets have no session at all is refused as a full server is.
TEST(ServerConnection, AServerWithNoRoomForAnotherSessionIsSaidInChinese)
{
    if (!jxc::test::onServer()) GTEST_SKIP() << "the server's sessions";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/roles.mdb");
    Connection::createDatabase(path);
    Connection admin;
    admin.open(path);
    const QString role = QStringLiteral("jxc_full_%1").arg(QCoreApplication::applicationPid());
    admin.exec(QStringLiteral("create role %1 login connection limit 0").arg(role));
    ServerConfig s = *jxc::test::testServer();
    s.user = role;
    s.password.clear();
    try {
        pingServer(s);
        ADD_FAILURE() << "a session beyond the server's limit";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), kServerTooManyConnections) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库服务器 %1:%2 的连接数已满").arg(s.host).arg(s.port)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("（")) && e.message().contains(QStringLiteral("too many connections for role")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("53300"))) << e.message().toStdString();
    }
    admin.exec(QStringLiteral("drop role %1").arg(role));
}

// A server whose machine takes the connection and never answers (its processes stopped): the
// wait is bounded, shows itself, and ends in the sentence of an unreachable server. A listening
// socket that is never accepted from does just that: the system completes the connection.
TEST(ServerConnection, AServerThatTakesTheConnectionAndNeverAnswersIsGivenUpWithinTheBound)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof at;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), len), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len), 0);
    const int port = ntohs(at.sin_port);
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closing{fd};

    jxc::ui::ScriptedDialogs dialogs;
    setServerWaits({std::chrono::seconds(40), std::chrono::milliseconds(1500)});
    QElapsedTimer waited;
    waited.start();
    try {
        Connection c;
        c.open(QStringLiteral("postgresql://jxc@127.0.0.1:%1/silent").arg(port));
        ADD_FAILURE() << "connected to a server that never answered";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), kServerUnreachable) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("无法连接数据库服务器 127.0.0.1:%1").arg(port)))
            << e.message().toStdString();
    }
    setServerWaits({});
    EXPECT_GE(waited.elapsed(), 1400);
    EXPECT_LT(waited.elapsed(), 4000);
    ASSERT_EQ(dialogs.steps.size(), 1u);
    EXPECT_EQ(dialogs.steps[0].text, serverConnectWaitText(QStringLiteral("127.0.0.1:%1").arg(port)));
    ASSERT_FALSE(dialogs.steps[0].reports.empty());
    EXPECT_GE(dialogs.steps[0].reports.back(), 1);
    EXPECT_GE(dialogs.steps[0].ended, 1);
}

}  // namespace
