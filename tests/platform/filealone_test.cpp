// A file writes its commits into a log beside it first. The file alone, copied elsewhere without
// that log (to a stick, by a tool that takes one file), holds only what was copied back into it.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "support/fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace jxc::db;
using jxc::test::openCopyAlone;
using jxc::test::rowsText;

namespace {

class DbFileAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.path() + QStringLiteral("/t.mdb");
        Connection::createDatabase(path);
        c.open(path);
        c.exec(QStringLiteral("create table t (id %1, name %2)")
                   .arg(c.columnDecl(ColumnType::Id), c.columnDecl(ColumnType::Text)));
    }
    static void write(Connection& w, const QString& name)
    {
        Transaction tx(w);
        w.exec(QStringLiteral("insert into t (name) values (?)"), {name});
        tx.commit();
    }
    // The names the file alone holds; "-" when it does not even hold the table.
    QString namesInCopy()
    {
        QTemporaryDir to;
        auto copy = openCopyAlone(path, to.path());
        if (!copy->tableExists(QStringLiteral("t"))) return QStringLiteral("-");
        return rowsText(*copy, QStringLiteral("select name from t order by id"));
    }

    QTemporaryDir dir;
    QString path;
    Connection c;
};

// The copy back runs outside transactions only, and a reader of an earlier state of the file
// (another workstation in the middle of a list) keeps the later commits in the log until it is
// done; the copy never waits for it.
TEST_F(DbFileAlone, ACheckpointCopiesEveryCommitNoReaderStillNeeds)
{
    JXC_SKIP_ON_SERVER("the log beside it");
    write(c, QStringLiteral("甲"));
    EXPECT_EQ(namesInCopy(), QStringLiteral("-"));  // all of it still in the log
    {
        Transaction tx(c);
        EXPECT_FALSE(c.checkpoint());
    }
    EXPECT_TRUE(c.checkpoint());
    EXPECT_EQ(namesInCopy(), QStringLiteral("甲"));

    Connection reader;
    reader.open(path);
    Statement reading(reader, QStringLiteral("select name from t"));
    ASSERT_TRUE(reading.next());
    write(c, QStringLiteral("乙"));
    EXPECT_FALSE(c.checkpoint());
    EXPECT_EQ(namesInCopy(), QStringLiteral("甲"));
    reading.reset();
    EXPECT_TRUE(c.checkpoint());
    EXPECT_EQ(namesInCopy(), QStringLiteral("甲,乙"));
}

// Only the last connection of a file to close has it copied back by the engine itself: a
// workstation that closes while another keeps the set open copies its work back all the same.
TEST_F(DbFileAlone, ClosingCopiesBackWhileAnotherConnectionKeepsTheFileOpen)
{
    JXC_SKIP_ON_SERVER("the log beside it");
    Connection other;
    other.open(path);
    write(c, QStringLiteral("甲"));
    write(other, QStringLiteral("乙"));
    c.close();
    EXPECT_EQ(namesInCopy(), QStringLiteral("甲,乙"));
}

// What the idle copy back is armed by: the end of a command's transaction, once its work is in;
// not a savepoint, not a rollback.
TEST_F(DbFileAlone, TheAfterCommitHookRunsOnceACommandsWorkIsIn)
{
    QStringList seen;
    c.setAfterCommit([&] { seen << scalarText(c, QStringLiteral("select count(*) from t")); });
    {
        Transaction outer(c);
        write(c, QStringLiteral("甲"));  // a savepoint inside
        EXPECT_TRUE(seen.isEmpty());
        outer.commit();
    }
    {
        Transaction dropped(c);
        c.exec(QStringLiteral("insert into t (name) values ('乙')"));
    }
    write(c, QStringLiteral("丙"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// What refuses the writes of a session whose operator is gone: it runs once before a command's
// writes, at the start of its transaction (not at a savepoint inside it) or before a single
// statement run outside one, never before a read; what it throws leaves nothing written and no
// transaction open.
TEST_F(DbFileAlone, TheWriteGuardRunsBeforeACommandsWrites)
{
    int calls = 0;
    bool refuse = false;
    c.setWriteGuard([&] {
        ++calls;
        scalarText(c, QStringLiteral("select count(*) from t"));  // its own read is not guarded again
        if (refuse) throw DbError(QStringLiteral("不能写"));
    });
    scalarText(c, QStringLiteral("select count(*) from t"));
    EXPECT_EQ(calls, 0);
    {
        Transaction outer(c);
        write(c, QStringLiteral("甲"));  // a savepoint inside
        outer.commit();
    }
    EXPECT_EQ(calls, 1);
    c.exec(QStringLiteral("insert into t (name) values ('乙')"));
    EXPECT_EQ(calls, 2);

    refuse = true;
    EXPECT_THROW(write(c, QStringLiteral("丙")), DbError);
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_THROW(c.exec(QStringLiteral("insert into t (name) values ('丁')")), DbError);
    c.setWriteGuard({});
    EXPECT_EQ(rowsText(c, QStringLiteral("select name from t order by id")), QStringLiteral("甲,乙"));
    write(c, QStringLiteral("戊"));  // the connection works on
    EXPECT_EQ(rowsText(c, QStringLiteral("select name from t order by id")), QStringLiteral("甲,乙,戊"));
}

}  // namespace
