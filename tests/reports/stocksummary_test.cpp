// The purchase-sales-stock summary and the two repairs behind it: the build against real audits
// (worked figures at price and at cost, the period option, the discount goods), the outbound
// cost-price sync (ledger rows, document lines per line unit, headers' totals and profit) and the
// difference check (which goods it repairs, the refusal under FIFO costing).

#include "support/posting/docfixture.h"

#include "core/settings.h"
#include "platform/db/query.h"
#include "reports/costsync.h"
#include "reports/stocksummary.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace jxc;
using namespace jxc::reports;
using namespace Qt::StringLiterals;

namespace {

class StockSummaryTest : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        csCs023 = u"1"_s;
    }
    void goods(const QString& sn)
    {
        addGoods(sn);
        c().exec(u"update jxc_goods set gc_sn='1000',g_name=? where g_sn=?"_s, {u"名"_s + sn, sn});
    }
    void audited(const QString& no) { ASSERT_TRUE(audit(no).isDone()) << no.toStdString(); }
    // Goods A in July: receipt 20 @ 3 (07-02), sale 5 @ 6 at cost 3 (07-04), customer return 2 @ 6 (07-08).
    void goodsA()
    {
        goods(u"A"_s);
        writeReceipt(u"CJ24070210001"_s, u"2024-07-02"_s, {{u"A"_s, 20, 3}});
        audited(u"CJ24070210001"_s);
        writeSale(u"XS24070410001"_s, u"2024-07-04"_s, {{u"A"_s, 5, 6, 1, 3}});
        audited(u"XS24070410001"_s);
        writeSalesReturn(u"XT24070810001"_s, u"2024-07-08"_s, {{u"A"_s, 2, 6, 1, 3}});
        audited(u"XT24070810001"_s);
    }
    // Goods B: receipt 4 @ 20 (07-01), sale 2 @ 30 (07-10) at the cost of then, 20; then a receipt
    // 4 @ 26 dated 07-05, audited last, which makes the cost at the sale (80 + 104) / 8 = 23.
    void goodsB(double factor = 1)
    {
        goods(u"B"_s);
        writeReceipt(u"CJ24070110001"_s, u"2024-07-01"_s, {{u"B"_s, 4, 20}});
        audited(u"CJ24070110001"_s);
        writeSale(u"XS24071010001"_s, u"2024-07-10"_s, {{u"B"_s, 2 / factor, 30 * factor, factor, 20 * factor}});
        audited(u"XS24071010001"_s);
        writeReceipt(u"CJ24070510001"_s, u"2024-07-05"_s, {{u"B"_s, 4, 26}});
        audited(u"CJ24070510001"_s);
    }
    static StockSummaryInput july(bool atCost = false, bool periodOnly = true)
    {
        StockSummaryInput in;
        in.from = QDate(2024, 7, 1);
        in.to = QDate(2024, 7, 31);
        in.atCost = atCost;
        in.periodOnly = periodOnly;
        in.operatorName = u"admin"_s;
        return in;
    }
    // The summary's rows: g_sn then opening, in, out and closing (quantity/amount), and at cost the
    // difference; rows joined by "; ".
    QString summary(const StockSummaryInput& in)
    {
        EXPECT_TRUE(buildStockSummary(c(), in).isDone());
        const LedgerReportSql q = stockSummarySql(in);
        db::Query r(&c(), u"sums"_s);
        r.open(q.sql, q.params);
        QStringList out;
        for (r.first(); !r.eof(); r.next()) {
            auto f = [&](const char* n) { return r.field(QString::fromLatin1(n)).asString(); };
            QString row = f("g_sn") + u' ' + f("gl_kc") + u'/' + f("gl_kczje") + u' ' + f("rksl") + u'/' + f("rkzje") +
                          u' ' + f("cksl") + u'/' + f("ckzje") + u' ' + f("glkc") + u'/' + f("glkczje");
            if (in.atCost) row += u" 差额 "_s + f("cesl") + u'/' + f("ceje");
            out << row;
        }
        return out.join(u"; "_s);
    }
    QString saleRow() { return rows(u"select gl_cbj,gl_zcb,gl_lr from jxc_goodslist where gl_djh='XS24071010001' and g_sn='B'"_s); }
    QString saleLine() { return rows(u"select ls_cbj,ls_zcb from jxc_lsxssp where gl_djh='XS24071010001'"_s); }
    QString saleProfit() { return text(u"select ls_lr from jxc_lsxsd where gl_djh='XS24071010001'"_s); }
};

