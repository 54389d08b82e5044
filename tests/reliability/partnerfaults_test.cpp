// The partner commands under fault: each statement of an add, modify or delete fails once in turn;
// the database stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"
#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "core/loginstate.h"
#include "masterdata/partnerservice.h"
#include "support/posting/postingfixture.h"
#include "posting/stockledger.h"

using namespace jxc;
using masterdata::PartnerInput;
using masterdata::PartnerSide;

namespace {

class PartnerFaults : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminName = QStringLiteral("admin");
        addGoods(QStringLiteral("G1"));
        // A supplier with its opening payable and a stock-ledger row to rename; a customer of the
        // same name with an opening receivable.
        ASSERT_TRUE(done(PartnerSide::Supplier, input(QStringLiteral("华东五金"), 500)));
        ASSERT_TRUE(done(PartnerSide::Customer, input(QStringLiteral("华东五金"), 200)));
        c().exec(QStringLiteral("update jxc_goods set ghs_sn='100002'"));
        const qint64 row = addLedger(QStringLiteral("G1"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 10, 50, 5);
        c().exec(QStringLiteral("update jxc_goodslist set ghs_sn='100002',ghs_name='华东五金'"));
        posting::recalcStockLedger(c(), row, false);
    }
    void TearDown() override
    {
        adminName.clear();
        PostingTest::TearDown();
    }

    static PartnerInput input(const QString& name, double opening)
    {
        PartnerInput in;
        in.name = name;
        in.zone = QStringLiteral("华南");
        in.isDefault = true;
        in.opening = opening;
        return in;
    }
    static bool done(PartnerSide side, const PartnerInput& in)
    {
        return cmd::run([&](const cmd::Answers& a) { return masterdata::addPartner(side, in, a); },
                        cmd::scriptedAnswerer({true, true}), {})
            .isDone();
    }

    // Every statement of the command (run with every question answered Yes) fails once.
    void everyStatementFails(const cmd::Command& command)
    {
        auto runIt = [&] {
            const cmd::Outcome r = cmd::run(command, cmd::scriptedAnswerer({true, true, true}), {});
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        };
        test::everyStatementLeavesNothing(c(), runIt);
    }
};

TEST_F(PartnerFaults, AddWithOpeningBalance)
{
    for (PartnerSide side : {PartnerSide::Supplier, PartnerSide::Customer}) {
        // A name that exists and a region that does not: the question, the region and the opening.
        PartnerInput in = input(QStringLiteral("华东五金"), -300);
        in.zone = QStringLiteral("西北");
        everyStatementFails([&](const cmd::Answers& a) { return masterdata::addPartner(side, in, a); });
    }
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100003'")), QStringLiteral("-300"));
}

TEST_F(PartnerFaults, ModifyWithRenameAndOpeningAmount)
{
    PartnerInput in = input(QStringLiteral("华东五金总店"), 800);
    in.zone = QStringLiteral("东北");
    everyStatementFails([&](const cmd::Answers& a) { return masterdata::modifyPartner(PartnerSide::Supplier, QStringLiteral("100002"), in, a); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'")), QStringLiteral("800"));
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ghs_name from jxc_goodslist")), QStringLiteral("华东五金总店"));
    in.opening.reset();
    everyStatementFails([&](const cmd::Answers& a) { return masterdata::modifyPartner(PartnerSide::Customer, QStringLiteral("100002"), in, a); });
}

TEST_F(PartnerFaults, DeleteWithOpeningRowsAndGoods)
{
    for (PartnerSide side : {PartnerSide::Supplier, PartnerSide::Customer})
        everyStatementFails([&](const cmd::Answers& a) { return masterdata::deletePartner(side, QStringLiteral("100002"), a); });
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select count(*) from jxc_ysyfk")), QStringLiteral("0"));
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select ghs_sn from jxc_goods")), QStringLiteral("100001"));
}

}  // namespace
