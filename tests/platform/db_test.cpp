#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/likepattern.h"
#include "platform/db/pgengine.h"
#include "platform/db/query.h"
#include "platform/db/rowinsert.h"
#include "platform/db/rowupdate.h"
#include "platform/db/statement.h"
#include "support/fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace jxc::db;

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.path() + QStringLiteral("/t.mdb");
        Connection::createDatabase(path);
        c.open(path);
        const QString id = c.columnDecl(ColumnType::Id), text = c.columnDecl(ColumnType::Text),
                      real = c.columnDecl(ColumnType::Real), integer = c.columnDecl(ColumnType::Integer);
        c.exec(QStringLiteral("create table t (id %1, name %2, qty %3, flag %4, note %2 DEFAULT '');"
                              "create table u (id %1, t_id %4, label %2);")
                   .arg(id, text, real, integer));
        registerBooleanColumns({QStringLiteral("t.flag")});
        c.exec(QStringLiteral("insert into t (name, qty, flag) values (?,?,?)"), {QStringLiteral("甲"), 25.0, -1});
        c.exec(QStringLiteral("insert into t (name, qty, flag) values (?,?,?)"), {QStringLiteral("乙"), 0.1, 0});
        c.exec(QStringLiteral("insert into t (name, qty, flag) values (?,?,?)"), {QVariant(), QVariant(), QVariant()});
    }
    QTemporaryDir dir;
    QString path;
    Connection c;
};

}  // namespace

TEST(Connection, RefusesAMissingFileAndNamesIt)
{
    if (jxc::test::onServer()) GTEST_SKIP() << "a file of its own";
    Connection c;
    try {
        c.open(QStringLiteral("/nonexistent/data/jxc.mdb"));
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("jxc.mdb")));
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/nonexistent/data/jxc.mdb")));
}

TEST(Connection, RefusesAFileThatIsNoDatabase)
{
    if (jxc::test::onServer()) GTEST_SKIP() << "a file of its own";
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/jxc.mdb");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c;
    try {
        c.open(p);
        FAIL() << "opened garbage";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().toLower().contains(QStringLiteral("jxc.mdb"))) << e.message().toStdString();
    }
}

TEST_F(DbTest, StatementErrorsDoNotNameTheFile)
{
    // Only file errors name the file: the global handler ends the program on them alone.
    try {
        c.exec(QStringLiteral("select nosuchcolumn from t"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("t.mdb")));
        EXPECT_EQ(e.fileName(), c.fileName());
    }
}

TEST_F(DbTest, FieldsReadAsTheOriginalDid)
{
    Query q(&c, QStringLiteral("q"));
    q.open(QStringLiteral("select id, name, qty, flag, note from t order by id"));
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.field(QStringLiteral("qty")).asString(), QStringLiteral("25"));
    EXPECT_EQ(q.field(QStringLiteral("flag")).asString(), QStringLiteral("True"));
    EXPECT_TRUE(q.field(QStringLiteral("flag")).asBool());
    EXPECT_EQ(q.field(QStringLiteral("NAME")).asString(), QStringLiteral("甲"));  // names without case
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("flag")).asString(), QStringLiteral("False"));
    EXPECT_EQ(q.field(QStringLiteral("qty")).asString(), QStringLiteral("0.1"));
    q.next();
    EXPECT_TRUE(q.field(QStringLiteral("name")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("name")).asString(), QString());
    EXPECT_EQ(q.field(QStringLiteral("qty")).asFloat(), 0.0);
    EXPECT_EQ(q.field(QStringLiteral("qty")).asInteger(), 0);
    EXPECT_FALSE(q.eof());
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.field(QStringLiteral("nothere")), DbError);
}

TEST_F(DbTest, StaticResultIsNotDisturbedByWritesWhileWalking)
{
    Query q(&c, QStringLiteral("q"));
    q.open(QStringLiteral("select id from t order by id"));
    int visited = 0;
    while (!q.eof()) {
        c.exec(QStringLiteral("delete from t where id=?"), {q.field(QStringLiteral("id")).asInteger()});
        c.exec(QStringLiteral("insert into t (name) values ('new')"));
        ++visited;
        q.next();
    }
    EXPECT_EQ(visited, 3);
}

TEST_F(DbTest, BoundValuesAreNeverSqlText)
{
    const QString hostile = QStringLiteral("x'); drop table t; --");
    c.exec(QStringLiteral("insert into t (name) values (?)"), {hostile});
    EXPECT_EQ(scalarText(c, QStringLiteral("select name from t where name=?"), {hostile}), hostile);
    EXPECT_TRUE(c.tableExists(QStringLiteral("t")));
    EXPECT_THROW(c.exec(QStringLiteral("select ?"), {}), DbError);  // a missing value is an error
}

// A NUL in a text would end it on the server, silently cutting what follows: both engines store
// the text without its NULs, so nothing after one is lost.
TEST_F(DbTest, ANulInATextIsLeftOutNotTheRestOfTheText)
{
    const QString withNul = QStringLiteral("螺") + QChar(0) + QStringLiteral("丝 M3");
    c.exec(QStringLiteral("insert into t (name) values (?)"), {withNul});
    Statement(c, QStringLiteral("update t set note=? where name=?"))
        .bind(1, QByteArray("a\0b", 3))
        .bind(2, QStringLiteral("螺丝 M3"))
        .run();
    EXPECT_EQ(scalarText(c, QStringLiteral("select name||'|'||note from t where name=?"), {withNul}),
              QStringLiteral("螺丝 M3|ab"));
}

