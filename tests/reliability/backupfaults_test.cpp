// Restoring an account set under fault: every statement fails once in turn; the set stays exactly
// as it was before the restore began.

#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "support/posting/postingfixture.h"
#include "platform/db/copy.h"

#include <QTemporaryDir>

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
    c().exec(QStringLiteral("update jxc_goods set g_name='renamed' where g_sn='G1'"));
    ASSERT_TRUE(c().backupTo(asItWas));
    const test::Checksum before = test::databaseChecksum(c());

    const auto restore = [&] { db::restoreFrom(c(), copy, required); };
    const test::StatementTrace trace = test::traceStatements(restore);
    ASSERT_GT(trace.count, 1);  // a failure can come mid-copy
    ASSERT_NE(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());
    db::restoreFrom(c(), asItWas, required);
    ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());

    for (int n : test::faultPoints(trace.count)) {
        const QString error = test::runFailingAt(n, restore);
        const std::string where = QStringLiteral("step %1 of %2").arg(n).arg(trace.count).toStdString();
        ASSERT_TRUE(error.contains(test::injectedFailureText(n))) << where << " -> " << error.toStdString();
        ASSERT_EQ(c().transactionDepth(), 0) << where;
        ASSERT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList()) << where;
    }

    restore();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note='after the copy'")), 0);
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='G1'")), QStringLiteral("G1"));
    EXPECT_EQ(test::invariantFaults(c()).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
