// The sale's line editors and goods pickers without their windows: the prices an editor proposes,
// the checks of its OK in the clerk's order, the writes of each mode, the picker's lists, staging
// with one stock answer per action, in-grid changes and confirmation, and the gift lines from
// picker and editor. Clock pinned to 2024-03-05, operator "admin", prices and totals at 2
// decimals.

#include "sales/salesfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/query.h"
#include "posting/costprice.h"
#include "sales/salesline.h"
#include "sales/salespicker.h"

#include <gtest/gtest.h>

using namespace jxc;
using sales::SaleLine;

namespace {

class SalesLineTest : public test::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        for (QString* s : {&csKc, &csJhzk, &csZjews, &csActivate, &csCs002}) *s = QStringLiteral("0");
        csZdzk.clear();
    }
    void TearDown() override
    {
        for (QString* s : {&csKc, &csJhzk, &csZjews, &csActivate, &csCs002, &csZdzk}) s->clear();
        SalesTest::TearDown();
    }
    sales::SaleContext entry(const QString& no, const QString& customer = QStringLiteral("K1"))
    {
        return {QStringLiteral("xs"), no, today(), customer};
    }
    SaleLine line(const QString& mode, const QString& goods, double price, double qty, const sales::SaleContext& sale)
    {
        SaleLine l;
        l.mode = mode;
        l.goods = goods;
        l.sale = sale;
        l.price = price;
        l.qty = qty;
        l.total = price * qty;
        l.cost = posting::getCostPrice(c(), goods, today());
        l.unit = text(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {goods});
        return l;
    }
    cmd::Outcome write(SaleLine& l, QList<bool> answers = {}, QStringList* asked = nullptr)
    {
        return cmd::run([&](const cmd::Answers& a) { return sales::writeSaleLine(l, a); }, cmd::scriptedAnswerer(answers, asked),
                        [](const QString&) {});
    }
    cmd::Outcome writeGift(sales::GiftLine& l, QList<bool> answers = {}, QStringList* asked = nullptr)
    {
        return cmd::run([&](const cmd::Answers& a) { return sales::writeGiftLine(l, a); }, cmd::scriptedAnswerer(answers, asked),
                        [](const QString&) {});
    }
    // Goods for the pickers: code, retail price, cost, stock.
    void goods(const QString& sn, double price, double cost, double stock, bool gift = false)
    {
        addGoods(sn, cost, stock);
        c().exec(QStringLiteral("update jxc_goods set g_sj=?,g_iszp=?,dw_name='个',g_jy=0 where g_sn=?"), {price, gift ? -1 : 0, sn});
        // The opening stock in the ledger, which an audit's recompute starts from.
        c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_dj,gl_zje,gl_kc,gl_pjjj,gl_kczje,gl_sqsl,"
                                "gl_sqje) values (?,'2024-01-01','qc','',?,?,?,?,?,?,0,0)"),
                 {sn, stock, cost, stock * cost, stock, cost, stock * cost});
    }
    QStringList listed(sales::SalesPickerService& p, bool byCustomer = false)
    {
        db::Query q(&c(), QStringLiteral("q"));
        q.open(p.goodsListSql(byCustomer, false), p.goodsListParams(byCustomer, false, {}));
        QStringList codes;
        for (q.first(); !q.eof(); q.next()) codes << q.field(QStringLiteral("g_sn")).asString();
        return codes;
    }
    qint64 stagedId(const QString& goods) { return count(QStringLiteral("select id from jxc_tempspxf where g_sn=?"), {goods}); }
    // The sale's lines in entry order: goods, price, quantity, amount, rate, line cost, cost
    // total, own cost, gift mark, amount kept (ls_zhje).
    QString saleLines(const QString& no)
    {
        return rows(QStringLiteral("select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_cbj,ls_zcb,coalesce(ls_cbj2,-1),t_zp,ls_zhje "
                                   "from jxc_lsxssp where gl_djh=? order by id"),
                    {no});
    }
    cmd::Outcome stageBatch(sales::SalesPickerService& p, const QStringList& goods, double qty, const QString& no,
                            bool answer, QStringList* asked)
    {
        return p.stageBatch(goods, qty, no, [answer, asked](const QString& q) {
            if (asked) *asked << q;
            return answer;
        });
    }
};

