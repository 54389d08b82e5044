#include "support/posting/postingfixture.h"

#include "posting/rounding.h"
#include "posting/stockledger.h"

#include "core/settings.h"
#include "platform/format/numtext.h"

#include <random>
#include <vector>

using namespace jxc;
using namespace jxc::posting;

namespace {

// ---- One ledger row from the figures before it. Settings: 2 quantity, 2 price decimals, values at
// the price decimals unless the case says otherwise.

struct MoveCase {
    const char* name;
    const char* flag;
    double s, v, a;  // before
    double q, z, p;  // the row
    double s1, a1, v1;  // after
    jxc::test::PostingSettings settings = {};
};

void PrintTo(const MoveCase& m, std::ostream* os)
{
    *os << m.name;
}

class MovementRule : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovementRule, GivesTheHandWorkedFigures)
{
    const MoveCase& m = GetParam();
    jxc::test::usePostingSettings(m.settings);
    const RunningFigures after = applyLedgerRow({m.s, m.v, m.a}, QString::fromLatin1(m.flag), m.q, m.z, m.p, posting::currentDecimals());
    resetSettings();
    EXPECT_DOUBLE_EQ(after.stock, m.s1);
    EXPECT_DOUBLE_EQ(after.average, m.a1);
    EXPECT_DOUBLE_EQ(after.value, m.v1);
}

jxc::test::PostingSettings ownTotals(int total, int money = 2)
{
    return {.money = money, .total = total, .ownTotals = true};
}