TEST_F(DbTest, ScalarTextReadsTheFirstRowOnly)
{
    bool found = true;
    EXPECT_EQ(scalarText(c, QStringLiteral("select name from t where 1>2"), {}, &found), QString());
    EXPECT_FALSE(found);
    EXPECT_EQ(scalarText(c, QStringLiteral("select name from t order by id desc")), QString());  // NULL first
    EXPECT_EQ(scalarText(c, QStringLiteral("select name from t where name is not null order by id desc")),
              QStringLiteral("乙"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select flag from t order by id")), QStringLiteral("True"));
}

TEST_F(DbTest, EditAppendRemoveWriteBackByIdAlsoFromAJoin)
{
    c.exec(QStringLiteral("insert into u (t_id, label) values (1, 'L1')"));
    Query q(&c, QStringLiteral("q"));
    q.open(QStringLiteral("select a.*, b.label from t a, u b where a.id=b.t_id"));
    ASSERT_EQ(q.recordCount(), 1);
    q.edit();
    q.field(QStringLiteral("qty")).setValue(7.5);
    q.field(QStringLiteral("label")).setValue(QStringLiteral("changed in memory only"));
    q.post();
    EXPECT_EQ(scalarText(c, QStringLiteral("select qty from t where id=1")), QStringLiteral("7.5"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select label from u")), QStringLiteral("L1"));

    Query log(&c, QStringLiteral("log"));
    log.open(QStringLiteral("select * from t where 1>2"));
    log.append();
    log.field(QStringLiteral("name")).setValue(QStringLiteral("丙"));
    log.field(QStringLiteral("flag")).setValue(true);
    log.post();
    EXPECT_EQ(log.field(QStringLiteral("id")).asInteger(), 4);
    EXPECT_EQ(log.field(QStringLiteral("note")).asString(), QString());  // default read back
    EXPECT_EQ(scalarText(c, QStringLiteral("select flag from t where id=4")), QStringLiteral("True"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select flag+0 from t where id=4")), QStringLiteral("-1"));

    log.remove();
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t")), QStringLiteral("3"));
    // Ids are never reused after a delete.
    c.exec(QStringLiteral("insert into t (name) values ('丁')"));
    EXPECT_EQ(c.lastInsertId(), 5);
}

TEST_F(DbTest, NestedTransactionsRollBackWholeOnAnException)
{
    auto count = [&] { return scalarText(c, QStringLiteral("select count(*) from t")); };
    try {
        Transaction outer(c);
        c.exec(QStringLiteral("delete from t where id=1"));
        {
            Transaction inner(c);
            c.exec(QStringLiteral("delete from t where id=2"));
            inner.commit();
        }
        throw std::runtime_error("fails half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count(), QStringLiteral("3"));
    EXPECT_EQ(c.transactionDepth(), 0);

    {
        Transaction outer(c);
        c.exec(QStringLiteral("delete from t where id=1"));
        try {
            Transaction inner(c);
            c.exec(QStringLiteral("delete from t where id=2"));
            c.exec(QStringLiteral("insert into nosuchtable values (1)"));
            inner.commit();
        } catch (const DbError&) {
        }
        outer.commit();  // the inner scope's work alone is undone
    }
    EXPECT_EQ(count(), QStringLiteral("2"));
}

TEST_F(DbTest, StatementHookCanFailTheNthStatement)
{
    Connection::setStatementHook([](int n, const QString&) {
        if (n == 2) throw DbError(QStringLiteral("injected"));
    });
    try {
        Transaction tr(c);
        c.exec(QStringLiteral("delete from t where id=1"));
        c.exec(QStringLiteral("delete from t where id=2"));
        tr.commit();
    } catch (const DbError&) {
    }
    Connection::setStatementHook({});
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t")), QStringLiteral("3"));
}

TEST_F(DbTest, FilterLocateAndNavigation)
{
    Query q(&c, QStringLiteral("q"));
    q.open(QStringLiteral("select * from t order by id"));
    q.setFilter([](const Query& qq, int raw) { return !qq.rawValue(raw, qq.fieldIndex(QStringLiteral("name"))).isNull(); });
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_TRUE(q.locate(QStringLiteral("name"), QStringLiteral("乙")));
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_FALSE(q.locate(QStringLiteral("name"), QStringLiteral("丙")));
    q.setFilter({});
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(q.locate(QStringLiteral("qty"), 25));
    q.last();
    q.next();
    EXPECT_TRUE(q.eof());
}

// A list read on demand holds the key statement's columns of every row at once and reads the rest a
// block of 64 rows at a time, the first time a row of the block is read; what it shows is what the
// same list read whole shows.
TEST_F(DbTest, AListOnDemandReadsTheRestOfARowWithItsBlockAndShowsWhatTheWholeListShows)
{
    {
        Transaction tx(c);
        for (int i = 0; i < 200; ++i) {
            c.exec(QStringLiteral("insert into t (name, qty, flag, note) values (?,?,?,?)"),
                   {QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0')), i * 0.5, i % 2 ? -1 : 0, QStringLiteral("备注%1").arg(i)});
        }
        tx.commit();
    }
    // Descending names: the list's order is not the order of the ids a block asks for.
    const QString where = QStringLiteral(" from t where name like ? order by name desc");
    const Params params{QStringLiteral("n%")};
    const Query::OnDemand spec{QStringLiteral("select id,name") + where, params,
                               QStringLiteral("select id,name,qty,flag,note from t where id in (%1)")};
    Query whole(&c, QStringLiteral("whole"));
    whole.open(QStringLiteral("select id,name,qty,flag,note") + where, params);
    Query q(&c, QStringLiteral("q"));
    q.openOnDemand(spec);
    ASSERT_TRUE(q.isOnDemand());
    EXPECT_EQ(q.recordCount(), 200);
    EXPECT_EQ(q.fieldNames(), whole.fieldNames());
    EXPECT_EQ(q.blocksRead(), 0);

    // Filters and locate on the key columns read no block.
    q.setFilter([](const Query& qq, int raw) { return qq.rawValue(raw, 1).toString().endsWith(QLatin1Char('7')); });
    EXPECT_EQ(q.recordCount(), 20);
    q.setFilter({});
    ASSERT_TRUE(q.locate(QStringLiteral("name"), QStringLiteral("N100"), true));
    EXPECT_EQ(q.recNo(), 99);  // n199 … n100
    EXPECT_EQ(q.blocksRead(), 0);
    // Row 99 lies in the second block: reading its quantity reads that block only.
    EXPECT_EQ(q.field(QStringLiteral("qty")).asString(), u"50");
    EXPECT_EQ(q.field(QStringLiteral("flag")).asString(), u"False");
    EXPECT_EQ(q.blocksRead(), 1);

    for (int r = 0; r < whole.recordCount(); ++r) {
        for (int col = 0; col < whole.fieldCount(); ++col) {
            ASSERT_EQ(q.text(r, col), whole.text(r, col)) << "row " << r << " column " << col;
        }
    }
    EXPECT_EQ(q.blocksRead(), 4);  // 64 + 64 + 64 + 8

    // Read-only: nothing is written back from a list of which most rows were never read.
    EXPECT_THROW(q.edit(), DbError);
    EXPECT_THROW(q.append(), DbError);
    EXPECT_THROW(q.remove(), DbError);
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t")), u"203");

    // A row deleted after the keys were read keeps its key columns and nothing else; a refresh
    // reads the keys again and stays on the current row.
    q.openOnDemand(spec);
    c.exec(QStringLiteral("delete from t where name=?"), {QStringLiteral("n150")});
    c.exec(QStringLiteral("update t set qty=? where name=?"), {99.0, QStringLiteral("n151")});
    ASSERT_TRUE(q.locate(QStringLiteral("name"), QStringLiteral("n150")));
    EXPECT_TRUE(q.field(QStringLiteral("qty")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("note")).asString(), u"");
    q.prior();
    EXPECT_EQ(q.field(QStringLiteral("qty")).asString(), u"99");  // read when its block was first read
    q.refresh();
    EXPECT_TRUE(q.isOnDemand());
    EXPECT_EQ(q.recordCount(), 199);
    EXPECT_EQ(q.field(QStringLiteral("name")).asString(), u"n151");
    EXPECT_EQ(q.field(QStringLiteral("note")).asString(), u"备注151");

    // Setting other SQL reads the whole result again.
    q.open(QStringLiteral("select id,name from t where name=?"), {QStringLiteral("n001")});
    EXPECT_FALSE(q.isOnDemand());
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(DbTest, IsNumericFollowsTheNumberingRule)
{
    auto isnum = [&](const QString& v) { return scalarText(c, QStringLiteral("select isnumeric(?)"), {v}); };
    EXPECT_EQ(isnum(QStringLiteral("10000001")), QStringLiteral("1"));
    EXPECT_EQ(isnum(QStringLiteral(" -1.5")), QStringLiteral("1"));
    EXPECT_EQ(isnum(QStringLiteral("1e5")), QStringLiteral("1"));
    EXPECT_EQ(isnum(QStringLiteral("12a")), QStringLiteral("0"));
    EXPECT_EQ(isnum(QStringLiteral("")), QStringLiteral("0"));
    EXPECT_EQ(isnum(QStringLiteral("1.2.3")), QStringLiteral("0"));
}

TEST_F(DbTest, AReopenedQuerySeesAColumnAddedMeanwhile)
{
    Query q(&c, QStringLiteral("q"));
    q.open(QStringLiteral("select * from t where 1>2"));
    const int before = q.fieldCount();
    c.exec(QStringLiteral("alter table t add column extra TEXT"));
    q.open(QStringLiteral("select * from t where 1>2"));
    EXPECT_EQ(q.fieldCount(), before + 1);
    EXPECT_TRUE(q.hasField(QStringLiteral("extra")));
}

TEST_F(DbTest, TextComparesWithoutCaseAlsoInLikeAndNumbersReadAlike)
{
    c.exec(QStringLiteral("insert into t (name, qty, flag) values (?,?,?)"), {QStringLiteral("Screw M3"), 0.1 + 0.2, 0});
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t where name=?"), {QStringLiteral("SCREW m3")}),
              QStringLiteral("1"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t where name like ?"), {QStringLiteral("%screw%")}),
              QStringLiteral("1"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select qty from t where name like 'screw%'")), QStringLiteral("0.3"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select sum(qty) from t")), QStringLiteral("25.4"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*)*2 from t")), QStringLiteral("8"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select round(?*3,8)"), {1.0 / 3.0}), QStringLiteral("1"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select round(qty,8) from t where id=1")), QStringLiteral("25"));
}

// A typed key matches itself on both engines: _ and % are no wildcards, a backslash is a sign,
// and letters still match in any case.
TEST_F(DbTest, ATypedKeyInALikeMatchesOnlyItself)
{
    for (const char* name : {"A_1", "AB1", "50%", "500", "a\\b", "ab", "x_Y%z"})
        c.exec(QStringLiteral("insert into t (name) values (?)"), {QString::fromLatin1(name)});
    struct Case {
        const char* typed;
        const char* contains;  // the names a contains search finds, in id order
        const char* prefix;    // the names a prefix search finds
    };
    const Case cases[] = {
        {"A_1", "A_1", "A_1"},    {"_", "A_1,x_Y%z", ""},  {"%", "50%,x_Y%z", ""}, {"0%", "50%", ""},
        {"a\\", "a\\b", "a\\b"}, {"\\b", "a\\b", ""},      {"X_y%", "x_Y%z", "x_Y%z"}, {"b1", "AB1", ""},
    };
    for (const Case& k : cases) {
        const QString typed = QString::fromLatin1(k.typed);
        for (const auto& [pattern, expected] : {std::pair{likeContains(typed), k.contains},
                                                std::pair{likePrefix(typed), k.prefix}}) {
            Query q(&c, {});
            q.open(QStringLiteral("select name from t where name like ? escape '\\' order by id"), {pattern});
            QStringList found;
            for (q.first(); !q.eof(); q.next()) found << q.field(QStringLiteral("name")).asString();
            EXPECT_EQ(found.join(u','), QString::fromLatin1(expected)) << k.typed << " as " << pattern.toStdString();
        }
    }
}

// A server whose default reads '\' as the start of an escape reads the LIKE escape of the
// program's statements alike.
TEST_F(DbTest, TheLikeEscapeReadsAlikeWhateverTheServersDefault)
{
    if (c.engine() != EngineKind::PostgreSQL) GTEST_SKIP() << "a server setting";
    const QString database = scalarText(c, QStringLiteral("select current_database()"));
    c.exec(QStringLiteral("alter database \"%1\" set standard_conforming_strings=off").arg(database));
    c.exec(QStringLiteral("insert into t (name) values ('A_1'),('AB1')"));
    Connection other;
    other.open(path);
    EXPECT_EQ(scalarText(other, QStringLiteral("select count(*) from t where name like ? escape '\\'"), {likeContains(QStringLiteral("A_1"))}),
              QStringLiteral("1"));
}

TEST_F(DbTest, UpsertUpdatesTheRowWithTheSameKey)
{
    c.exec(QStringLiteral("create unique index ix_u_label on u (label)"));
    const QString sql = c.upsertSql(QStringLiteral("u"), {QStringLiteral("label"), QStringLiteral("t_id")},
                                    QStringLiteral("label"));
    // The one statement both engines are given.
    EXPECT_EQ(sql, QStringLiteral("insert into u (label,t_id) values (?,?) on conflict (label) do update set t_id=excluded.t_id"));
    c.exec(sql, {QStringLiteral("A"), 1});
    c.exec(sql, {QStringLiteral("B"), 2});
    c.exec(sql, {QStringLiteral("A"), 3});
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from u")), QStringLiteral("2"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select t_id from u where label='A'")), QStringLiteral("3"));
}

// The recompute's writes may be sent in a batch: what they wrote is there for the next read, and a
// failing one fails the transaction, not a later one.
TEST_F(DbTest, BatchedWritesLandBeforeTheNextReadAndFailTheirTransaction)
{
    {
        Transaction tr(c);
        Statement up(c, QStringLiteral("update t set qty=? where id=?"));
        for (qint64 id = 1; id <= 3; ++id) up.bind(1, id * 1.5).bind(2, id).runAgain();
        EXPECT_EQ(scalarText(c, QStringLiteral("select sum(qty) from t")), QStringLiteral("9"));
        tr.commit();
    }
    EXPECT_THROW(
        {
            Transaction tr(c);
            Statement bad(c, QStringLiteral("insert into nosuchtable (a) values (?)"));
            bad.bind(1, qint64(1)).runAgain();
            c.exec(QStringLiteral("update t set qty=0"));
            tr.commit();
        },
        DbError);
    EXPECT_EQ(scalarText(c, QStringLiteral("select sum(qty) from t")), QStringLiteral("9"));
    EXPECT_EQ(c.transactionDepth(), 0);
}

// Reads sent ahead come back each to its own statement, in whatever order they are read, after
// the writes queued before them; one whose statement goes away unread leaves the next ones their
// own rows; a failing one fails at the read, and its transaction with it. Outside a transaction
// a sent read simply runs at its first step.
TEST_F(DbTest, ReadsSentAheadReadTheirOwnRows)
{
    auto names = [](Statement& st) {
        QStringList out;
        while (st.next()) out << (st.isNull(0) ? QStringLiteral("-") : st.text(0));
        return out.join(QLatin1Char(','));
    };
    {
        Transaction tr(c);
        Statement up(c, QStringLiteral("update t set name=? where id=?"));
        up.bind(1, QStringLiteral("丙")).bind(2, qint64(3)).runAgain();
        Statement first(c, QStringLiteral("select name from t where id<=? order by id"));
        first.bind(1, qint64(2)).send();
        Statement second(c, QStringLiteral("select name from t where id>? order by id"));
        second.bind(1, qint64(1)).send();
        {
            Statement dropped(c, QStringLiteral("select qty from t where id=?"));
            dropped.bind(1, qint64(1)).send();
        }
        Statement third(c, QStringLiteral("select flag from t where id=?"));
        third.bind(1, qint64(1)).send();
        EXPECT_EQ(names(second), QStringLiteral("乙,丙"));
        EXPECT_EQ(names(first), QStringLiteral("甲,乙"));
        EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t")), QStringLiteral("3"));
        EXPECT_EQ(names(third), QStringLiteral("-1"));
        tr.commit();
    }
    EXPECT_THROW(
        {
            Transaction tr(c);
            Statement zero(c, QStringLiteral("update t set qty=?"));
            zero.bind(1, 0.0).runAgain();
            // Fails as it runs, on either engine: the magnitude of the smallest integer has none.
            Statement bad(c, QStringLiteral("select abs(?) from t where id=?"));
            bad.bind(1, std::numeric_limits<qint64>::min()).bind(2, qint64(1)).send();
            names(bad);
            tr.commit();
        },
        DbError);
    EXPECT_EQ(scalarText(c, QStringLiteral("select sum(qty) from t")), QStringLiteral("25.1"));
    EXPECT_EQ(c.transactionDepth(), 0);

    Statement outside(c, QStringLiteral("select name from t where id=?"));
    outside.bind(1, qint64(2)).send();
    EXPECT_EQ(names(outside), QStringLiteral("乙"));
}

// A rewrite of many rows by id: every value lands exactly as bound (a real to its last bit, texts
// with quotes and backslashes, NULLs), across the slices the server writes them in.
TEST_F(DbTest, RowUpdateWritesEveryRowAcrossSlices)
{
    const int n = RowUpdate::kSlice + 3;
    auto qty = [](int i) { return i / 3.0 + 0.1; };  // fractions no decimal text holds shorter
    auto name = [](int i) { return QStringLiteral("品\"%1\\'").arg(i); };
    Transaction tr(c);
    c.exec(QStringLiteral("delete from t"));
    {
        Statement ins(c, QStringLiteral("insert into t (id, name, qty, flag) values (?, 'x', 1, 1)"));
        for (int i = 1; i <= n; ++i) ins.bind(1, qint64(i)).runAgain();
    }
    {
        RowUpdate up(c, QStringLiteral("t"),
                     {{QStringLiteral("qty"), ColumnType::Real}, {QStringLiteral("name"), ColumnType::Text},
                      {QStringLiteral("flag"), ColumnType::Integer}});
        for (int i = 1; i <= n; ++i) {
            up.bind(1, qty(i));
            if (i % 7 == 0) up.bindNull(2);
            else up.bind(2, name(i));
            if (i % 5 == 0) up.bindNull(3);
            else up.bind(3, qint64(-i));
            up.bind(4, qint64(i)).add();
        }
        up.send();
    }
    tr.commit();
    Statement st(c, QStringLiteral("select id, qty, name, flag from t order by id"));
    int seen = 0;
    while (st.next()) {
        const int i = static_cast<int>(st.integer(0));
        ++seen;
        EXPECT_EQ(st.real(1), qty(i)) << i;
        EXPECT_EQ(st.isNull(2), i % 7 == 0) << i;
        if (i % 7 != 0) {
            EXPECT_EQ(st.text(2), name(i)) << i;
        }
        EXPECT_EQ(st.isNull(3), i % 5 == 0) << i;
        if (i % 5 != 0) {
            EXPECT_EQ(st.integer(3), -i) << i;
        }
    }
    EXPECT_EQ(seen, n);
}

// By a text key, compared as the column compares (without regard to case): a key given twice is
// written in order (the later values win, as a statement per row would), a NULL key matches no
// row, and the rows are written when the object goes out of scope, not when an exception leaves it.
TEST_F(DbTest, RowUpdateByATextKeyKeepsTheOrderOfTheRows)
{
    c.exec(QStringLiteral("insert into u (t_id, label) values (1, 'Ab'), (2, 'cd'), (3, 'EF')"));
    const std::vector<RowColumn> set{{QStringLiteral("t_id"), ColumnType::Integer}};
    const RowColumn key{QStringLiteral("label"), ColumnType::Text};
    {
        Transaction tr(c);
        {
            RowUpdate up(c, QStringLiteral("u"), set, key);
            up.bind(1, qint64(10)).bind(2, QStringLiteral("AB")).add();
            up.bind(1, qint64(20)).bind(2, QStringLiteral("cd")).add();
            up.bind(1, qint64(21)).bind(2, QStringLiteral("CD")).add();
            up.bindNull(1).bind(2, QStringLiteral("ef")).add();
            up.bind(1, qint64(99)).bindNull(2).add();
        }
        tr.commit();
    }
    EXPECT_EQ(scalarText(c, QStringLiteral("select t_id from u where label='Ab'")), QStringLiteral("10"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select t_id from u where label='cd'")), QStringLiteral("21"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from u where label='EF' and t_id is null")), QStringLiteral("1"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from u where t_id=99")), QStringLiteral("0"));
    try {
        Transaction tr(c);
        RowUpdate up(c, QStringLiteral("u"), set, key);
        up.bind(1, qint64(5)).bind(2, QStringLiteral("ab")).add();
        throw std::runtime_error("left");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(scalarText(c, QStringLiteral("select t_id from u where label='Ab'")), QStringLiteral("10"));
}

// Rows added past several slices and a ragged rest land whole, in the order added (ids follow
// it), each value as bound: texts with quotes and backslashes, NULLs, integers, fractions. They
// go in a few multi-row statements, not one per row.
TEST_F(DbTest, RowInsertWritesEveryRowInOrderInFewStatements)
{
    const QStringList cols{QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("flag")};
    auto qty = [](int i) { return i / 3.0 + 0.1; };
    auto name = [](int i) { return QStringLiteral("品\"%1\\'").arg(i); };
    int statements = 0;
    for (const int n : {1, 2 * (RowInsert::kMaxValues / 3) + 13}) {
        c.exec(QStringLiteral("delete from t"));
        Connection::setStatementHook([&statements](int, const QString&) { ++statements; });
        statements = 0;
        {
            Transaction tr(c);
            {
                RowInsert ins(c, QStringLiteral("t"), cols);
                EXPECT_EQ(ins.sliceRows(), RowInsert::kMaxValues / 3);
                for (int i = 1; i <= n; ++i)
                    ins.add({i % 7 == 0 ? QVariant() : QVariant(name(i)), qty(i), i % 5 == 0 ? QVariant() : QVariant(qint64(-i))});
            }
            tr.commit();
        }
        Connection::setStatementHook({});
        // Begin and commit around one row; or around two full slices and the rest of 13 rows as 8 + 4 + 1.
        EXPECT_EQ(statements, 2 + (n == 1 ? 1 : 2 + 3)) << n;
        Statement st(c, QStringLiteral("select id, qty, name, flag from t order by id"));
        qint64 lastId = 0;
        int i = 0;
        while (st.next()) {
            ++i;
            EXPECT_GT(st.integer(0), lastId);
            lastId = st.integer(0);
            EXPECT_EQ(st.real(1), qty(i)) << i;
            EXPECT_EQ(st.isNull(2), i % 7 == 0) << i;
            if (i % 7 != 0) {
                EXPECT_EQ(st.text(2), name(i)) << i;
            }
            EXPECT_EQ(st.isNull(3), i % 5 == 0) << i;
            if (i % 5 != 0) {
                EXPECT_EQ(st.integer(3), -i) << i;
            }
        }
        EXPECT_EQ(i, n);
    }
}

// A row of the wrong width is refused; rows added when an exception leaves the scope are not
// written; a slice that fails fails its transaction, and nothing of it stays.
TEST_F(DbTest, RowInsertWritesNothingOnAFailure)
{
    const QString before = scalarText(c, QStringLiteral("select count(*) from t"));
    {
        RowInsert ins(c, QStringLiteral("t"), {QStringLiteral("name"), QStringLiteral("qty")});
        EXPECT_THROW(ins.add({QStringLiteral("a")}), DbError);
    }
    try {
        Transaction tr(c);
        RowInsert ins(c, QStringLiteral("t"), {QStringLiteral("name")});
        ins.add({QStringLiteral("left")});
        throw std::runtime_error("left");
    } catch (const std::runtime_error&) {
    }
    EXPECT_THROW(
        {
            Transaction tr(c);
            {
                RowInsert ins(c, QStringLiteral("t"), {QStringLiteral("name"), QStringLiteral("nosuchcolumn")});
                for (int i = 0; i < 600; ++i) ins.add({QStringLiteral("x"), qint64(i)});
            }
            c.exec(QStringLiteral("insert into t (name) values ('after')"));
            tr.commit();
        },
        DbError);
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t")), before);
}

TEST_F(DbTest, TheTablesAndTheirColumnsAreProbed)
{
    EXPECT_EQ(c.tables(), (QStringList{QStringLiteral("t"), QStringLiteral("u")}));
    EXPECT_TRUE(c.tableExists(QStringLiteral("T")));
    EXPECT_TRUE(c.columnExists(QStringLiteral("t"), QStringLiteral("QTY")));
    EXPECT_FALSE(c.columnExists(QStringLiteral("t"), QStringLiteral("nothere")));
    EXPECT_FALSE(c.tableExists(QStringLiteral("nothere")));
}

TEST(ServerConnection, AServerThatDoesNotAnswerIsNamedAndNothingIsCreated)
{
    ServerConfig s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = 1;  // nothing listens there
    s.user = QStringLiteral("nobody");
    s.prefix = QStringLiteral("x_");
    try {
        pingServer(s);
        FAIL() << "reached a server on port 1";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1:1"))) << e.message().toStdString();
        EXPECT_EQ(e.code(), kServerUnreachable);
    }
}

TEST(ServerConnection, AWrongPasswordIsRefusedNamingTheServerAndTheUser)
{
    const QString user = qEnvironmentVariable("JXC_PG_PASSWORD_USER");
    if (!jxc::test::onServer() || user.isEmpty()) GTEST_SKIP() << "needs the test server's role with a password";
    ServerConfig s = *jxc::test::testServer();
    s.user = user;
    for (const QString& wrong : {QStringLiteral("x") + qEnvironmentVariable("JXC_PG_PASSWORD"), QString()}) {
        s.password = wrong;
        try {
            pingServer(s);
            FAIL() << "logged in with the password '" << wrong.toStdString() << "'";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), kServerLoginRefused) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("%1:%2").arg(s.host).arg(s.port))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(user)) << e.message().toStdString();
            // The server's code and source position are for the classification, not for the clerk.
            EXPECT_FALSE(e.message().contains(QStringLiteral("28P01")) || e.message().contains(QStringLiteral("LOCATION")))
                << e.message().toStdString();
        }
    }
    s.password = qEnvironmentVariable("JXC_PG_PASSWORD");
    EXPECT_NO_THROW(pingServer(s));
}

// A refused connection is told apart by the server's code, not its words: servers speak the
// language they were installed with, and a host's name may hold any English word.
TEST(ServerConnection, RefusalsAreClassifiedByCodeInAnyLanguage)
{
    struct Case {
        const char* message;
        bool needsPassword;
        int expected;
    };
    const Case cases[] = {
        {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: FATAL:  3D000: database \"shop_jxc\" does not exist",
         false, kServerDatabaseMissing},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  3D000: Datenbank »shop_jxc« existiert nicht\n"
         "LOCATION:  InitPostgres, postinit.c:941", false, kServerDatabaseMissing},
        {"connection to server at \"10.0.0.5\", port 5432 failed: 致命错误:  28P01: 用户 \"jxc\" Password 认证失败", false,
         kServerLoginRefused},
        {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: FATAL:  28000: role \"clerk\" does not exist", false,
         kServerLoginRefused},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  42501: permission denied for database \"shop_jxc\"",
         false, kServerLoginRefused},
        {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: fe_sendauth: no password supplied", true,
         kServerLoginRefused},
        // The old wording test took these for a wrong password and a missing database.
        {"could not translate host name \"password-db\" to address: Name or service not known", false, kServerUnreachable},
        {"could not translate host name \"database-role\" to address: does not exist", false, kServerUnreachable},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  57P03: the database system is starting up", false,
         kServerUnreachable},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  53300: sorry, too many clients already", false,
         kServerTooManyConnections},
        {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: FATAL:  53300: too many connections for role \"clerk\"",
         false, kServerTooManyConnections},
        {"", false, kServerUnreachable},
    };
    for (const Case& k : cases)
        EXPECT_EQ(detail::connectFailureCode(QString::fromUtf8(k.message), k.needsPassword), k.expected) << k.message;
}

TEST(ServerConnection, AMissingDatabaseIsNamed)
{
    if (!jxc::test::onServer()) GTEST_SKIP() << "needs the test server";
    Connection c;
    try {
        c.open(QStringLiteral("/anywhere/nosuchset.mdb"));
        FAIL() << "opened a database that does not exist";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nosuchset"))) << e.message().toStdString();
        EXPECT_EQ(e.code(), kServerDatabaseMissing);
    }
    EXPECT_FALSE(Connection::databaseExists(QStringLiteral("/anywhere/nosuchset.mdb")));
}

// A writer that cannot have the set in time is told another workstation is working on it, and
// is left with no transaction: its next command runs as usual.
TEST_F(DbTest, AWriterThatCannotHaveTheSetIsToldAndItsNextCommandRuns)
{
    Connection other;
    other.open(path);
    if (jxc::test::onServer()) setServerWaits({std::chrono::milliseconds(200), std::chrono::seconds(60)});
    else c.exec(QStringLiteral("PRAGMA busy_timeout=200"));
    struct Restore {
        ~Restore() { setServerWaits({}); }
    } restore;
    {
        Transaction holder(other);
        other.exec(QStringLiteral("delete from t where id=1"));
        try {
            Transaction tx(c);
            FAIL() << "had the set while another connection writes";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("另一台工作站正在处理本帐套的数据，请稍后再试。")))
                << e.message().toStdString();
            if (jxc::test::onServer()) {
                EXPECT_EQ(e.code(), kServerBusy);
            }
        }
        EXPECT_EQ(c.transactionDepth(), 0);
    }
    {
        Transaction tx(c);
        c.exec(QStringLiteral("delete from t where id=2"));
        tx.commit();
    }
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t")), QStringLiteral("2"));
}

