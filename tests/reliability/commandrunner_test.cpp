// The command runner through the real audit and cancel: each question is asked once, a No ends
// the run, and the account set is exactly as it was.

#include "reliability/invariants.h"

#include "support/posting/docfixture.h"

using namespace jxc;

namespace {

class CommandRunner : public test::DocTest {};

TEST_F(CommandRunner, ANoAskedOnceLeavesTheAccountSetAsItWas)
{
    test::usePostingSettings({.negativeStock = true});
    addGoods(QStringLiteral("G1"), 3.0, 2.0);
    const QString sale = QStringLiteral("XS24030110001");
    writeSale(sale, QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 3, 10, 1, 3}});

    test::Checksum before = test::databaseChecksum(c());
    QStringList asked;
    cmd::Outcome o = test::auditWith(sale, cmd::scriptedAnswerer({false}, &asked));
    EXPECT_EQ(o.status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：销售将会出现负库存，是否继续？")});
    EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());

    ASSERT_EQ(audit(sale).status, cmd::Status::Done);
    before = test::databaseChecksum(c());
    asked.clear();
    o = test::cancelWith(sale, cmd::scriptedAnswerer({false}, &asked));
    EXPECT_EQ(o.status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{QStringLiteral("您的操作将取消当前选中的已审核单据：XS24030110001，确认吗？")});
    EXPECT_EQ(test::checksumDifferences(before, test::databaseChecksum(c())), QStringList());
}

}  // namespace
