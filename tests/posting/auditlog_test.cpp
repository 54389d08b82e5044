// A workstation audits on one connection all day. After a commit SQLite copies its log file
// (data/jxc.mdb-wal) back into the database once the log is long enough, and the log is then
// written again from its start; it cannot while a statement of the connection is still running at
// the commit. An audit that left one running made the log of a workstation auditing a day's drafts
// one after another grow with every audit (some 130 KB for ten lines on a set of a thousand goods)
// until something else was saved, and every read of every workstation searched the longer log.

#include "support/posting/docfixture.h"

#include "core/settings.h"
#include "platform/win/programdir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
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

    // `n` ten-line documents of the case's kind, as a day's drafts stand when the clerk who audits
    // them starts: saved a few at a time, so that the log is no longer than a few saves' pages.
    void writeDrafts(int n)
    {
        std::vector<DocLine> lines;
        for (int g = 0; g < 10; ++g) lines.push_back({QStringLiteral("G%1").arg(g), 1, 4.5, 1, 3});
        for (int from = 0; from < n; from += 40) {
            db::Transaction tx(c());
            for (int i = from; i < std::min(n, from + 40); ++i) {
                if (QLatin1String(GetParam().prefix) == QLatin1String("CJ")) writeReceipt(number(i), QStringLiteral("2024-03-02"), lines);
                else writeSale(number(i), QStringLiteral("2024-03-02"), lines);
            }
            tx.commit();
        }
    }
};

TEST_P(AuditLogFile, StopsGrowingAsAuditsGoOn)
{
    JXC_SKIP_ON_SERVER("its log file");
    csKc = QStringLiteral("True");
    for (int g = 0; g < 10; ++g) addGoods(QStringLiteral("G%1").arg(g));
    // Audits only, nothing else committed in between, in rounds of 40 (each writes megabytes of
    // pages to the log). Once the log has been copied back it is written again from its start,
    // so it stops growing; three rounds in a row that leave it about as long as it was say so.
    constexpr int kRound = 40, kMostRounds = 30;
    constexpr qint64 kSlack = 1 << 20;
    writeDrafts(kRound * kMostRounds);
    std::vector<qint64> sizes{logSize()};
    int still = 0;
    for (int r = 0; r < kMostRounds && still < 3; ++r) {
        for (int i = r * kRound; i < (r + 1) * kRound; ++i)
            ASSERT_TRUE(audit(number(i)).isDone()) << qPrintable(number(i));
        sizes.push_back(logSize());
        still = sizes.back() - sizes[sizes.size() - 2] < kSlack ? still + 1 : 0;
    }
    EXPECT_EQ(still, 3) << "log bytes after each round: " << ::testing::PrintToString(sizes);
}

INSTANTIATE_TEST_SUITE_P(Documents, AuditLogFile,
                         ::testing::Values(Case{"Receipt", "CJ"}, Case{"Sale", "XS"}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jxc::test