TEST_F(SalesLineTest, TheEditorProposesTheLevelPriceEvenWhenZeroAndTheCustomersPriceWhenAdding)
{
    csCs013 = QStringLiteral("1");
    c().exec(QStringLiteral("update jxc_goods set g_sj2=0 where g_sn='H'"));
    // K2 is a level-2 customer: the level price 0 stays 0 when a line is changed ...
    EXPECT_EQ(sales::proposedPrice(QStringLiteral("K2"), QStringLiteral("H"), false), 0);
    EXPECT_EQ(sales::proposedPrice(QStringLiteral("K1"), QStringLiteral("H"), false), 12);
    // ... and the add modes take the customer's price, which for level 2 is that same 0; with the
    // quote setting a retail customer's quote wins.
    EXPECT_EQ(sales::proposedPrice(QStringLiteral("K2"), QStringLiteral("H"), true), 0);
    csXsdj = QStringLiteral("1");
    c().exec(QStringLiteral("insert into jxc_khbj (kh_sn,g_sn,kb_dj) values ('K1','H',11.5)"));
    EXPECT_EQ(sales::proposedPrice(QStringLiteral("K1"), QStringLiteral("H"), true), 11.5);
    // A unit's own price for the customer's level: 箱 of H at level 2 is 0, retail 100.
    EXPECT_EQ(sales::unitPrice(QStringLiteral("K1"), QStringLiteral("H"), QStringLiteral("箱"), false), 100);
    EXPECT_EQ(sales::unitPrice(QStringLiteral("K2"), QStringLiteral("H"), QStringLiteral("箱"), false), 0);
    EXPECT_EQ(sales::unitPrice(QStringLiteral("K1"), QStringLiteral("H"), QStringLiteral("瓶"), true), 12);
    const std::array<double, 6> levels = sales::levelPrices(QStringLiteral("H"));
    EXPECT_EQ(std::vector<double>(levels.begin(), levels.end()), (std::vector<double>{12, 11, 0, 9, 0, 0}));
}

TEST_F(SalesLineTest, TheHistoryIsTheCustomersLatestAuditedSalesUnlessSwitchedOff)
{
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G"), 1, 7, 1, 5}});
    writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G"), 2, 6, 1, 5}}, -1, 1,
              QStringLiteral("K2"));
    writeSale(QStringLiteral("XS24030310001"), QStringLiteral("2024-03-03"), {{QStringLiteral("G"), 3, 8, 1, 5}});
    ASSERT_TRUE(audit(QStringLiteral("XS24030110001")).isDone());
    ASSERT_TRUE(audit(QStringLiteral("XS24030210001")).isDone());
    // The third stays pending: not history.
    auto history = [&](bool byCustomer) {
        return rows(sales::historySql(byCustomer, 20), sales::historyParams(QStringLiteral("G"), QStringLiteral("K1"), byCustomer));
    };
    csActivate = QStringLiteral("1");
    ASSERT_TRUE(sales::historyByCustomer());
    EXPECT_EQ(test::rowTexts(c(), sales::historySql(true, 20), sales::historyParams(QStringLiteral("G"), QStringLiteral("K1"), true)).size(), 1);
    EXPECT_TRUE(history(true).contains(QStringLiteral("XS24030110001")));
    for (const char* off : {"0", "False"}) {
        csActivate = QString::fromLatin1(off);
        EXPECT_FALSE(sales::historyByCustomer());
    }
    const QStringList all = test::rowTexts(c(), sales::historySql(false, 20), sales::historyParams(QStringLiteral("G"), {}, false));
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all[0].startsWith(QStringLiteral("2024-03-02")));  // newest document first
}

// The checks of OK in the order the clerk meets them: each row is one line that fails the named
// check first; the settings are csZdzk 0.8, negative stock allowed as the row says.
struct CheckCase {
    const char* name;
    double price;
    double rate;
    double qty;
    double cost;      // the cost field
    bool negativeOk;  // cs_kc
    const char* firstText;
    bool question;
    const char* unit = nullptr;  // an extra unit of G (with extra units on) instead of its own
};

