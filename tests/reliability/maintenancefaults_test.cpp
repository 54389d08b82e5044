// The period settlement and the clearing of a set under fault: every statement fails once in turn;
// the account set stays exactly as it was, and the clean run afterwards leaves books that agree.

#include "reliability/commandfaults.h"

#include "admin/dataclearing.h"
#include "admin/settlementyear.h"

using namespace jxc;

namespace {

class MaintenanceFaults : public test::SettlementYear {};

TEST_F(MaintenanceFaults, SettlementFailingAnywhereLeavesTheSetAsItWas)
{
    test::everyStatementLeavesNothing(c(), [] {
        const cmd::Outcome r = settle(cmd::scriptedAnswerer({true}));
        ASSERT_TRUE(r.isDone()) << r.message.toStdString();
    });
    EXPECT_EQ(statistics(), QStringLiteral("2022-12-31:采购进货单:1:8:48,2022-12-31:商品销售单:1:3:27"));
}

TEST_F(MaintenanceFaults, ClearingFailingAnywhereLeavesTheSetAsItWas)
{
    for (admin::ClearLevel level : {admin::ClearLevel::KeepGoods, admin::ClearLevel::WipeAll}) {
        test::everyStatementLeavesNothing(c(), [level] {
            const cmd::Outcome r = cmd::run([level](const cmd::Answers& a) { return admin::clearData(level, admin::kClearQuestion, a); },
                                            cmd::scriptedAnswerer({true}), {});
            ASSERT_TRUE(r.isDone()) << r.message.toStdString();
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='G'")), 0);
}

}  // namespace