// Four workstations writing on one set as fast as they can, each holding it a few milliseconds
// a command (an audit): each waits its turn behind the others, never for much longer than the
// others' commands ahead of it take, and none is refused. A writer that sleeps and tries again
// finds the set taken by one that never slept, and may lose for seconds.
TEST_F(DbTest, WritersWaitTheirTurnInOrder)
{
    const QString prefix = jxc::test::onServer() ? jxc::test::testServer()->prefix : QString();
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < 4; ++i) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(QStringLiteral(JXC_DB_WRITER), {path, QStringLiteral("2500"), QStringLiteral("3"), prefix});
        ASSERT_TRUE(writers.back()->waitForStarted());
    }
    for (auto& w : writers) {
        while (!w->canReadLine()) ASSERT_TRUE(w->waitForReadyRead(30000)) << w->readAllStandardError().toStdString();
        ASSERT_EQ(w->readLine().trimmed(), QByteArray("ready"));
    }
    for (auto& w : writers) {
        w->write("\n");
        ASSERT_TRUE(w->waitForBytesWritten(10000));
    }
    int writes = 0;
    for (auto& w : writers) {
        ASSERT_TRUE(w->waitForFinished(60000));
        const QList<QByteArray> out = w->readAllStandardOutput().trimmed().split(' ');
        ASSERT_EQ(out.size(), 6) << out.join(' ').toStdString() << w->readAllStandardError().toStdString();
        writes += out[1].toInt();
        EXPECT_EQ(out[3].toInt(), 0) << "writers refused";
        // Three others ahead at 3 ms each is 9 ms; the bound leaves room for a busy machine.
        EXPECT_LE(out[5].toInt(), 750) << "longest wait of one writer, ms";
    }
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t where qty is null")), QString::number(writes + 1));
}

