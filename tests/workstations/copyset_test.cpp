// Moving an account set between the engines: a populated set copied to the other engine and back
// holds the same rows, the same checksum and the same business figures; a copy never lands on a
// target that already has data; a copy that fails half-way leaves the target as it was.
//
// On the server run the set itself is on the server and the copies go file -> server -> file;
// without a server every stop is a file, which still runs every path of the copy.

#include "reliability/invariants.h"

#include "core/backup.h"
#include "core/copyset.h"
#include "core/dbo.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "support/posting/docfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

using namespace jxc;

namespace {

class CopySet : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        // 10 @ 5 and 20 @ 3 received, 110 due, 100 paid: 10 owed to S1.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{g1, 10, 5}, {g2, 20, 3}}, 100);
        ASSERT_EQ(audit(QStringLiteral("CJ24030110001")).status, cmd::Status::Done);
        // 4 of G1 sold at 9, 36 due, 20 received: K1 owes 16.
        writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{g1, 4, 9, 1, 5}}, 20);
        ASSERT_EQ(audit(QStringLiteral("XS24030210001")).status, cmd::Status::Done);
        // 5 more of G1 at 6: 11 in stock at (6*5 + 5*6) / 11.
        writeReceipt(QStringLiteral("CJ24030310001"), QStringLiteral("2024-03-03"), {{g1, 5, 6}});
        ASSERT_EQ(audit(QStringLiteral("CJ24030310001")).status, cmd::Status::Done);
        // Audited and cancelled again, and one draft left pending.
        writeSale(QStringLiteral("XS24030310001"), QStringLiteral("2024-03-03"), {{g2, 2, 4, 1, 3}});
        ASSERT_EQ(audit(QStringLiteral("XS24030310001")).status, cmd::Status::Done);
        ASSERT_EQ(cancel(QStringLiteral("XS24030310001")).status, cmd::Status::Done);
        writeReceipt(QStringLiteral("CJ24030410001"), QStringLiteral("2024-03-04"), {{g2, 1, 2.5}});
        // Texts that differ only in case, and an empty text beside a NULL.
        c().exec(QStringLiteral("insert into jxc_log (log_note) values ('Abc'),('abc'),(''),(NULL)"));
        ASSERT_DOUBLE_EQ(stock(g1), 11);
        ASSERT_DOUBLE_EQ(stock(g2), 20);
    }
    void TearDown() override
    {
        clearFailure();
        DocTest::TearDown();
    }

    // The account set the fixture built, where the program keeps it.
    SetLocation original() const
    {
        if (test::onServer()) return SetLocation{QStringLiteral("jxc"), test::testServer(), false};
        return SetLocation{dir->file(QStringLiteral("data/jxc.mdb")), std::nullopt, true};
    }
    SetLocation file(const QString& name) const { return SetLocation{dir->file(QStringLiteral("data/") + name), std::nullopt, true}; }
    // A database on the server when there is one, else a file.
    SetLocation other(const QString& name) const
    {
        if (test::onServer()) return SetLocation{name, test::testServer(), false};
        return file(name + QStringLiteral(".mdb"));
    }

    static void open(db::Connection& conn, const SetLocation& at)
    {
        if (at.file) {
            conn.openFile(at.name);
        } else {
            conn.open(at.name);  // the test server is the one set
        }
    }

    // What a user reads off the books: stock and average of each goods item, each partner's balance.
    static QString figures(db::Connection& conn)
    {
        QStringList out;
        db::Statement g(conn, QStringLiteral("select g_sn,g_kc,g_pjjj from jxc_goods order by g_sn"), db::Statement::Quiet);
        while (g.next()) out << QStringLiteral("%1 %2 @ %3").arg(g.text(0)).arg(g.real(1)).arg(g.real(2), 0, 'f', 6);
        db::Statement s(conn, QStringLiteral("select ghs_sn,ghs_lwje from jxc_ghsxx order by ghs_sn"), db::Statement::Quiet);
        while (s.next()) out << QStringLiteral("%1 %2").arg(s.text(0)).arg(s.real(1));
        db::Statement k(conn, QStringLiteral("select kh_sn,kh_lwje from jxc_khxx order by kh_sn"), db::Statement::Quiet);
        while (k.next()) out << QStringLiteral("%1 %2").arg(k.text(0)).arg(k.real(1));
        return out.join(QStringLiteral("; "));
    }

    // The checksum without the SQLite-only entry of the id counters.
    static test::Checksum withoutCounters(test::Checksum sum)
    {
        sum.erase(QStringLiteral("(last ids)"));
        return sum;
    }

    static qint64 rows(const SetLocation& at)
    {
        db::Connection conn;
        open(conn, at);
        qint64 n = 0;
        for (const QString& t : conn.tables()) {
            db::Statement st(conn, QStringLiteral("select count(*) from %1").arg(t), db::Statement::Quiet);
            if (st.next()) n += st.integer(0);
        }
        return n;
    }

    const QString g1 = QStringLiteral("G1"), g2 = QStringLiteral("G2");
};

