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
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace jxc::db;

namespace {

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
    const QString folder = QStringLiteral("/srv/账套/data");
    const QString host = QStringLiteral("10.0.0.5:5432");
    const QString text = k.server ? serverFailureText(QByteArray(k.state), detail, host)
                                  : fileFailureText(k.sqliteCode, detail, folder, k.systemError);
    const QString place = k.server ? host : folder;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(k.lead).replace(QStringLiteral("%1"), place))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(k.advice).replace(QStringLiteral("%1"), place))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("（%1）").arg(detail))) << text.toStdString();
    if (k.server) {
        EXPECT_EQ(serverFailureCode(QByteArray(k.state)), k.serverCode);
    }
}

// "%1" is the folder of the file, or the server.
const FailureCase kFailures[] = {
    {false, 13, "", "database or disk is full", "磁盘空间不足，刚才的操作没有完成。", "请清理文件夹 %1 所在磁盘的空间", 0},
    {false, 778, "", "disk I/O error", "读写文件夹 %1 中的数据文件时出错", "请检查磁盘和网络", 0},  // a failed write
    {false, 522, "", "disk I/O error", "读写文件夹 %1 中的数据文件时出错", "请检查磁盘和网络", 0},  // a short read
    {false, 8, "", "attempt to write a readonly database", "数据文件是只读的，刚才的操作没有保存。", "文件夹 %1 及其中数据文件的写权限", 0},
    {false, 1032, "", "attempt to write a readonly database", "数据文件是只读的", "写权限", 0},  // the file moved away
    {false, 2067, "", "UNIQUE constraint failed: t.id", "数据库操作出错，刚才的操作没有完成。", "没有完成", 0},
    // The engine's I/O errors and files it could not open, by the system's error beside them: no
    // room for the shared-memory file at an open, a write past the user's quota, no permission to
    // make a file in the folder, a medium that may only be read, a failing disk.
    {false, 4874, "", "disk I/O error", "磁盘空间不足，刚才的操作没有完成。", "请清理文件夹 %1 所在磁盘的空间", 0, ENOSPC},
    {false, 778, "", "disk I/O error", "磁盘空间不足，刚才的操作没有完成。", "请清理文件夹 %1 所在磁盘的空间", 0, EDQUOT},
    {false, 14, "", "unable to open database file", "本工作站的用户没有写入文件夹 %1 中数据文件的权限，刚才的操作没有完成。",
     "开放文件夹 %1 及其中数据文件的写权限", 0, EACCES},
    {false, 14, "", "unable to open database file", "数据文件是只读的，刚才的操作没有保存。", "文件夹 %1 及其中数据文件的写权限", 0, EROFS},
    {false, 778, "", "disk I/O error", "读写文件夹 %1 中的数据文件时出错", "请检查磁盘和网络", 0, EIO},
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
// permission to ask for, and nothing is left.
TEST(NoPermission, ANewFileInAFolderThatMayNotBeWrittenSaysWhichPermissionIsMissing)
{
    JXC_SKIP_ON_SERVER("a file's folder");
    if (geteuid() != 0) GTEST_SKIP() << "needs a folder of another user";
    QTemporaryDir dir;
    ASSERT_EQ(chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString fresh = dir.path() + QStringLiteral("/jxc_100002.mdb");
    jxc::test::WithoutOverride asAClerk;
    if (!asAClerk.binding()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
    try {
        Connection::createDatabase(fresh);
        ADD_FAILURE() << "a new file in a folder that may not be written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("无法创建数据库文件 %1：%2")
                                   .arg(fresh, fileFailureText(14, QStringLiteral("unable to open database file"),
                                                               QDir::toNativeSeparators(dir.path()), EACCES)))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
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
    if (geteuid() != 0) GTEST_SKIP() << "needs a folder of another user";
    QTemporaryDir share;
    ASSERT_EQ(chown(QFile::encodeName(share.path()).constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(QFile::encodeName(share.path()).constData(), 0755), 0);
    QString why;
    {
        jxc::test::WithoutOverride asAClerk;
        if (!asAClerk.binding()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
        EXPECT_FALSE(backupWithReason(c, share.path() + QStringLiteral("/t.DAT"), &why));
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

}  // namespace