jxc::test::PostingSettings quantityDecimals(int qty)
{
    return {.qty = qty};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MovementRule,
    ::testing::Values(
        // B = 0+10, W = 0+35: A = 35/10 = 3.5; V = 3.5*10 = 35
        MoveCase{"FirstReceipt", "cj", 0, 0, 0, 10, 35, 3.5, 10, 3.5, 35},
        // S = 10-4 = 6, A kept; V = 3.5*6 = 21
        MoveCase{"Sale", "xs", 10, 35, 3.5, 4, 24, 6, 6, 3.5, 21},
        // opposite signs: B = 2+5 = 7, W = 6+20 = 26; A = 26/7 = 3.714.. -> 3.71; S = 3; V = 3.71*3 = 11.13
        MoveCase{"ReceiptIntoNegativeStock", "cj", -2, -6, 3, 5, 20, 4, 3, 3.71, 11.13},
        // opposite: B = 5+5, W = 20+20; S = 0 -> A = |P| = 4; V = 0
        MoveCase{"ReturnOfTheWholeStock", "ct", 5, 20, 4, -5, -20, 4, 0, 4, 0},
        // opposite: B = 10+2 = 12, W = 50+12 = 62; A = 62/12 = 5.1666.. -> 5.17 (not 38/8); S = 8; V = 41.36
        MoveCase{"ReturnAboveCostTakesTheAbsoluteBranch", "ct", 10, 50, 5, -2, -12, 6, 8, 5.17, 41.36},
        // opposite: B = 3+3 = 6; S = 0; an opening row keeps A = 3; V = 0
        MoveCase{"OpeningRowToZeroKeepsTheAverage", "qc", -3, -9, 3, 3, 12, 4, 0, 3, 0},
        // the same for a receipt: S = 0 and B = 6 -> A = |P| = 4
        MoveCase{"ReceiptToZeroTakesItsPrice", "cj", -3, -9, 3, 3, 12, 4, 0, 4, 0},
        // B = 0+0 = 0: A stays 2.5 (the row price 9 is not taken); S = 0; V = 0
        MoveCase{"StockTakeOfNothing", "pd", 0, 0, 2.5, 0, 0, 9, 0, 2.5, 0},
        // B = 4+2 = 6, W = 10+7 = 17; A = 2.8333.. -> 2.83; S = 6; V = 2.83*6 = 16.98
        MoveCase{"ProductionReceipt", "sc", 4, 10, 2.5, 2, 7, 3.5, 6, 2.83, 16.98},
        // opposite: B = 6+6 = 12, W = 18+24; S = 0 -> A = |P| = 4
        MoveCase{"ReworkReturnOfAll", "st", 6, 18, 3, -6, -24, 4, 0, 4, 0},
        // stock-take shortfall: opposite, B = 10+2 = 12, W = 30+6 = 36; A = 3; S = 8; V = 24
        MoveCase{"StockTakeShortfall", "pd", 10, 30, 3, -2, -6, 3, 8, 3, 24},
        // xt stored negative: S = 6-(-2) = 8; A kept; V = 3.5*8 = 28
        MoveCase{"CustomerReturn", "xt", 6, 21, 3.5, -2, -12, 6, 8, 3.5, 28},
        MoveCase{"RequisitionReturn", "lt", 6, 21, 3.5, -2, -7, 3.5, 8, 3.5, 28},
        // S = 6-2 = 4; V = 3.5*4 = 14
        MoveCase{"Requisition", "ly", 6, 21, 3.5, 2, 7, 3.5, 4, 3.5, 14},
        // S = 1-3 = -2; A kept; V = 3.5*-2 = -7
        MoveCase{"SaleIntoNegativeStock", "xs", 1, 3.5, 3.5, 3, 18, 6, -2, 3.5, -7},
        // unknown flag: S and A of the row before; V = 3.5*6 = 21
        MoveCase{"UnknownFlag", "zz", 6, 21, 3.5, 5, 5, 1, 6, 3.5, 21},
        // flags are read without case
        MoveCase{"UpperCaseFlag", "XS", 10, 35, 3.5, 4, 24, 6, 6, 3.5, 21},
        // B = 3, W = 10: A = 3.333.. -> 3.33; V = 3.33*3 = 9.99 -> whole totals: 10
        MoveCase{"OwnTotalDecimals", "cj", 0, 0, 0, 3, 10, 3.33, 3, 3.33, 10, ownTotals(0)},
        // price decimals 3: A = 2.345; V = 2.345 rounded to 2 total decimals with the nudge: 2.35
        MoveCase{"ValueHalfGoesUp", "cj", 0, 0, 0, 1, 2.345, 2.345, 1, 2.345, 2.35, ownTotals(2, 3)},
        // qty decimals 0: S = 0.4+0.4 = 0.8 -> 1; A = |1.6/0.8| = 2; V = 2*1 = 2
        MoveCase{"StockRoundedToQuantityDecimals", "cj", 0.4, 0.8, 2, 0.4, 0.8, 2, 1, 2, 2, quantityDecimals(0)},
        // qty decimals 0: S = 0.4 rounds to 0 -> a receipt's row price 5 becomes the average; V = 0
        MoveCase{"StockRoundingToZeroTakesThePrice", "cj", 0, 0, 2, 0.4, 2, 5, 0, 5, 0, quantityDecimals(0)},
        // 0.1+0.2 taken from 0.3 leaves exactly nothing: S = 0, so V = 0 and no -0.00000001 stock
        MoveCase{"FloatingPointNoiseIsNoStock", "xs", 0.3, 1.05, 3.5, 0.30000000000000004, 1, 5, 0, 3.5, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// ---- The shared rounding: the same results as the platform's money rounding, faster.

TEST(PostingRounding, AgreesWithTheMoneyRounding)
{
    std::mt19937_64 gen(20240305);
    std::uniform_real_distribution<double> any(-100000.0, 100000.0);
    std::uniform_int_distribution<int> cents(-1000000, 1000000);
    for (int i = 0; i < 200000; ++i) {
        const int d = i % 9;
        // Half the values lie exactly on a half of the last kept digit, where the two could part.
        const double v = (i % 2) ? any(gen) : (cents(gen) + 0.5) / std::pow(10.0, d);
        ASSERT_EQ(roundTo(v, d), fmt::roundMoney(v, d)) << fmt::floatToText(v).toStdString() << " at " << d;
    }
    // Running values of a long ledger grow large: halves and values a few units of the last place
    // beside a half, up to 1e13 scaled, where the 15-digit rendering rounds the fraction itself.
    std::uniform_int_distribution<long long> big(-10000000000000LL, 10000000000000LL);
    std::uniform_int_distribution<int> ulps(-64, 64);
    for (int i = 0; i < 200000; ++i) {
        const int d = i % 5;
        double scaled = static_cast<double>(big(gen) >> (i % 40)) + 0.5;
        for (int k = ulps(gen); k != 0; k += (k > 0 ? -1 : 1))
            scaled = std::nextafter(scaled, k > 0 ? INFINITY : -INFINITY);
        const double v = scaled / std::pow(10.0, d);
        ASSERT_EQ(roundTo(v, d), fmt::roundMoney(v, d)) << fmt::floatToText(v).toStdString() << " at " << d;
    }
}

TEST(PostingRounding, NudgesHalvesUpwards)
{
    EXPECT_EQ(roundTo(2.345, 2), 2.35);   // stored just below the half
    EXPECT_EQ(roundTo(12.345, 2), 12.35);
    EXPECT_EQ(roundTo(-2.345, 2), -2.34);  // the nudge takes a negative half towards zero
    EXPECT_EQ(roundTo(-2.346, 2), -2.35);
    EXPECT_EQ(roundTo(26.0 / 7.0, 2), 3.71);
}

}  // namespace

// ---- The recompute on the database.

namespace jxc::test {

namespace {

struct Figures {
    double sqsl, sqje, kc, pjjj, kczje;
};

}  // namespace

class StockLedgerTest : public PostingTest {
protected:
    Figures row(qint64 id)
    {
        db::Query q(&c(), QStringLiteral("q"));
        q.open(QStringLiteral("select gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where id=?"), {id});
        return {q.field(QStringLiteral("gl_sqsl")).asFloat(), q.field(QStringLiteral("gl_sqje")).asFloat(),
                q.field(QStringLiteral("gl_kc")).asFloat(), q.field(QStringLiteral("gl_pjjj")).asFloat(),
                q.field(QStringLiteral("gl_kczje")).asFloat()};
    }
    void expectRow(qint64 id, Figures f)
    {
        const Figures r = row(id);
        EXPECT_DOUBLE_EQ(r.sqsl, f.sqsl) << "row " << id;
        EXPECT_DOUBLE_EQ(r.sqje, f.sqje) << "row " << id;
        EXPECT_DOUBLE_EQ(r.kc, f.kc) << "row " << id;
        EXPECT_DOUBLE_EQ(r.pjjj, f.pjjj) << "row " << id;
        EXPECT_DOUBLE_EQ(r.kczje, f.kczje) << "row " << id;
    }
    void expectGoods(const QString& g, double kc, double pjjj, double hyj)
    {
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {g}), kc);
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {g}), pjjj);
        EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_hyj from jxc_goods where g_sn=?"), {g}), hyj);
    }
};