TEST_F(CopySet, ToTheOtherEngineAndBackKeepsEveryRowAndFigure)
{
    const test::Checksum sum = test::databaseChecksum(c());
    const QString books = figures(c());
    const QByteArray whole = wholeDatabaseSum(c());
    // 60 / 11 at the price decimals.
    EXPECT_TRUE(books.contains(QStringLiteral("G1 11 @ 5.450000"))) << books.toStdString();
    EXPECT_TRUE(books.contains(QStringLiteral("S1 10"))) << books.toStdString();
    EXPECT_TRUE(books.contains(QStringLiteral("K1 16"))) << books.toStdString();

    const SetLocation stops[] = {original(), file(QStringLiteral("copy1.DAT")), other(QStringLiteral("copy2")),
                                 file(QStringLiteral("copy3.DAT"))};
    for (size_t i = 1; i < std::size(stops); ++i) {
        const CopySetReport r = copyAccountSet(stops[i - 1], stops[i]);
        ASSERT_TRUE(r.ok) << i << ": " << r.message.toStdString();
        EXPECT_GT(r.tables, 50);
        EXPECT_EQ(r.rows, rows(stops[0]));
        EXPECT_EQ(r.sourceSum, whole);
        EXPECT_EQ(r.targetSum, whole);

        db::Connection copy;
        open(copy, stops[i]);
        EXPECT_EQ(copy.engine(), stops[i].file ? db::EngineKind::SQLite : db::EngineKind::PostgreSQL);
        EXPECT_EQ(test::checksumDifferences(withoutCounters(sum), withoutCounters(test::databaseChecksum(copy))),
                  QStringList())
            << i;
        // The counters too: the columns, indexes and last id of every table.
        for (const QString& t : c().tables())
            EXPECT_TRUE(db::tableShape(copy, t) == db::tableShape(c(), t)) << i << " " << t.toStdString();
        EXPECT_EQ(figures(copy), books) << i;
        EXPECT_EQ(test::invariantFaults(copy), QStringList()) << i;
    }

    // Every copy goes on handing out ids after the last one the original handed out.
    const qint64 last = db::tableShape(c(), QStringLiteral("jxc_log")).lastId;
    ASSERT_GT(last, 0);
    for (const SetLocation& at : {stops[2], stops[3]}) {
        db::Connection copy;
        open(copy, at);
        copy.exec(QStringLiteral("insert into jxc_log (log_note) values ('next')"));
        EXPECT_EQ(copy.lastInsertId(), last + 1) << at.display().toStdString();
    }
}