namespace {

// Ends the server session of `victim` from another connection, as an administrator or a restart
// of the server would, and waits until it is gone.
void endSession(Connection& victim, const QString& path)
{
    const QString pid = scalarText(victim, QStringLiteral("select pg_backend_pid()"));
    Connection admin;
    admin.open(path);
    EXPECT_EQ(scalarText(admin, QStringLiteral("select pg_terminate_backend(cast(? as integer), 10000)"), {pid.toInt()}),
              QStringLiteral("1"));
}

}  // namespace

TEST_F(DbTest, ASessionEndedBetweenCommandsIsReplacedWithoutAWord)
{
    if (!jxc::test::onServer()) GTEST_SKIP() << "the server's sessions";
    const QString count = QStringLiteral("select count(*) from t where qty>?");
    EXPECT_EQ(scalarText(c, count, {0.0}), QStringLiteral("2"));  // prepared on the first session
    const QString pid = scalarText(c, QStringLiteral("select pg_backend_pid()"));
    endSession(c, path);
    EXPECT_EQ(scalarText(c, count, {0.0}), QStringLiteral("2"));
    EXPECT_NE(scalarText(c, QStringLiteral("select pg_backend_pid()")), pid);
    // The new session has the program's settings too.
    EXPECT_EQ(scalarText(c, QStringLiteral("select current_setting('idle_in_transaction_session_timeout')")),
              QStringLiteral("30s"));
    EXPECT_EQ(scalarText(c, QStringLiteral("select current_setting('lock_timeout')")), QStringLiteral("40s"));
}