// One goods item through receipts at two prices, a sale, a back-dated receipt, a return above
// cost, a sale into negative stock and a receipt out of it, timed sales rows, and a cancel.
TEST_F(StockLedgerTest, WalksAGoodsItemThroughItsDocuments)
{
    const QString g = QStringLiteral("G001");
    addGoods(g);

    const qint64 r1 = addLedger(g, QStringLiteral("2024-03-01"), QStringLiteral("cj"), 10, 30, 3);
    posting::recalcStockLedger(c(), r1, false);
    // B = 10, W = 30: A = 3; V = 30
    expectRow(r1, {0, 0, 10, 3, 30});
    expectGoods(g, 10, 3, 30);

    const qint64 r2 = addLedger(g, QStringLiteral("2024-03-02"), QStringLiteral("cj"), 10, 40, 4);
    posting::recalcStockLedger(c(), r2, false);
    // B = 10+10 = 20, W = 30+40 = 70: A = 3.5; V = 70
    expectRow(r2, {10, 30, 20, 3.5, 70});

    const qint64 r3 = addLedger(g, QStringLiteral("2024-03-03"), QStringLiteral("xs"), 15, 90, 6);
    posting::recalcStockLedger(c(), r3, false);
    // S = 20-15 = 5; V = 3.5*5 = 17.5
    expectRow(r3, {20, 70, 5, 3.5, 17.5});
    expectGoods(g, 5, 3.5, 17.5);

    // Back-dated onto the first date: no row before 03-01, so the walk opens at S 0, V 0 and the
    // goods row's current average 3.5, and re-walks r1 (same date, lower id) too.
    const qint64 r4 = addLedger(g, QStringLiteral("2024-03-01"), QStringLiteral("cj"), 10, 50, 5);
    posting::recalcStockLedger(c(), r4, false);
    // r1: B = 10, W = 30: A = 3, S = 10, V = 30
    expectRow(r1, {0, 0, 10, 3, 30});
    // r4: B = 20, W = 30+50 = 80: A = 4, S = 20, V = 80
    expectRow(r4, {10, 30, 20, 4, 80});
    // r2: B = 30, W = 80+40 = 120: A = 4, S = 30, V = 120
    expectRow(r2, {20, 80, 30, 4, 120});
    // r3: S = 30-15 = 15, V = 4*15 = 60
    expectRow(r3, {30, 120, 15, 4, 60});
    expectGoods(g, 15, 4, 60);

    // Purchase return of 5 at 6 (above the cost 4): B = 15+5 = 20, W = 60+30 = 90: A = 4.5; S = 10; V = 45
    const qint64 r5 = addLedger(g, QStringLiteral("2024-03-04"), QStringLiteral("ct"), -5, -30, 6);
    posting::recalcStockLedger(c(), r5, false);
    expectRow(r5, {15, 60, 10, 4.5, 45});

    // Sale of 12: S = 10-12 = -2; V = 4.5*-2 = -9
    const qint64 r6 = addLedger(g, QStringLiteral("2024-03-05"), QStringLiteral("xs"), 12, 72, 6);
    posting::recalcStockLedger(c(), r6, false);
    expectRow(r6, {10, 45, -2, 4.5, -9});
    expectGoods(g, -2, 4.5, -9);

    // Receipt of 5 at 5 into stock -2: B = 2+5 = 7, W = 9+25 = 34: A = 4.857.. -> 4.86; S = 3; V = 14.58
    const qint64 r7 = addLedger(g, QStringLiteral("2024-03-06"), QStringLiteral("cj"), 5, 25, 5);
    posting::recalcStockLedger(c(), r7, false);
    expectRow(r7, {-2, -9, 3, 4.86, 14.58});

    // A timed sale on 03-06, then a bare-dated receipt of the same day with a higher id: the bare
    // date sorts first, so the order is r7, r9, r8.
    const qint64 r8 = addLedger(g, QStringLiteral("2024-03-06 09:30:00"), QStringLiteral("xs"), 1, 6, 6);
    posting::recalcStockLedger(c(), r8, false);
    // S = 3-1 = 2; V = 4.86*2 = 9.72
    expectRow(r8, {3, 14.58, 2, 4.86, 9.72});
    const qint64 r9 = addLedger(g, QStringLiteral("2024-03-06"), QStringLiteral("cj"), 2, 10, 5);
    posting::recalcStockLedger(c(), r9, false);
    expectRow(r7, {-2, -9, 3, 4.86, 14.58});
    // r9: B = 3+2 = 5, W = 14.58+10 = 24.58: A = 4.916 -> 4.92; S = 5; V = 24.6
    expectRow(r9, {3, 14.58, 5, 4.92, 24.6});
    // r8: S = 5-1 = 4; V = 4.92*4 = 19.68
    expectRow(r8, {5, 24.6, 4, 4.92, 19.68});
    expectGoods(g, 4, 4.92, 19.68);

    // Cancel r9 (mode "1"): it is left out and deleted; r8 goes back to S = 3-1 = 2 at 4.86.
    posting::recalcStockLedger(c(), r9, true);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where id=?"), {r9}), 0);
    expectRow(r8, {3, 14.58, 2, 4.86, 9.72});
    // g_hyj = 2*4.86 = 9.72
    expectGoods(g, 2, 4.86, 9.72);
}