TEST_F(CopySet, RefusesATargetThatAlreadyHoldsData)
{
    for (const SetLocation& target : {file(QStringLiteral("full.DAT")), other(QStringLiteral("full"))}) {
        ASSERT_TRUE(copyAccountSet(original(), target).ok) << target.display().toStdString();
        // The target changes after the first copy, so a second copy would overwrite real work.
        db::Connection t;
        open(t, target);
        t.exec(QStringLiteral("update jxc_goods set g_name='改过' where g_sn='G1'"));
        const test::Checksum before = test::databaseChecksum(t);

        const CopySetReport r = copyAccountSet(original(), target);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QStringLiteral("已有数据"))) << r.message.toStdString();
        EXPECT_EQ(r.rows, 0);
        EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(t)), QStringList());
    }
    // Nor onto itself.
    const CopySetReport self = copyAccountSet(original(), original());
    EXPECT_FALSE(self.ok);
    EXPECT_TRUE(self.message.contains(QStringLiteral("同一个"))) << self.message.toStdString();
}

TEST_F(CopySet, AFailureHalfWayLeavesTheTargetAsItWas)
{
    // The first rows of the first table, rows deep in the copy, and the very last row.
    const qint64 total = rows(original());
    for (const int n : {1, static_cast<int>(total / 2), static_cast<int>(total)}) {
        SCOPED_TRACE(n);
        // A new file, a file that exists and is empty, a database on the server (or one more file).
        const SetLocation fresh = file(QStringLiteral("fresh%1.DAT").arg(n));
        const SetLocation empty = file(QStringLiteral("empty%1.DAT").arg(n));
        {
            // A file, whatever server the test runs on.
            const auto server = db::server();
            db::setServer(std::nullopt);
            db::Connection::createDatabase(empty.name);
            db::setServer(server);
        }
        const SetLocation remote = other(QStringLiteral("remote%1").arg(n));

        for (const SetLocation& target : {fresh, empty, remote}) {
            failAt(QStringLiteral("insert into"), n);
            const CopySetReport r = copyAccountSet(original(), target);
            clearFailure();
            EXPECT_FALSE(r.ok) << target.display().toStdString();
            EXPECT_TRUE(r.message.contains(QStringLiteral("injected failure"))) << r.message.toStdString();
        }
        // A file made for the copy is gone; a target that was there holds no table.
        EXPECT_FALSE(QFileInfo::exists(fresh.name));
        for (const SetLocation& target : {empty, remote}) {
            if (target.file && !QFileInfo::exists(target.name)) continue;
            db::Connection t;
            open(t, target);
            EXPECT_EQ(t.tables(), QStringList()) << target.display().toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(empty.name));
        // And the copy then goes through.
        EXPECT_TRUE(copyAccountSet(original(), remote).ok);
    }
    EXPECT_EQ(test::invariantFaults(c()), QStringList());
}