TEST_F(DbTest, ASessionEndedInsideACommandFailsItWholeAndTheNextCommandRuns)
{
    if (!jxc::test::onServer()) GTEST_SKIP() << "the server's sessions";
    // A hold of the lost session is taken again on the new one.
    ASSERT_TRUE(c.tryHold(7));
    try {
        Transaction tx(c);
        c.exec(QStringLiteral("delete from t where id=1"));
        endSession(c, path);
        c.exec(QStringLiteral("delete from t where id=2"));
        tx.commit();
        FAIL() << "a command went on without its session";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), kServerConnectionLost);
        EXPECT_TRUE(e.message().contains(QStringLiteral("刚才的操作没有保存，已全部撤销"))) << e.message().toStdString();
    }
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_EQ(scalarText(c, QStringLiteral("select count(*) from t")), QStringLiteral("3"));
    Connection other;
    other.open(path);
    EXPECT_FALSE(other.tryHold(7));
    EXPECT_TRUE(other.tryHold(8));
}

// A hold belongs to one connection: refused to every other, also of the same program, free again
// when released or when its connection closes.
TEST_F(DbTest, AHoldBelongsToItsConnectionUntilReleasedOrClosed)
{
    Connection other;
    other.open(path);
    EXPECT_TRUE(c.tryHold(1));
    EXPECT_TRUE(c.tryHold(1));
    EXPECT_FALSE(other.tryHold(1));
    EXPECT_TRUE(other.tryHold(2));
    c.releaseHold(1);
    EXPECT_TRUE(other.tryHold(1));
    EXPECT_FALSE(c.tryHold(2));
    other.close();
    // The server lets go of a closed connection's locks as its session winds down: at once, or a
    // moment later (on a busy machine the moment can be long).
    auto soon = [&](qint64 key) {
        for (int i = 0; i < 250; ++i) {
            if (c.tryHold(key)) return true;
            QThread::msleep(20);
        }
        return false;
    };
    EXPECT_TRUE(soon(1));
    EXPECT_TRUE(soon(2));
}