// Without an earlier row the walk opens at no stock. A first row that takes stock out keeps the
// average it was posted with (the postings write the goods row's average into it), whatever the
// goods row holds later.
TEST_F(StockLedgerTest, AnOutboundFirstRowKeepsItsPostedAverage)
{
    addGoods(QStringLiteral("G002"), 6.0);
    const qint64 r = addLedger(QStringLiteral("G002"), QStringLiteral("2024-03-01"), QStringLiteral("xs"), 2, 20, 10);
    c().exec(QStringLiteral("update jxc_goodslist set gl_pjjj=6 where id=?"), {r});
    posting::recalcStockLedger(c(), r, false);
    // S = 0-2 = -2, A = 6 as posted, V = 6*-2 = -12
    expectRow(r, {0, 0, -2, 6, -12});
    expectGoods(QStringLiteral("G002"), -2, 6, -12);
    c().exec(QStringLiteral("update jxc_goods set g_pjjj=9 where g_sn='G002'"));
    posting::recalcStockLedger(c(), r, false);
    expectRow(r, {0, 0, -2, 6, -12});
    expectGoods(QStringLiteral("G002"), -2, 6, -12);
}

// Mode "1" on the only row: the row goes, the stock becomes 0 and the average stays what the
// goods row held when the call began (here the 7 that a cancel's back-out left there).
TEST_F(StockLedgerTest, RemovingTheOnlyRowKeepsTheGoodsAverage)
{
    addGoods(QStringLiteral("G003"));
    const qint64 r = addLedger(QStringLiteral("G003"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 5, 20, 4);
    posting::recalcStockLedger(c(), r, false);
    expectGoods(QStringLiteral("G003"), 5, 4, 20);
    c().exec(QStringLiteral("update jxc_goods set g_pjjj=7 where g_sn='G003'"));
    posting::recalcStockLedger(c(), r, true);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    expectGoods(QStringLiteral("G003"), 0, 7, 0);
}

// Another goods item's rows and goods row are untouched; an id that names no row changes nothing.
TEST_F(StockLedgerTest, TouchesOnlyItsGoodsItemAndIgnoresUnknownIds)
{
    addGoods(QStringLiteral("G004"), 2.0, 3.0);
    addGoods(QStringLiteral("G005"), 1.0, 1.0);
    const qint64 other = addLedger(QStringLiteral("G005"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 1, 1, 1);
    const qint64 r = addLedger(QStringLiteral("G004"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 2, 8, 4);
    posting::recalcStockLedger(c(), 999, false);
    posting::recalcStockLedger(c(), -1, true);
    expectGoods(QStringLiteral("G004"), 3, 2, 0);
    posting::recalcStockLedger(c(), r, false);
    // opening A = 2 from the goods row is replaced: B = 2, W = 8: A = 4; S = 2; V = 8
    expectRow(r, {0, 0, 2, 4, 8});
    expectRow(other, {0, 0, 0, 0, 0});
    expectGoods(QStringLiteral("G005"), 1, 1, 0);
}

// A long run of rows on one date, then one on the next, walked in several slices (one of
// them ends the first date and starts the second): receipts of 1 unit at 2 each, so row k
// (1-based) ends at stock k, value 2k; leaving the first row out moves every later one back by one.
TEST_F(StockLedgerTest, WalksLongRunsOfOneDate)
{
    addGoods(QStringLiteral("G008"));
    std::vector<qint64> ids;
    {
        db::Transaction tx(c());
        for (int k = 0; k < 7000; ++k)
            ids.push_back(addLedger(QStringLiteral("G008"), k < 5000 ? QStringLiteral("2024-03-01") : QStringLiteral("2024-03-02"),
                                    QStringLiteral("cj"), 1, 2, 2));
        tx.commit();
    }
    posting::recalcStockLedger(c(), ids[2500], false);
    expectRow(ids[0], {0, 0, 1, 2, 2});
    expectRow(ids[2047], {2047, 4094, 2048, 2, 4096});
    expectRow(ids[2048], {2048, 4096, 2049, 2, 4098});
    expectRow(ids[4999], {4999, 9998, 5000, 2, 10000});
    expectRow(ids[5000], {5000, 10000, 5001, 2, 10002});
    expectRow(ids[6999], {6999, 13998, 7000, 2, 14000});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_sn='G008' and gl_kc=gl_sqsl+1 "
                                   "and gl_kczje=2*gl_kc")),
              7000);
    expectGoods(QStringLiteral("G008"), 7000, 2, 14000);

    posting::recalcStockLedger(c(), ids[0], true);
    expectRow(ids[1], {0, 0, 1, 2, 2});
    expectRow(ids[6999], {6998, 13996, 6999, 2, 13998});
    expectGoods(QStringLiteral("G008"), 6999, 2, 13998);
}