// The backup folder a set keeps is a folder of the machine it was made on. Copied onto the server,
// where every workstation backs up to where it says, the set gets this program folder's factory
// folder, its other backup settings as they were, and the copy says so; copied into a file it keeps
// the folder, and the copy says where it points. Without a server every stop is a file.
TEST_F(CopySet, TheBackupFolderOfTheMachineItCameFromIsSaidAndResetOnTheServer)
{
    const QString old = QStringLiteral("/home/旧电脑/数据备份/");
    const QString settings = QStringLiteral("select back_auto,back_sj,back_days,back_path,back_exit from jxc_backup");
    c().exec(QStringLiteral("delete from jxc_backup"));
    c().exec(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (-1,6,30,?,-1)"), {old});

    const SetLocation moved = file(QStringLiteral("moved.DAT"));
    const CopySetReport toFile = copyAccountSet(original(), moved);
    ASSERT_TRUE(toFile.ok) << toFile.message.toStdString();
    EXPECT_TRUE(toFile.backupNote.startsWith(QStringLiteral("帐套的备份路径仍是 %1").arg(QDir::toNativeSeparators(old))))
        << toFile.backupNote.toStdString();
    {
        db::Connection m;
        open(m, moved);
        EXPECT_EQ(test::rowsText(m, settings), QStringLiteral("True:6:30:%1:True").arg(old));
    }

    const SetLocation there = other(QStringLiteral("moved"));
    const CopySetReport onto = copyAccountSet(moved, there);
    ASSERT_TRUE(onto.ok) << onto.message.toStdString();
    db::Connection t;
    open(t, there);
    const QString now = there.file ? old : defaultBackupFolder();
    EXPECT_EQ(test::rowsText(t, settings), QStringLiteral("True:6:30:%1:True").arg(now));
    if (there.file) {
        EXPECT_TRUE(onto.backupNote.contains(QStringLiteral("仍是"))) << onto.backupNote.toStdString();
    } else {
        EXPECT_EQ(onto.backupNote, QStringLiteral("帐套的备份路径原来是 %1（复制前那台电脑上的文件夹），已改为本工作站程序目录中的 %2；"
                                                  "要放到别处，请登录后在“系统维护 → 备份恢复”中修改。")
                                       .arg(QDir::toNativeSeparators(old), QDir::toNativeSeparators(now)));
        // The copy stands when the folder cannot be changed, and says where the backups still go.
        failAt(QStringLiteral("update jxc_backup"), 1);
        const CopySetReport kept = copyAccountSet(moved, other(QStringLiteral("kept")));
        clearFailure();
        ASSERT_TRUE(kept.ok) << kept.message.toStdString();
        EXPECT_TRUE(kept.backupNote.contains(QStringLiteral("帐套的备份路径仍是 %1").arg(QDir::toNativeSeparators(old))) &&
                    kept.backupNote.contains(QStringLiteral("injected failure")))
            << kept.backupNote.toStdString();
        db::Connection k;
        open(k, other(QStringLiteral("kept")));
        EXPECT_EQ(test::rowsText(k, settings), QStringLiteral("True:6:30:%1:True").arg(old));
    }

    // A set that keeps no folder (backups switched off) is copied as it is, and nothing is said.
    c().exec(QStringLiteral("update jxc_backup set back_path=''"));
    const CopySetReport none = copyAccountSet(original(), other(QStringLiteral("nofolder")));
    ASSERT_TRUE(none.ok) << none.message.toStdString();
    EXPECT_EQ(none.backupNote, QString());
}

// The command-line tool, as a user runs it from the program folder.
TEST_F(CopySet, TheToolCopiesReportsAndRefuses)
{
    struct Run {
        int exit;
        QString out, err;
    };
    auto tool = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JXC_PROGRAM_DIR"), dir->path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(JXC_COPYSET_BINARY), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    const QString from = test::onServer() ? QStringLiteral("server:jxc") : dir->file(QStringLiteral("data/jxc.mdb"));
    const QString to = test::onServer() ? QStringLiteral("server:tool") : dir->file(QStringLiteral("data/tool.mdb"));
    const QString back = dir->file(QStringLiteral("data/back.DAT"));

    const Run wrong = tool({from});
    EXPECT_EQ(wrong.exit, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("用法：jxc-copyset"))) << wrong.err.toStdString();

    const Run first = tool({from, to});
    ASSERT_EQ(first.exit, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("行"))) << first.out.toStdString();
    const QString whole = QString::fromLatin1(wholeDatabaseSum(c()));
    EXPECT_TRUE(first.out.contains(QStringLiteral("校验和：源 %1，目标 %1，一致").arg(whole))) << first.out.toStdString();

    const Run again = tool({from, to});
    EXPECT_EQ(again.exit, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("已有数据"))) << again.err.toStdString();

    const Run home = tool({to, back});
    ASSERT_EQ(home.exit, 0) << home.err.toStdString();
    db::Connection copy;
    copy.openFile(back);
    EXPECT_EQ(wholeDatabaseSum(copy), wholeDatabaseSum(c()));

    const Run missing = tool({dir->file(QStringLiteral("data/none.mdb")), dir->file(QStringLiteral("data/x.mdb"))});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("找不到账套文件"))) << missing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir->file(QStringLiteral("data/x.mdb"))));
}

}  // namespace
