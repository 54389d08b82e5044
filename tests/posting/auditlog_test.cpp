// A workstation audits on one connection all day. After a commit SQLite copies its log file
// (data/jxc.mdb-wal) back into the database once the log is long enough, and the log is then
// written again from its start; it cannot while a statement of the connection is still running at
// the commit. An audit that left one running made the log grow with every audit for as long as the
// program stayed open: hundreds of megabytes in a day, every read of every workstation searching
// a longer log.

#include "support/posting/docfixture.h"

#include "core/settings.h"
#include "platform/win/programdir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace jxc::test {
namespace {

struct Case {
    const char* name;
    const char* prefix;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AuditLogFile : public DocTest, public ::testing::WithParamInterface<Case> {
protected:
    static qint64 logSize() { return QFileInfo(win::dataPath(QStringLiteral("jxc.mdb-wal"))).size(); }

    static QString number(int i) { return QString::fromLatin1(GetParam().prefix) + QString::number(24030210000 + i); }

    // `n` ten-line documents of the case's kind in one transaction, as a day's drafts stand when
    // the clerk who audits them starts.
    void writeDrafts(int n)
    {
        std::vector<DocLine> lines;
        for (int g = 0; g < 10; ++g) lines.push_back({QStringLiteral("G%1").arg(g), 1, 4.5, 1, 3});
        db::Transaction tx(c());
        for (int i = 0; i < n; ++i) {
            if (QLatin1String(GetParam().prefix) == QLatin1String("CJ")) writeReceipt(number(i), QStringLiteral("2024-03-02"), lines);
            else writeSale(number(i), QStringLiteral("2024-03-02"), lines);
        }
        tx.commit();
    }
};

TEST_P(AuditLogFile, StopsGrowingAsAuditsGoOn)
{
    JXC_SKIP_ON_SERVER("its log file");
    csKc = QStringLiteral("True");
    for (int g = 0; g < 10; ++g) addGoods(QStringLiteral("G%1").arg(g));
    // Audits only, nothing else committed in between; by the third round of them the log has been
    // copied back and written from its start again.
    constexpr int kRound = 40, kRounds = 6;
    writeDrafts(kRound * kRounds);
    std::vector<qint64> sizes;
    for (int i = 0; i < kRound * kRounds; ++i) {
        ASSERT_TRUE(audit(number(i)).isDone()) << qPrintable(number(i));
        if ((i + 1) % kRound == 0) sizes.push_back(logSize());
    }
    ASSERT_GT(sizes[2], 0);
    // Three more rounds wrote as much again: the log is reused, not lengthened.
    EXPECT_LE(sizes.back(), sizes[2] + sizes[2] / 10) << "log bytes after each round: " << ::testing::PrintToString(sizes);
}

INSTANTIATE_TEST_SUITE_P(Documents, AuditLogFile,
                         ::testing::Values(Case{"Receipt", "CJ"}, Case{"Sale", "XS"}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jxc::test