class SalesLineChecks : public SalesLineTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SalesLineChecks, StopOrAskInTheirOrder)
{
    const CheckCase& k = GetParam();
    csZdzk = QStringLiteral("0.8");
    csKc = k.negativeOk ? QStringLiteral("1") : QStringLiteral("0");
    const QString no = proposal();
    SaleLine l = line(sales::mode::kEntryNew, QStringLiteral("G"), k.price, k.qty, entry(no));
    l.rate = k.rate;
    l.cost = k.cost;
    l.total = k.price * k.qty * k.rate;
    if (k.unit) {
        csFzdw = QStringLiteral("1");
        c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('G',?,0)"), {QString::fromUtf8(k.unit)});
        l.unit = QString::fromUtf8(k.unit);
    }
    QStringList asked;
    const cmd::Outcome o = write(l, {false}, &asked);
    if (k.question) {
        EXPECT_EQ(o.status, cmd::Status::Declined);
        EXPECT_EQ(asked, QStringList{QString::fromUtf8(k.firstText)});
    } else {
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, QString::fromUtf8(k.firstText));
        EXPECT_TRUE(asked.isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
}

// G: retail 7.5, average cost 5, stock 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, SalesLineChecks,
    ::testing::Values(CheckCase{"RateZero", 7.5, 0, 25, 9, false, "打折率错误，重新输入！", false},
                      CheckCase{"QtyZeroBeforeLowRate", 7.5, 0.5, 0, 9, false, "数量不能为0或负数，重新输入！", false},
                      // A unit of no factor would sell nothing from the stock.
                      CheckCase{"ZeroFactorUnitBeforeLowRate", 7.5, 0.5, 25, 9, false, "单位换算系数不能为0，重新选择单位！", false,
                                "空"},
                      CheckCase{"LowRateBeforeStock", 7.5, 0.5, 25, 9, false,
                                "商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！", false},
                      CheckCase{"StockRefusedBeforeCost", 3, 1, 25, 9, false, "库存数量小于销售数量，不能出库！", false},
                      CheckCase{"StockAskedWithNegativeStock", 3, 1, 25, 9, true,
                                "库存数量小于销售数量，销售后将产生负库存，继续销售吗?", true},
                      CheckCase{"BelowAverageCost", 4.8, 1, 2, 1, false, "打折后售价小于进价，继续销售吗?", true},
                      CheckCase{"BelowTheCostField", 6, 0.9, 2, 6, false, "该商品销售价格低于其成本价格，是否继续销售?", true}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST_F(SalesLineTest, ATotalTypedWithPriceZeroGivesThePriceAtRateOne)
{
    const QString no = proposal();
    SaleLine l = line(sales::mode::kEntryNew, QStringLiteral("H"), 0, 4, entry(no));
    l.total = 45;
    l.rate = 0.9;
    // The price checks see the price as typed (0) and ask; then 45 / 4 = 11.25 at rate 1.
    QStringList asked;
    ASSERT_TRUE(write(l, {true, true}, &asked).isDone());
    EXPECT_EQ(asked, (QStringList{sales::kBelowAverageQuestion, sales::kBelowCostQuestion}));
    EXPECT_EQ(saleLines(no), QStringLiteral("H:11.25:4:45:1:8:32:8::45"));
}

TEST_F(SalesLineTest, EachModeWritesItsOwnTarget)
{
    csFzdw = QStringLiteral("1");
    const QString no = proposal();
    // A new entry line in the 箱 of 12: costs per line unit and per base unit, the base quantity.
    SaleLine add = line(sales::mode::kEntryNew, QStringLiteral("H"), 120, 2, entry(no));
    add.unit = QStringLiteral("箱");
    add.rate = 0.95;
    add.total = 228;
    add.note = QStringLiteral(" 加急'单 ");
    add.partNo = QStringLiteral("P1");
    add.orderNo = QStringLiteral("O1");
    ASSERT_TRUE(write(add).isDone());
    EXPECT_EQ(rows(QStringLiteral("select dw_name,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zsl,g_zhxs,g_sptm,ls_cbj,ls_zcb,ls_cbj2,t_ph,t_lh,"
                                  "t_khdh,a_name,ls_zhje,g_tmbz,t_zp from jxc_lsxssp where gl_djh=?"),
                   {no}),
              QStringLiteral("箱:120:2:228:0.95:24:12:BOX1:96:192:8:加急‘单:P1:O1:admin:228::"));

    // The same line changed in the entry ("spxs"): back to the base unit.
    const qint64 id = lineId(QStringLiteral("jxc_lsxssp"), no);
    SaleLine change = line(sales::mode::kEntry, QStringLiteral("H"), 12, 3, entry(no));
    change.id = id;
    ASSERT_TRUE(write(change).isDone());
    EXPECT_EQ(saleLines(no), QStringLiteral("H:12:3:36:1:8:24:8::228"));

    // A staged row of the picker, then changed.
    SaleLine staged = line(sales::mode::kStagedAdd, QStringLiteral("G"), 7.5, 2, entry(no));
    ASSERT_TRUE(write(staged).isDone());
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_dj,ts_sl,ts_zje,ts_cbj,ts_zcb,ts_cbj2,a_name from jxc_tempspxf")),
              QStringLiteral("G:7.5:2:15:5:10:5:admin"));
    SaleLine restage = line(sales::mode::kStaged, QStringLiteral("G"), 8, 1, entry(no));
    restage.id = stagedId(QStringLiteral("G"));
    restage.note = QStringLiteral("赠送说明");
    ASSERT_TRUE(write(restage).isDone());
    EXPECT_EQ(rows(QStringLiteral("select ts_dj,ts_sl,ts_zje,t_ph,ts_note from jxc_tempspxf")), QStringLiteral("8:1:8:赠送说明:赠送说明"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 1);
}

TEST_F(SalesLineTest, ANewEntryLineFollowsTheNumberAnotherOperatorTookAlong)
{
    const QString no = proposal();
    draft(no, QStringLiteral("G"), 1, 7.5, {}, QStringLiteral("other"));
    draft(no, QStringLiteral("G"), 2, 7.5);
    SaleLine l = line(sales::mode::kEntryNew, QStringLiteral("H"), 12, 1, entry(no));
    ASSERT_TRUE(write(l).isDone());
    EXPECT_NE(l.sale.number, no);
    EXPECT_EQ(lines(l.sale.number), (QStringList{QStringLiteral("G 个 2x7.5=15"), QStringLiteral("H 瓶 1x12=12")}));
}

TEST_F(SalesLineTest, APendingSalesLineKeepsItsOwnerAndTheAmountsFollowUnlessAuditedMeanwhile)
{
    const QString no = QStringLiteral("XS24030510001");
    writeSale(no, today(), {{QStringLiteral("G"), 2, 7.5, 1, 5}, {QStringLiteral("H"), 1, 12, 1, 8}}, -1, 1);
    const sales::SaleContext pendingSale{QStringLiteral("sh"), no, today(), QStringLiteral("K1")};
    SaleLine l = line(sales::mode::kPending, QStringLiteral("G"), 8, 3, pendingSale);
    l.id = lineId(QStringLiteral("jxc_lsxssp"), no);
    // Another operator changes it on the pending tab.
    adminName = QStringLiteral("other");
    ASSERT_TRUE(write(l).isDone());
    adminName = QStringLiteral("admin");
    // 3 x 8 + 12 = 36; the line stays the document's, under its maker's name, so it never becomes
    // the editor's draft.
    EXPECT_EQ(rows(QStringLiteral("select a_name,ls_zje from jxc_lsxssp where id=?"), {l.id}), QStringLiteral("admin:24"));
    EXPECT_EQ(rows(QStringLiteral("select ls_yfje from jxc_lsxsd")), QStringLiteral("36"));

    // Audited at another workstation meanwhile: refused, unchanged.
    c().exec(QStringLiteral("update jxc_lsxsd set ls_status=1"));
    const QString before = snapshot();
    l.qty = 5;
    const cmd::Outcome o = write(l);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, docframe::kAuditedElsewhereText);
    sales::GiftLine g{sales::mode::kPending, QStringLiteral("G"), l.id, pendingSale, 1, {}, {}, {}};
    EXPECT_EQ(writeGift(g).message, docframe::kAuditedElsewhereText);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SalesLineTest, PickerWithTheDiscountFunctionStagesAsksChangesAndConfirmsInPickingOrder)
{
    csKc = QStringLiteral("1");
    csZjews = QStringLiteral("1");
    csJhzk = QStringLiteral("1");
    csZdzk = QStringLiteral("0.8");
    goods(QStringLiteral("G1"), 20, 6.6667, 30);
    goods(QStringLiteral("G2"), 9, 4, 0.5);
    const QString no = proposal();
    sales::SalesPickerService p(entry(no), false);
    QStringList asked;
    ASSERT_TRUE(stageBatch(p, {QStringLiteral("G1"), QStringLiteral("G2")}, 2, no, true, &asked).isDone());
    // Only G2 is short of one unit: one question for the action.
    EXPECT_EQ(asked, QStringList{sales::kStockShortQuestion});
    const qint64 g1 = stagedId(QStringLiteral("G1"));
    const qint64 g2 = stagedId(QStringLiteral("G2"));
    // 20 x 2 x 0.85 = 34.
    EXPECT_TRUE(p.changeStaged(g1, sales::StagedCell::Rate, QStringLiteral("0.85")).message.isEmpty());
    // 0.6 is below the lowest rate: said, and back to 1.
    EXPECT_EQ(p.changeStaged(g2, sales::StagedCell::Rate, QStringLiteral("0.6")).message, sales::minimumRateText(QStringLiteral("0.8")));
    ASSERT_TRUE(p.changeStaged(g2, sales::StagedCell::Qty, QStringLiteral("0")).isDone());
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_dzl,ts_sl,ts_zje from jxc_tempspxf order by id")),
              QStringLiteral("G1:0.85:2:34,G2:1:1:9"));

