#include "support/posting/postingfixture.h"

#include "posting/costprice.h"

namespace jxc::test {

class CostPriceTest : public PostingTest {
protected:
    qint64 ledgerAt(const QString& goods, const QString& date, const QString& flag, double average)
    {
        const qint64 id = addLedger(goods, date, flag, 1, 1, 1);
        c().exec(QStringLiteral("update jxc_goodslist set gl_pjjj=? where id=?"), {average, id});
        return id;
    }
};

TEST_F(CostPriceTest, FixedCostWinsOverTheLedger)
{
    addGoods(QStringLiteral("F1"), 3.0, 0.0, 12.5, -1);
    ledgerAt(QStringLiteral("F1"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 4);
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("F1"), QStringLiteral("2024-03-05")), 12.5);
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), QStringLiteral("F1"), QStringLiteral("2024-03-05"), 1), 12.5);
    // A flag stored as 0 is not set.
    addGoods(QStringLiteral("F2"), 3.0, 0.0, 12.5, 0);
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("F2"), QStringLiteral("2024-03-05")), 3);
}

// The last row up to the date (by date, then id); before any row the goods average; with nothing
// at all 0. A stored 2.345 gives 2.35 at two price decimals.
TEST_F(CostPriceTest, ReadsTheLastRowUpToTheDate)
{
    addGoods(QStringLiteral("A1"), 9.0);
    ledgerAt(QStringLiteral("A1"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 2.345);
    ledgerAt(QStringLiteral("A1"), QStringLiteral("2024-03-03"), QStringLiteral("cj"), 5);
    ledgerAt(QStringLiteral("A1"), QStringLiteral("2024-03-03"), QStringLiteral("xs"), 6);
    ledgerAt(QStringLiteral("A1"), QStringLiteral("2024-03-03 10:00:00"), QStringLiteral("xs"), 7);
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("A1"), QStringLiteral("2024-03-02")), 2.35);
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("A1"), QStringLiteral("2024-03-03")), 6);
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("A1"), QStringLiteral("2024-03-04")), 7);
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("A1"), QStringLiteral("2024-02-01")), 9);
    c().exec(QStringLiteral("insert into jxc_goods (g_sn) values ('A2')"));
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("A2"), QStringLiteral("2024-03-05")), 0);
    EXPECT_DOUBLE_EQ(posting::getCostPrice(c(), QStringLiteral("NONE"), QStringLiteral("2024-03-05")), 0);
}

// The fallback chain of the cost at one row, each case stopping at a different step.
TEST_F(CostPriceTest, CostAtARowFollowsItsFallbacks)
{
    const QString g = QStringLiteral("E1");
    addGoods(g, 8.0);
    const qint64 earlyCj = ledgerAt(g, QStringLiteral("2024-02-01"), QStringLiteral("cj"), 2);
    const qint64 opening = ledgerAt(g, QStringLiteral("2024-02-15"), QStringLiteral("qc"), 1.5);
    const qint64 r = ledgerAt(g, QStringLiteral("2024-03-01"), QStringLiteral("xs"), 3);
    const QString rid = QString::number(r);

    // The only row of its date: the latest other row up to the date is the opening row, and the
    // row of that date below r is it.
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), g, QStringLiteral("2024-03-01"), rid.toLongLong()), 1.5);

    // A later insert back-dated onto r's date: the other row's date has no row below r, so the
    // latest earlier row that is not an opening row answers (the receipt, 2).
    ledgerAt(g, QStringLiteral("2024-03-01"), QStringLiteral("cj"), 4);
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), g, QStringLiteral("2024-03-01"), rid.toLongLong()), 2);

    // Without that receipt, the opening row is the latest earlier row.
    c().exec(QStringLiteral("delete from jxc_goodslist where id=?"), {earlyCj});
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), g, QStringLiteral("2024-03-01"), rid.toLongLong()), 1.5);

    // Nothing earlier: the latest row up to the date (the back-dated one, 4).
    c().exec(QStringLiteral("delete from jxc_goodslist where id=?"), {opening});
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), g, QStringLiteral("2024-03-01"), rid.toLongLong()), 4);

    // Before every row: the goods average; with none at all 0.
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), g, QStringLiteral("2024-01-01"), rid.toLongLong()), 8);
    c().exec(QStringLiteral("update jxc_goods set g_pjjj=null where g_sn=?"), {g});
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), g, QStringLiteral("2024-01-01"), rid.toLongLong()), 0);
}

// A same-date row below r is taken before anything earlier; the price decimals round the result.
TEST_F(CostPriceTest, CostAtARowTakesTheSameDateRowBelowIt)
{
    const QString g = QStringLiteral("E2");
    addGoods(g);
    ledgerAt(g, QStringLiteral("2024-02-01"), QStringLiteral("cj"), 2);
    ledgerAt(g, QStringLiteral("2024-03-01"), QStringLiteral("cj"), 3.14159);
    const qint64 r = ledgerAt(g, QStringLiteral("2024-03-01"), QStringLiteral("xs"), 9);
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), g, QStringLiteral("2024-03-01"), r), 3.14);
    usePostingSettings({.money = 4});
    EXPECT_DOUBLE_EQ(posting::getCostPriceExcluding(c(), g, QStringLiteral("2024-03-01"), r), 3.1416);
}

}  // namespace jxc::test