// The server keeps the plan a prepared statement got in its first runs: on a table analysed while
// empty, one that reads the whole table, also once it has grown. The connection prepares its
// statements afresh after a few seconds, and the plan then finds the rows through the index.
// Whether the server still holds the stale plan at a given moment is not this program's to say:
// catalogue changes of other sessions on a busy server make it drop every plan it keeps. So the
// test looks for the statement prepared anew under a new name, and for that statement's plan.
TEST_F(DbTest, StatementsArePlannedAfreshAsTheirTablesGrow)
{
    if (!jxc::test::onServer()) GTEST_SKIP() << "the server's plans";
    c.exec(QStringLiteral("create table big (id %1, k %2, pad %2)").arg(c.columnDecl(ColumnType::Id), c.columnDecl(ColumnType::Text)));
    c.exec(QStringLiteral("create index big_k on big (k)"));
    // No background analyse to re-plan the statement for the grown table in the connection's place.
    c.exec(QStringLiteral("alter table big set (autovacuum_enabled = false)"));
    c.refreshStatistics({QStringLiteral("big")});
    const QString lookup = QStringLiteral("select id from big where k=?");
    auto run = [&] {
        for (int i = 0; i < 8; ++i) scalarText(c, lookup, {QStringLiteral("k%1").arg(i)});
    };
    auto name = [&] {
        return scalarText(c, QStringLiteral("select name from pg_prepared_statements where statement=?"),
                          {QStringLiteral("select id from big where k=$1")});
    };
    run();
    const QString before = name();
    c.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<20000) "
                          "insert into big (k, pad) select 'k' || i, 'some text to fill the page' from n"));

    QThread::msleep(3500);
    QString after, plan;
    for (int i = 0; i < 5 && plan.isEmpty(); ++i) {
        run();
        after = name();
        if (after.isEmpty()) continue;
        // The plan the server keeps for the statement, as it would run it now.
        Statement st(c, QStringLiteral("explain execute %1('k1')").arg(after), Statement::Quiet);
        QStringList lines;
        while (st.next()) lines << st.text(0);
        plan = lines.join(QLatin1Char('\n'));
    }
    EXPECT_NE(after, before);
    EXPECT_TRUE(plan.contains(QLatin1String("Index"))) << plan.toStdString();
}