    QString number = no;
    ASSERT_TRUE(p.confirmStaged(number, today()).isDone());
    EXPECT_EQ(number, no);
    // Cost 6.6667 shown as 6.67; 2 x 6.67 = 13.34. The amount is kept in ls_zhje.
    EXPECT_EQ(saleLines(no), QStringLiteral("G1:20:2:34:0.85:6.67:13.34:6.67::34,G2:9:1:9:1:4:4:4::9"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

TEST_F(SalesLineTest, WithoutNegativeStockTheListHidesEmptyGoodsAndOneRefusalCoversTheShortOnes)
{
    csKc = QStringLiteral("0");
    goods(QStringLiteral("A8"), 10, 1, 8);
    goods(QStringLiteral("B025"), 10, 1, 0.25);
    goods(QStringLiteral("C0"), 10, 1, 0);
    goods(QStringLiteral("D4"), 10, 1, 4);
    const QString no = proposal();
    sales::SalesPickerService p(entry(no), false);
    const QStringList codes = listed(p);
    EXPECT_FALSE(codes.contains(QStringLiteral("C0")));
    EXPECT_TRUE(codes.contains(QStringLiteral("B025")));
    QStringList asked;
    const cmd::Outcome o = stageBatch(p, {QStringLiteral("A8"), QStringLiteral("B025"), QStringLiteral("D4")}, 6, no, true, &asked);
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, sales::kPickerStockText);
    EXPECT_TRUE(asked.isEmpty());
    // The stock is tested against one unit, not the default quantity.
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ts_sl,ts_zje from jxc_tempspxf order by id")), QStringLiteral("A8:6:60,D4:6:60"));
    // With negative stock allowed the empty goods are listed too.
    csKc = QStringLiteral("1");
    EXPECT_TRUE(listed(p).contains(QStringLiteral("C0")));
}

TEST_F(SalesLineTest, TheCustomersListHoldsGoodsOfItsAuditedSalesOnceAndSortsByAFixedColumn)
{
    writeSale(QStringLiteral("XS24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("H"), 1, 12, 1, 8}, {QStringLiteral("H"), 1, 12, 1, 8}});
    ASSERT_TRUE(audit(QStringLiteral("XS24030110001")).isDone());
    writeSale(QStringLiteral("XS24030210001"), QStringLiteral("2024-03-02"), {{QStringLiteral("G"), 1, 7.5, 1, 5}});
    sales::SalesPickerService p(entry(proposal()), false);
    EXPECT_EQ(listed(p, true), QStringList{QStringLiteral("H")});
    EXPECT_EQ(sales::SalesPickerService::goodsListOrder(QStringLiteral("kc_sl"), true, true), QStringLiteral(" order by a.g_kc desc,a.g_sn"));
    EXPECT_TRUE(sales::SalesPickerService::goodsListOrder(QStringLiteral("g_sn;drop table x"), false, false).isEmpty());
}

TEST_F(SalesLineTest, GiftGoodsAreStagedAtPriceZeroAndBecomeGiftLinesWithTheirCost)
{
    goods(QStringLiteral("Z1"), 30, 2.5, 10, true);
    goods(QStringLiteral("Z0"), 30, 2, 0, true);
    const QString no = proposal();
    sales::SalesPickerService gifts(entry(no), true);
    EXPECT_EQ(listed(gifts), QStringList{QStringLiteral("Z1")});

    // The editor's gift row: quantity 3 at cost 2.5.
    sales::GiftLine g{sales::mode::kStagedAdd, QStringLiteral("Z1"), 0, entry(no), 3, QStringLiteral("样品"), {}, {}};
    ASSERT_TRUE(writeGift(g).isDone());
    EXPECT_EQ(gifts.giftAddCheck(QStringLiteral("Z1"), 10).message, sales::kGiftDuplicateText);
    csKc = QStringLiteral("0");
    EXPECT_EQ(gifts.giftAddCheck(QStringLiteral("Z0"), 0).message, sales::kGiftNoStockText);
    csKc.clear();
    EXPECT_TRUE(gifts.giftAddCheck(QStringLiteral("Z0"), 0).isDone());
    // The double click stages one more at once.
    ASSERT_TRUE(cmd::run([&](const cmd::Answers& a) { return gifts.stageGift(QStringLiteral("Z1"), a); }, cmd::scriptedAnswerer({}),
                         [](const QString&) {})
                    .isDone());
    QString number = no;
    ASSERT_TRUE(gifts.confirmStaged(number, today()).isDone());
    // Price and amount 0, rate 1, the gift mark, the cost; no own cost from the picker.
    EXPECT_EQ(saleLines(no), QStringLiteral("Z1:0:3:0:1:2.5:7.5:-1:(赠品):0,Z1:0:1:0:1:2.5:2.5:-1:(赠品):0"));

    // Changed in the entry by the gift editor: the own cost follows.
    sales::GiftLine e{sales::mode::kEntry, QStringLiteral("Z1"), lineId(QStringLiteral("jxc_lsxssp"), no, 1), entry(no), 2, {}, {}, {}};
    QStringList asked;
    ASSERT_TRUE(writeGift(e, {}, &asked).isDone());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select ls_sl,ls_zsl,ls_zcb,ls_cbj2 from jxc_lsxssp where id=?"), {e.id}), QStringLiteral("2:2:5:2.5"));
    // More than the stock asks whatever the stock setting says.
    e.qty = 11;
    EXPECT_EQ(writeGift(e, {false}, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{sales::kGiftStockQuestion});

    // The audited sale books the gifts' cost: nothing received, cost 5 x 2.5.
    draft(no, QStringLiteral("G"), 1, 7.5);
    QString saved;
    ASSERT_TRUE(save(input(no, 7.5, 0), {true}, &saved).isDone());
    ASSERT_TRUE(sales::auditSale(saved).isDone());
    EXPECT_EQ(rows(QStringLiteral("select sum(gl_sl),sum(gl_zje) from jxc_goodslist where gl_djh=? and g_sn='Z1'"), {saved}),
              QStringLiteral("5:0"));
    // Profit: 7.5 - 5 (G) - 12.5 (gifts) = -10.
    EXPECT_EQ(text(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh=?"), {saved}), QStringLiteral("-10"));
}

TEST_F(SalesLineTest, APendingSaleTakesPickedLinesOnlyWhilePending)
{
    const QString no = QStringLiteral("XS24030510001");
    writeSale(no, today(), {{QStringLiteral("G"), 2, 7.5, 1, 5}}, -1, 1);
    const sales::SaleContext pendingSale{QStringLiteral("sh"), no, today(), QStringLiteral("K1")};
    sales::SalesPickerService p(pendingSale, false);
    ASSERT_TRUE(stageBatch(p, {QStringLiteral("H")}, 2, no, true, nullptr).isDone());
    ASSERT_TRUE(p.confirmStagedInto(no).isDone());
    // 15 + 2 x 12.
    EXPECT_EQ(rows(QStringLiteral("select ls_yfje from jxc_lsxsd")), QStringLiteral("39"));

    ASSERT_TRUE(stageBatch(p, {QStringLiteral("G")}, 1, no, true, nullptr).isDone());
    c().exec(QStringLiteral("update jxc_lsxsd set ls_status=1"));
    const QString before = snapshot();
    EXPECT_EQ(p.confirmStagedInto(no).message, docframe::kAuditedElsewhereText);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 1);
}

}  // namespace