TEST_F(StockSummaryTest, WorkedFiguresAtPriceAndAtCost)
{
    goodsA();
    // In: 20 @ 3 + the return 2 @ 6 = 22/72; out: 5 @ 6 = 30; closing 17 at 3 = 51.
    EXPECT_EQ(summary(july()), u"A 0/0 22/72 5/30 17/51");
    // At cost the return comes in at 2 × 3 = 6 (66 in all) and the sale goes out at 5 × 3 = 15:
    // 0 + 66 - 15 = 51, no difference.
    EXPECT_EQ(summary(july(true)), u"A 0/0 22/66 5/15 17/51 差额 0/0");
}

TEST_F(StockSummaryTest, PeriodOptionOpeningAndStockTake)
{
    goodsA();
    goods(u"C"_s);
    writeReceipt(u"CJ24061010001"_s, u"2024-06-10"_s, {{u"C"_s, 10, 2}});  // before July only
    audited(u"CJ24061010001"_s);
    goods(u"D"_s);
    writeReceipt(u"CJ24070310001"_s, u"2024-07-03"_s, {{u"D"_s, 10, 1}});
    audited(u"CJ24070310001"_s);
    // A stock take that finds 2 fewer lowers the inbound quantity by 2 (its row is signed).
    c().exec(u"insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_zje,gl_dj,gl_kc,gl_kczje) "
             "values ('D','2024-07-20','pd','PD24072010001',-2,-2,1,8,8)"_s);
    EXPECT_EQ(summary(july()), u"A 0/0 22/72 5/30 17/51; D 0/0 8/8 0/0 8/8") << "only the items that moved in July";
    EXPECT_EQ(summary(july(false, false)), u"A 0/0 22/72 5/30 17/51; C 10/20 0/0 0/0 10/20; D 0/0 8/8 0/0 8/8")
        << "every item with rows up to the end, the still one with equal opening and closing";
    StockSummaryInput august = july(false, false);
    august.from = QDate(2024, 8, 1);
    august.to = QDate(2024, 8, 31);
    EXPECT_EQ(summary(august), u"A 17/51 0/0 0/0 17/51; C 10/20 0/0 0/0 10/20; D 8/8 0/0 0/0 8/8");
    august.key = u"名C"_s;
    EXPECT_EQ(summary(august), u"C 10/20 0/0 0/0 10/20");
}

TEST_F(StockSummaryTest, DiscountGoodsCarriesItsTotalsOnly)
{
    goodsA();
    c().exec(u"insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_zje,gl_kc,gl_kczje) values "
             "('00000000','2024-07-04','xs','XS24070410001',0,-0.5,0,0),"
             "('00000000','2024-07-02','cj','CJ24070210001',0,-1,0,0)"_s);
    EXPECT_EQ(summary(july()), u"00000000 0/0 0/-1 0/-0.5 0/0; A 0/0 22/72 5/30 17/51");
}