// Inside one command a table may grow from a page to tens of thousands of rows (an import). A
// lookup the command runs for every row keeps finding its row through the index as the table
// grows: the server keeps no plan made on the first page for the whole command. The counts of the
// scans are the transaction's own, as the server keeps them while it runs.
TEST_F(DbTest, ALookupInsideALongCommandKeepsToItsIndexAsTheTableGrows)
{
    if (!jxc::test::onServer()) GTEST_SKIP() << "the server's plans";
    c.exec(QStringLiteral("create table grow (id %1, k %2, pad %2)").arg(c.columnDecl(ColumnType::Id), c.columnDecl(ColumnType::Text)));
    c.exec(QStringLiteral("create index grow_k on grow (k)"));
    // No background analyse to re-plan the statement for the grown table in the command's place.
    c.exec(QStringLiteral("alter table grow set (autovacuum_enabled = false)"));
    for (int i = 0; i < 21; ++i) c.exec(QStringLiteral("insert into grow (k, pad) values (?, 'x')"), {QStringLiteral("a%1").arg(i)});
    c.refreshStatistics({QStringLiteral("grow")});

    constexpr int kRows = 20000;
    auto seqScans = [&] {
        return scalarText(c, QStringLiteral("select seq_scan from pg_stat_xact_user_tables where relname='grow'")).toLongLong();
    };
    Transaction tx(c);
    qint64 before = 0;
    for (int i = 0; i < kRows; ++i) {
        if (i == kRows - 1000) before = seqScans();
        const QString key = QStringLiteral("k%1").arg(i);
        Statement lookup(c, QStringLiteral("select id from grow where k=? limit 1"));
        lookup.bind(1, key);
        ASSERT_FALSE(lookup.next());
        Statement insert(c, QStringLiteral("insert into grow (k, pad) values (?, 'some text to fill the page')"));
        insert.bind(1, key).runAgain();
    }
    const qint64 after = seqScans();
    tx.commit();
    // The plan made on the first page may read it whole for the command's first rows, never for
    // its last thousand.
    EXPECT_EQ(after - before, 0);
    EXPECT_LT(after, 2000);
}