// A recompute over a chain that is already right writes nothing; one that changes one row from
// the middle on writes only the rows whose figures changed.
TEST_F(StockLedgerTest, WritesOnlyRowsWhoseFiguresChanged)
{
    addGoods(QStringLiteral("G006"));
    std::vector<qint64> ids;
    for (int day = 1; day <= 5; ++day)
        ids.push_back(addLedger(QStringLiteral("G006"), QStringLiteral("2024-03-0%1").arg(day), QStringLiteral("cj"), 1, 2, 2));
    posting::recalcStockLedger(c(), ids.front(), false);

    int updates = 0;
    db::Connection::setStatementHook([&updates](int, const QString& sql) {
        if (sql.startsWith(QLatin1String("update"))) ++updates;
    });
    posting::recalcStockLedger(c(), ids.front(), false);
    EXPECT_EQ(updates, 0);

    // A sale appended on the last day changes that day only: one ledger row and the goods row.
    const qint64 sale = addLedger(QStringLiteral("G006"), QStringLiteral("2024-03-05"), QStringLiteral("xs"), 1, 3, 3);
    posting::recalcStockLedger(c(), sale, false);
    EXPECT_EQ(updates, 2);
    clearFailure();
    // S = 5-1 = 4 at A 2: V = 8
    expectRow(sale, {5, 10, 4, 2, 8});
}