// A file's summary sums the rows it reads, a server's has the engine sum them: every kind, sign
// and gap in a row must come out alike both ways, at price and at cost, on either engine.
TEST_F(StockSummaryTest, TheEngineAndTheProgramSumTheLedgerAlike)
{
    for (const char* sn : {"A", "B", "C"}) goods(QString::fromLatin1(sn));
    struct Row {
        const char* goods;
        const char* date;
        const char* kind;  // nullptr: no kind
        QVariant qty, amount, cost;
    };
    const QVariant none;
    std::vector<Row> rows{
        {"A", "2024-07-01", "cj", 10, 30, none},     {"A", "2024-07-02", "xs", 4, 24, 12},
        {"A", "2024-07-03", "xs", -1, -6, -3},       {"A", "2024-07-03", "xs", 0, 5, 1},
        {"A", "2024-07-04", "xt", 2, 12, 6},         {"A", "2024-07-05", "ct", -3, -9, none},
        {"A", "2024-07-06", "pd", -2, -6, none},     {"A", "2024-07-07", "qc", 5, 15, none},
        {"B", "2024-07-01", "lt", 1, 2, none},       {"B", "2024-07-02", "sc", 7, 21, none},
        {"B", "2024-07-03", "ly", 2, 6, none},       {"B", "2024-07-04", "st", 1, 3, none},
        {"B", "2024-07-06", "zz", 9, 90, none},
        {"B", "2024-07-07", nullptr, 9, 90, none},   {"B", "2024-07-08", "xs", none, 8, 4},
        {"B", "2024-07-09", "xs", 3, none, none},    {"B", "2024-07-10", "pd", none, none, none},
        {"C", "2024-06-30", "cj", 100, 300, none},   {"C", "2024-08-01 00:00:00", "xs", 1, 1, 1},
        {"C", "2024-07-31 23:59:59", "xs", 2, 20, 8}, {"00000000", "2024-07-02", "xs", 1, -1, none},
    };
    // A file compares the kinds without regard to case, as it does every text; the server's sums
    // compare the program's own lower-case codes as written.
    if (!test::onServer()) rows.push_back({"B", "2024-07-05", "XS", 9, 90, 45});
    int id = 0;
    for (const Row& r : rows)
        c().exec(u"insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_zje,gl_zcb) values (?,?,?,?,?,?,?)"_s,
                 {QString::fromLatin1(r.goods), QString::fromLatin1(r.date),
                  r.kind ? QVariant(QString::fromLatin1(r.kind)) : none, u"T%1"_s.arg(++id), r.qty, r.amount, r.cost});
    auto sums = [&](bool atCost, MovementSumming by) {
        std::vector<GoodsMovements> m = periodMovements(c(), u"2024-07-01"_s, u"2024-07-31 23:59:59"_s, atCost, by);
        std::sort(m.begin(), m.end(), [](const GoodsMovements& a, const GoodsMovements& b) { return a.goods < b.goods; });
        QStringList out;
        for (const GoodsMovements& g : m)
            out << u"%1 %2/%3 %4/%5"_s.arg(g.goods).arg(g.inQty).arg(g.inAmount).arg(g.outQty).arg(g.outAmount);
        return out.join(u"; "_s);
    };
    // A: in 10 (cj) + 1 (the sale of -1) + 2 (xt) - 2 (pd) + 5 (qc) = 16 for 30 + 6 + 12 - 6 + 15 = 57
    // (at cost the sale and the xt row count 3 and 6: 48); out 4 (xs) + 3 (ct) for 24 + 9 (at cost
    // 12 + 9). B: an unknown or missing kind and a missing figure count nothing. C: the
    // period's bounds.
    const bool file = !test::onServer();
    EXPECT_EQ(sums(false, MovementSumming::ByEngine), file ? u"A 16/57 7/33; B 8/23 15/99; C 0/0 2/20"_s
                                                            : u"A 16/57 7/33; B 8/23 6/9; C 0/0 2/20"_s);
    EXPECT_EQ(sums(false, MovementSumming::ByReading), sums(false, MovementSumming::ByEngine));
    EXPECT_EQ(sums(true, MovementSumming::ByEngine), file ? u"A 16/48 7/21; B 8/23 15/54; C 0/0 2/8"_s
                                                           : u"A 16/48 7/21; B 8/23 6/9; C 0/0 2/8"_s);
    EXPECT_EQ(sums(true, MovementSumming::ByReading), sums(true, MovementSumming::ByEngine));
}

TEST_F(StockSummaryTest, DifferenceCheckRepairsTheSaleAtTheLedgersCost)
{
    goodsB();
    // Cost mode: in 184, out at the posted cost 2 × 20 = 40, closing 6 × 23 = 138: 184 - 40 - 138 = 6.
    EXPECT_EQ(summary(july(true)), u"B 0/0 8/184 2/40 6/138 差额 0/6");
    EXPECT_EQ(goodsToRepair({{u"B"_s, 6}}), QStringList{u"B"_s});
    cmd::Answers yes;
    yes.accept(differenceCheckQuestion());
    const cmd::Outcome o = checkDifferences(c(), {u"B"_s}, u"2024-07-01"_s, false, yes);
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, u"单价同步完成！");
    EXPECT_EQ(saleRow(), u"23:46:14") << "60 - 2 × 23 = 14";
    EXPECT_EQ(saleLine(), u"20:40") << "the document's lines only with the box ticked";
    EXPECT_EQ(summary(july(true)), u"B 0/0 8/184 2/46 6/138 差额 0/0");
}

TEST_F(StockSummaryTest, SyncWithTheBoxRewritesLinesPerLineUnitAndTheProfit)
{
    for (double factor : {1.0, 3.0}) {
        SCOPED_TRACE(factor);
        c().exec(u"delete from jxc_goods"_s);
        for (const char* t : {"jxc_goodslist", "jxc_jhd", "jxc_jhsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_ysyfk"})
            c().exec(u"delete from "_s + QString::fromLatin1(t));
        // A sale of 2 base units; with factor 3 it is 2/3 of a box of 3 at 90 the box.
        goodsB(factor);
        cmd::Answers yes;
        yes.accept(costSyncQuestion());
        ASSERT_TRUE(syncOutboundCosts(c(), u"2024-07-01"_s, true, yes).isDone());
        EXPECT_EQ(saleRow(), u"23:46:14");
        // The line's cost per line unit is 23 × its factor; its cost total 2 base units × 23 = 46.
        EXPECT_EQ(saleLine(), factor == 1 ? u"23:46"_s : u"69:46"_s);
        EXPECT_EQ(saleProfit(), u"14") << "the header's profit follows its lines: 60 - 46";
    }
}

