// Restoring an account set under fault: every statement fails once in turn. Up to the restore's
// commit the set stays exactly as it was before the restore began; after it (the compaction of a
// file set) the set is the backup's and the failure is said beside the restore's success.

#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "support/posting/postingfixture.h"
#include "platform/db/copy.h"

#include <QTemporaryDir>

#include <algorithm>

using namespace jxc;

namespace {

class BackupFaults : public test::PostingTest {};

TEST_F(BackupFaults, RestoreFailingAnywhereLeavesTheSetAsItWas)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.DAT"));
    const QString asItWas = dir.filePath(QStringLiteral("before.DAT"));
    const QStringList required = {QStringLiteral("jxc_xtcs"), QStringLiteral("jxc_admin")};
    addGoods(QStringLiteral("G1"));
    ASSERT_TRUE(c().backupTo(copy));
    c().exec(QStringLiteral("insert into jxc_log (log_note) values ('after the copy')"));
    // Grown well past the backup, so that the restore over it has a file to compact.
    for (int i = 0; i < 300; ++i)
        c().exec(QStringLiteral("insert into jxc_log (log_note) values (?)"), {QString(2000, QLatin1Char('x'))});
    c().exec(QStringLiteral("update jxc_goods set g_name='renamed' where g_sn='G1'"));
    ASSERT_TRUE(c().backupTo(asItWas));
    const test::Checksum before = test::databaseChecksum(c());

    QString note;
    const auto restore = [&] { note = db::restoreFrom(c(), copy, required); };
    const test::StatementTrace trace = test::traceStatements(restore);
    ASSERT_GT(trace.count, 1);  // a failure can come mid-copy
    ASSERT_EQ(note, QString());
    const test::Checksum restored = test::databaseChecksum(c());
    ASSERT_NE(test::checksumDifferences(before, restored), QStringList());
    const auto putBack = [&] {
        ASSERT_EQ(db::restoreFrom(c(), asItWas, required), QString());
        ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());
    };
    putBack();
    // Where the set's commit is (the last; the backup's read ends in one too): the statements
    // after it compact the file.
    const auto commit = std::find(trace.sql.rbegin(), trace.sql.rend(), QStringLiteral("COMMIT"));
    ASSERT_NE(commit, trace.sql.rend());
    const int committedAt = static_cast<int>(trace.sql.rend() - commit);
    const QString copyBack = QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)");
    if (c().engine() == db::EngineKind::SQLite) {
        // Copied back into the file, then compacted: its free pages counted, the file rewritten
        // and copied back again.
        EXPECT_EQ(QStringList(trace.sql.begin() + committedAt, trace.sql.end()),
                  (QStringList{copyBack, QStringLiteral("select * from pragma_freelist_count, pragma_page_count"),
                               QStringLiteral("VACUUM"), copyBack}));
    } else {
        ASSERT_EQ(committedAt, trace.count) << "the server's set is not compacted";
    }

    std::vector<int> points = test::faultPoints(trace.count);
    for (int n = committedAt; n <= trace.count; ++n) points.push_back(n);  // every one after the commit
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (int n : points) {
        note.clear();
        const QString error = test::runFailingAt(n, restore);
        const std::string where =
            QStringLiteral("step %1 of %2 (%3)").arg(n).arg(trace.count).arg(trace.sql[n - 1]).toStdString();
        ASSERT_EQ(c().transactionDepth(), 0) << where;
        if (n <= committedAt) {
            ASSERT_TRUE(error.contains(test::injectedFailureText(n))) << where << " -> " << error.toStdString();
            ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList()) << where;
            continue;
        }
        // Restored all the same. The clerk is told why the file is not compacted; the first copy
        // back is made up for by the compaction's own (or by a later one), and needs no word.
        ASSERT_EQ(error, QString()) << where;
        if (n == committedAt + 1) {
            ASSERT_EQ(note, QString()) << where;
        } else {
            ASSERT_TRUE(note.startsWith(QStringLiteral("数据已经恢复"))) << where << " -> " << note.toStdString();
            ASSERT_TRUE(note.contains(test::injectedFailureText(n))) << where << " -> " << note.toStdString();
        }
        ASSERT_EQ(test::checksumDifferences(restored, test::databaseChecksum(c())), QStringList()) << where;
        putBack();
    }

    restore();
    EXPECT_EQ(note, QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note='after the copy'")), 0);
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='G1'")), QStringLiteral("G1"));
    EXPECT_EQ(test::invariantFaults(c()).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