// A failure part-way leaves the chain, the goods row and (in mode "1") the row as they were, and a
// caller's own transaction decides about the whole.
TEST_F(StockLedgerTest, AFailureLeavesNothingHalfWritten)
{
    addGoods(QStringLiteral("G007"));
    const qint64 a = addLedger(QStringLiteral("G007"), QStringLiteral("2024-03-01"), QStringLiteral("cj"), 10, 30, 3);
    const qint64 b = addLedger(QStringLiteral("G007"), QStringLiteral("2024-03-02"), QStringLiteral("xs"), 4, 20, 5);
    posting::recalcStockLedger(c(), a, false);

    failAt(QStringLiteral("update jxc_goods "), 1);  // after both ledger rows were rewritten
    EXPECT_THROW(posting::recalcStockLedger(c(), a, true), db::DbError);
    clearFailure();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where id=?"), {a}), 1);
    expectRow(b, {10, 30, 6, 3, 18});
    expectGoods(QStringLiteral("G007"), 6, 3, 18);

    {
        db::Transaction outer(c());
        posting::recalcStockLedger(c(), a, true);
        // inside the caller's transaction the work is visible ...
        expectRow(b, {0, 0, -4, 3, -12});
    }  // ... and goes with the caller's rollback
    expectRow(b, {10, 30, 6, 3, 18});
}

}  // namespace jxc::test