TEST_F(StockSummaryTest, SyncRewritesRequisitionsAndTheirHeaders)
{
    goodsB();
    writeRequisition(u"LY24071210001"_s, u"2024-07-12"_s, {{u"B"_s, 1, 20}});
    audited(u"LY24071210001"_s);
    // Posted after the late receipt, the requisition already went out at 23; put it back at 20
    // as if it had been posted before the receipt.
    c().exec(u"update jxc_goodslist set gl_dj=20,gl_zje=20 where gl_djh='LY24071210001'"_s);
    c().exec(u"update jxc_bmlysp set ly_dj=20,ly_zje=20 where gl_djh='LY24071210001'"_s);
    c().exec(u"update jxc_bmlyd set ly_zje=20 where gl_djh='LY24071210001'"_s);
    cmd::Answers yes;
    yes.accept(costSyncQuestion());
    ASSERT_TRUE(syncOutboundCosts(c(), u"2024-07-01"_s, true, yes).isDone());
    EXPECT_EQ(rows(u"select gl_dj,gl_zje from jxc_goodslist where gl_djh='LY24071210001'"_s), u"23:23");
    EXPECT_EQ(rows(u"select ly_dj,ly_zje from jxc_bmlysp where gl_djh='LY24071210001'"_s), u"23:23");
    EXPECT_EQ(text(u"select ly_zje from jxc_bmlyd where gl_djh='LY24071210001'"_s), u"23");
}

TEST_F(StockSummaryTest, SyncLeavesTheDiscountGoodsAndEarlierRowsAlone)
{
    goodsB();
    c().exec(u"insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_zje,gl_cbj,gl_zcb,gl_lr) values "
             "('00000000','2024-07-10','xs','XS24071010001',0,-0.5,7,7,-0.5)"_s);
    EXPECT_EQ(goodsWithOutboundRows(c(), u"2024-07-01"_s), QStringList{u"B"_s});
    EXPECT_TRUE(goodsWithOutboundRows(c(), u"2024-07-11"_s).isEmpty()) << "nothing went out from that date";
    cmd::Answers yes;
    yes.accept(costSyncQuestion());
    ASSERT_TRUE(syncOutboundCosts(c(), u"2024-07-11"_s, false, yes).isDone());
    EXPECT_EQ(saleRow(), u"20:40:20") << "the sale lies before the start date";
    ASSERT_TRUE(syncOutboundCosts(c(), u"2024-07-01"_s, false, yes).isDone());
    EXPECT_EQ(saleRow(), u"23:46:14");
    EXPECT_EQ(rows(u"select gl_cbj,gl_zcb,gl_lr from jxc_goodslist where g_sn='00000000'"_s), u"7:7:-0.5");
}

TEST_F(StockSummaryTest, WhichGoodsTheCheckRepairs)
{
    EXPECT_EQ(goodsToRepair({{u"A"_s, 1}, {u"B"_s, -1}, {u"C"_s, 1.01}, {u"D"_s, -6}, {u"00000000"_s, 50},
                             {u"E"_s, 1.000000001}}),
              (QStringList{u"C"_s, u"D"_s}))
        << "beyond ±1 only, never the discount goods, and a difference of 1 in floating noise is 1";
}

TEST_F(StockSummaryTest, NeitherRepairRunsUnderFifoCosting)
{
    goodsB();
    csCs032 = u"1"_s;
    const QString before = snapshot();
    cmd::Answers yes;
    yes.accept(costSyncQuestion());
    yes.accept(differenceCheckQuestion());
    for (const cmd::Outcome& o : {syncOutboundCosts(c(), u"2024-07-01"_s, true, yes),
                                  checkDifferences(c(), {u"B"_s}, u"2024-07-01"_s, true, yes)}) {
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, costSyncFifoRefusal());
    }
    EXPECT_EQ(snapshot(), before);
    csCs032 = u"0"_s;
}

TEST_F(StockSummaryTest, TheRepairsAskFirst)
{
    goodsB();
    const QString before = snapshot();
    EXPECT_EQ(syncOutboundCosts(c(), u"2024-07-01"_s, true, {}).message,
              u"价格同步会修改数据，\r\n\r\n并且不可恢复。现在是否同步？");
    EXPECT_EQ(checkDifferences(c(), {u"B"_s}, u"2024-07-01"_s, true, {}).message,
              u"金额核对会修改数据，\r\n\r\n并且不可恢复。现在是否核对？");
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
