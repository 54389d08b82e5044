#include "support/posting/postingfixture.h"

#include "posting/balances.h"

namespace jxc::test {

class BalancesTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_lwje) values ('K1',55)"));
        c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_lwje) values ('K1',66)"));
    }
    double balanceOf(qint64 id) { return real(QStringLiteral("select k_ljje from jxc_ysyfk where id=?"), {id}); }
    double customerMaster() { return real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='K1'")); }
    double supplierMaster() { return real(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='K1'")); }
};

// Opening 500, then due 300 paid 100 with a discount of 50 that does not count; a back-dated row
// and same-day timed and bare rows are chained in (k_rq, id) order.
TEST_F(BalancesTest, ChainsInDateAndIdOrder)
{
    const QString kh = QStringLiteral("kh");
    const qint64 r1 = addPartnerRow(QStringLiteral("K1"), kh, QStringLiteral("2024-03-01"), 500, 0, 0);
    const qint64 r2 = addPartnerRow(QStringLiteral("K1"), kh, QStringLiteral("2024-03-02"), 0, 300, 100, 50);
    posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-03-01"));
    EXPECT_DOUBLE_EQ(balanceOf(r1), 500);  // 0 + 500
    EXPECT_DOUBLE_EQ(balanceOf(r2), 700);  // 500 + 300 - 100
    EXPECT_DOUBLE_EQ(customerMaster(), 700);
    EXPECT_DOUBLE_EQ(supplierMaster(), 66);  // the other side's master row is not touched

    const qint64 r3 = addPartnerRow(QStringLiteral("K1"), kh, QStringLiteral("2024-03-01"), 0, 100, 0);
    const qint64 r4 = addPartnerRow(QStringLiteral("K1"), kh, QStringLiteral("2024-03-02 09:00:00"), 0, 50, 0);
    const qint64 r5 = addPartnerRow(QStringLiteral("K1"), kh, QStringLiteral("2024-03-02"), 0, 10, 0);
    posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-03-01"));
    EXPECT_DOUBLE_EQ(balanceOf(r1), 500);  // 500
    EXPECT_DOUBLE_EQ(balanceOf(r3), 600);  // 500 + 100 (same date, higher id)
    EXPECT_DOUBLE_EQ(balanceOf(r2), 800);  // 600 + 300 - 100
    EXPECT_DOUBLE_EQ(balanceOf(r5), 810);  // 800 + 10 (the bare date sorts before the timed row)
    EXPECT_DOUBLE_EQ(balanceOf(r4), 860);  // 810 + 50
    EXPECT_DOUBLE_EQ(customerMaster(), 860);

    // As of a date: the timed row of that day lies after it; before the first row: "0".
    EXPECT_EQ(posting::getBalanceAt(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-03-02")), QStringLiteral("810"));
    EXPECT_EQ(posting::getBalanceAt(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("9999-12-31")), QStringLiteral("860"));
    EXPECT_EQ(posting::getBalanceAt(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-02-29")), QStringLiteral("0"));
    EXPECT_EQ(posting::getBalanceAt(c(), QStringLiteral("K1"), posting::Side::Supplier, QStringLiteral("9999-12-31")),
              QStringLiteral("0"));
    // With an id limit only rows of smaller id count: below r4 the latest is r2 (800).
    EXPECT_EQ(posting::getBalanceAt(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("9999-12-31"), r4),
              QStringLiteral("800"));
    EXPECT_EQ(posting::getBalanceAt(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("9999-12-31"), 0),
              QStringLiteral("860"));
}

// Rows dated before the date are not touched: the chain continues from the stored balance of the
// last earlier row.
TEST_F(BalancesTest, StartsFromTheLastEarlierRowAsStored)
{
    const QString kh = QStringLiteral("kh");
    const qint64 r1 = addPartnerRow(QStringLiteral("K1"), kh, QStringLiteral("2024-03-01"), 500, 0, 0);
    const qint64 r2 = addPartnerRow(QStringLiteral("K1"), kh, QStringLiteral("2024-03-02"), 0, 200, 0);
    c().exec(QStringLiteral("update jxc_ysyfk set k_ljje=1000 where id=?"), {r1});
    posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-03-02"));
    EXPECT_DOUBLE_EQ(balanceOf(r1), 1000);
    EXPECT_DOUBLE_EQ(balanceOf(r2), 1200);  // 1000 + 200
}

// After the last row is deleted, a re-chain from its date leaves the master at the row before, or
// at 0 when no row is left; a supplier's master is the supplier table's.
TEST_F(BalancesTest, DeletedLastRowsLeaveTheMasterAtThePreviousBalance)
{
    const QString ghs = QStringLiteral("ghs");
    addPartnerRow(QStringLiteral("K1"), ghs, QStringLiteral("2024-03-01"), 0, 300, 0);
    const qint64 last = addPartnerRow(QStringLiteral("K1"), ghs, QStringLiteral("2024-03-03"), 0, 20, 5);
    posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Supplier, QStringLiteral("2024-03-01"));
    EXPECT_DOUBLE_EQ(supplierMaster(), 315);  // 300 + 20 - 5
    EXPECT_DOUBLE_EQ(customerMaster(), 55);

    c().exec(QStringLiteral("delete from jxc_ysyfk where id=?"), {last});
    posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Supplier, QStringLiteral("2024-03-03"));
    EXPECT_DOUBLE_EQ(supplierMaster(), 300);

    c().exec(QStringLiteral("delete from jxc_ysyfk"));
    posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Supplier, QStringLiteral("2024-03-01"));
    EXPECT_DOUBLE_EQ(supplierMaster(), 0);
}

// A document's row added after the last row up to its date is chained from that row on: the new
// row and the later dates follow it, the rows up to it keep what they store; before the first row
// the chain starts at 0 and runs through every later row.
TEST_F(BalancesTest, RechainsFromTheLastRowUpToADate)
{
    const QString kh = QStringLiteral("kh");
    const QString k1 = QStringLiteral("K1");
    const auto side = posting::Side::Customer;
    const qint64 r1 = addPartnerRow(k1, kh, QStringLiteral("2024-03-01"), 500, 0, 0);
    const qint64 r2 = addPartnerRow(k1, kh, QStringLiteral("2024-03-02"), 0, 100, 0);
    const qint64 r3 = addPartnerRow(k1, kh, QStringLiteral("2024-03-03"), 0, 40, 10);
    posting::recalcBalances(c(), k1, side, QStringLiteral("2024-03-01"));

    const posting::ChainPoint p = posting::lastRowUpTo(c(), k1, side, QStringLiteral("2024-03-02"));
    EXPECT_EQ(p.id, r2);
    EXPECT_DOUBLE_EQ(p.balance, 600);
    c().exec(QStringLiteral("update jxc_ysyfk set k_ljje=1 where id=?"), {r1});  // not read again
    const qint64 r4 = addPartnerRow(k1, kh, QStringLiteral("2024-03-02"), 0, 20, 0);
    posting::recalcBalancesAfter(c(), k1, side, QStringLiteral("2024-03-02"), p);
    EXPECT_DOUBLE_EQ(balanceOf(r1), 1);
    EXPECT_DOUBLE_EQ(balanceOf(r2), 600);
    EXPECT_DOUBLE_EQ(balanceOf(r4), 620);  // 600 + 20
    EXPECT_DOUBLE_EQ(balanceOf(r3), 650);  // 620 + 40 - 10
    EXPECT_DOUBLE_EQ(customerMaster(), 650);

    const posting::ChainPoint start = posting::lastRowUpTo(c(), k1, side, QStringLiteral("2024-02-01"));
    EXPECT_EQ(start.id, 0);
    EXPECT_DOUBLE_EQ(start.balance, 0);
    const qint64 r0 = addPartnerRow(k1, kh, QStringLiteral("2024-02-01"), 0, 5, 0);
    posting::recalcBalancesAfter(c(), k1, side, QStringLiteral("2024-02-01"), start);
    EXPECT_DOUBLE_EQ(balanceOf(r0), 5);
    EXPECT_DOUBLE_EQ(balanceOf(r1), 505);
    EXPECT_DOUBLE_EQ(balanceOf(r2), 605);
    EXPECT_DOUBLE_EQ(balanceOf(r4), 625);
    EXPECT_DOUBLE_EQ(balanceOf(r3), 655);
    EXPECT_DOUBLE_EQ(customerMaster(), 655);
}

TEST_F(BalancesTest, APartnerWithoutRows)
{
    EXPECT_EQ(posting::getBalanceAt(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("9999-12-31")),
              QStringLiteral("0"));
    EXPECT_EQ(posting::getLatestBalance(c(), QStringLiteral("K1"), posting::Side::Customer), QStringLiteral("0"));
    posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-03-01"));
    EXPECT_DOUBLE_EQ(customerMaster(), 0);
}

// The latest balance is rounded to the total decimals with the nudge: 12.345 -> 12.35, while the
// balance as of a date is the stored value.
TEST_F(BalancesTest, LatestBalanceIsRoundedToTheTotalDecimals)
{
    const qint64 r = addPartnerRow(QStringLiteral("K1"), QStringLiteral("kh"), QStringLiteral("2024-03-01"), 0, 0, 0);
    c().exec(QStringLiteral("update jxc_ysyfk set k_ljje=12.345 where id=?"), {r});
    EXPECT_EQ(posting::getLatestBalance(c(), QStringLiteral("K1"), posting::Side::Customer), QStringLiteral("12.35"));
    EXPECT_EQ(posting::getBalanceAt(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-03-01")),
              QStringLiteral("12.345"));
    usePostingSettings({.total = 0});
    EXPECT_EQ(posting::getLatestBalance(c(), QStringLiteral("K1"), posting::Side::Customer), QStringLiteral("12"));
}

// Small amounts that do not add up exactly in binary still give the decimal balance.
TEST_F(BalancesTest, KeepsBalancesAtEightDecimals)
{
    const qint64 a = addPartnerRow(QStringLiteral("K1"), QStringLiteral("kh"), QStringLiteral("2024-03-01"), 0, 0.1, 0);
    const qint64 b = addPartnerRow(QStringLiteral("K1"), QStringLiteral("kh"), QStringLiteral("2024-03-02"), 0, 0.2, 0);
    posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-03-01"));
    EXPECT_EQ(text(QStringLiteral("select k_ljje from jxc_ysyfk where id=?"), {a}), QStringLiteral("0.1"));
    EXPECT_EQ(text(QStringLiteral("select k_ljje from jxc_ysyfk where id=?"), {b}), QStringLiteral("0.3"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where k_ljje=0.3")), 1);  // stored exactly as 0.3
}

// A failure part-way leaves every balance and the master as they were.
TEST_F(BalancesTest, AFailureLeavesTheChainAsItWas)
{
    const qint64 a = addPartnerRow(QStringLiteral("K1"), QStringLiteral("kh"), QStringLiteral("2024-03-01"), 0, 10, 0);
    const qint64 b = addPartnerRow(QStringLiteral("K1"), QStringLiteral("kh"), QStringLiteral("2024-03-02"), 0, 20, 0);
    failAt(QStringLiteral("update jxc_khxx"), 1);
    EXPECT_THROW(posting::recalcBalances(c(), QStringLiteral("K1"), posting::Side::Customer, QStringLiteral("2024-03-01")),
                 db::DbError);
    clearFailure();
    EXPECT_DOUBLE_EQ(balanceOf(a), 0);
    EXPECT_DOUBLE_EQ(balanceOf(b), 0);
    EXPECT_DOUBLE_EQ(customerMaster(), 55);
}

}  // namespace jxc::test
