// The barcode box's goods lookup of every document window: which goods a code names in either
// order, the unit and note it stands for, and the raise of a line scanned before. Goods: B9 and
// A1 share the barcode 6901 (B9 entered first); A1 is also sold by the 箱 of 12 (BOX1) and
// under the extra barcode ALT1 with a note; C5's own code is "BOX1X" and its barcode is A1's code.

#include "support/posting/docfixture.h"

#include "core/loginstate.h"
#include "docframe/goodslookup.h"

#include <gtest/gtest.h>

using namespace jxc;
using docframe::LookupOrder;

namespace {

class FrameServiceScanTest : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("B9"), 1.0, 10.0);
        addGoods(QStringLiteral("A1"), 2.0, 10.0);
        addGoods(QStringLiteral("C5"), 3.0, 10.0);
        c().exec(QStringLiteral("update jxc_goods set g_sptm='6901',dw_name='个' where g_sn in ('B9','A1')"));
        c().exec(QStringLiteral("update jxc_goods set g_sptm='A1',dw_name='件' where g_sn='C5'"));
        c().exec(QStringLiteral("update jxc_goods set g_sptm='DISC' where g_sn='00000000'"));
        c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_sj2,g_pjjj) values ('A1','箱','BOX1',12,100,0,96)"));
        c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('A1','ALT1','红色')"));
    }
};

struct LookupCase {
    const char* name;
    const char* code;
    bool extraUnits;
    LookupOrder order;
    const char* goods;
};

class FrameServiceScanLookup : public FrameServiceScanTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(FrameServiceScanLookup, FindsTheGoodsTheCodeNames)
{
    const LookupCase& k = GetParam();
    EXPECT_EQ(docframe::findGoodsByCode(QString::fromUtf8(k.code), k.extraUnits, k.order), QString::fromUtf8(k.goods));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServiceScanLookup,
    testing::Values(
        // Two goods under one barcode: the receipt takes the one entered first, the others the
        // smallest code.
        LookupCase{"SharedBarcodeGoodsFirst", "6901", false, LookupOrder::GoodsFirst, "B9"},
        LookupCase{"SharedBarcodeSmallestCode", "6901", false, LookupOrder::SmallestCode, "A1"},
        // A code that is one goods item's code and another's barcode.
        LookupCase{"CodeAndBarcodeSmallest", "A1", false, LookupOrder::SmallestCode, "A1"},
        LookupCase{"ExtraUnitOff", "BOX1", false, LookupOrder::SmallestCode, ""},
        LookupCase{"ExtraUnitOn", "BOX1", true, LookupOrder::SmallestCode, "A1"},
        LookupCase{"ExtraUnitOnGoodsFirst", "BOX1", true, LookupOrder::GoodsFirst, "A1"},
        LookupCase{"ExtraBarcodeOn", "ALT1", true, LookupOrder::SmallestCode, "A1"},
        LookupCase{"ExtraBarcodeOff", "ALT1", false, LookupOrder::GoodsFirst, ""},
        LookupCase{"DiscountGoodsByCode", "00000000", true, LookupOrder::SmallestCode, ""},
        LookupCase{"DiscountGoodsByBarcode", "DISC", true, LookupOrder::GoodsFirst, ""},
        LookupCase{"Unknown", "nope", true, LookupOrder::SmallestCode, ""},
        LookupCase{"Quote", "6901' or '1'='1", true, LookupOrder::SmallestCode, ""}),
    [](const testing::TestParamInfo<LookupCase>& i) { return std::string(i.param.name); });

TEST_F(FrameServiceScanTest, TheUnitOfACodeIsTheExtraUnitsOrTheBaseWithTheBarcodeNote)
{
    docframe::ScannedUnit box = docframe::scannedUnit(QStringLiteral("A1"), QStringLiteral("BOX1"), true,
                                                      {QStringLiteral("g_sj"), QStringLiteral("g_sj2"), QStringLiteral("g_pjjj"),
                                                       QStringLiteral("nope;drop")});
    EXPECT_TRUE(box.extraUnit);
    EXPECT_EQ(box.unit, QStringLiteral("箱"));
    EXPECT_EQ(box.factor, 12);
    EXPECT_TRUE(box.note.isEmpty());
    // The level column is handed back even when it is 0; a column that is no price is never read.
    EXPECT_EQ(box.unitValues.value(QStringLiteral("g_sj")).toDouble(), 100);
    EXPECT_TRUE(box.unitValues.contains(QStringLiteral("g_sj2")));
    EXPECT_EQ(box.unitValues.value(QStringLiteral("g_sj2")).toDouble(), 0);
    EXPECT_EQ(box.unitValues.value(QStringLiteral("g_pjjj")).toDouble(), 96);
    EXPECT_FALSE(box.unitValues.contains(QStringLiteral("nope;drop")));

    const docframe::ScannedUnit alt = docframe::scannedUnit(QStringLiteral("A1"), QStringLiteral("ALT1"), true);
    EXPECT_FALSE(alt.extraUnit);
    EXPECT_EQ(alt.unit, QStringLiteral("个"));
    EXPECT_EQ(alt.factor, 1);
    EXPECT_EQ(alt.note, QStringLiteral(" 红色"));

    // Without extra units the code stands for the base unit, with no note.
    for (const char* code : {"BOX1", "ALT1"}) {
        const docframe::ScannedUnit u = docframe::scannedUnit(QStringLiteral("A1"), QString::fromLatin1(code), false);
        EXPECT_FALSE(u.extraUnit);
        EXPECT_EQ(u.unit, QStringLiteral("个"));
        EXPECT_EQ(u.factor, 1);
        EXPECT_TRUE(u.note.isEmpty());
    }
}

TEST_F(FrameServiceScanTest, ARescanRaisesOnlyTheOperatorsLineOfThatGoodsAndCode)
{
    // The sale's line kind: amount = price x rate x quantity, cost = cost price x quantity.
    docframe::DocKind k;
    k.type = &posting::docTypeInfo(posting::DocType::XS);
    const QString no = QStringLiteral("XS24030510001");
    auto line = [&](const QString& goods, const QString& code, const QString& op) {
        c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,g_sptm,ls_dj,ls_sl,ls_dzl,ls_zje,ls_zsl,g_zhxs,ls_cbj,ls_zcb,a_name) "
                                "values (?,?,?,7.5,1,0.9,6.75,12,12,8.333,8.333,?)"),
                 {no, goods, code, op});
    };
    line(QStringLiteral("A1"), QStringLiteral("BOX1"), QStringLiteral("other"));
    line(QStringLiteral("A1"), QStringLiteral("BOX1"), adminName);
    line(QStringLiteral("A1"), QStringLiteral("6901"), adminName);
    docframe::EntrySettings s;
    s.moneyDecimals = 2;
    s.totalDecimals = 1;
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        s.ownTotals = own;
        ASSERT_TRUE(docframe::raiseScannedLine(k, no, QStringLiteral("A1"), QStringLiteral("BOX1"), s, QStringLiteral("ls_dzl")));
    }
    // Twice raised: 3 x 7.5 x 0.9 = 20.25 (20.3 at one total decimal), cost 3 x 8.333 = 24.999
    // (25.0), base quantity 12 + 2 x 12.
    EXPECT_EQ(rows(QStringLiteral("select a_name,g_sptm,ls_sl,ls_zsl,ls_zje,ls_zcb from jxc_lsxssp order by id")),
              QStringLiteral("other:BOX1:1:12:6.75:8.333,admin:BOX1:3:36:20.3:25,admin:6901:1:12:6.75:8.333"));
    // No such line of the operator: nothing is raised.
    EXPECT_FALSE(docframe::raiseScannedLine(k, no, QStringLiteral("B9"), QStringLiteral("BOX1"), s, QStringLiteral("ls_dzl")));
}

// A picker's staged row takes the goods' unit and barcode and the price of the column its kind's
// rule names, rounded to the money decimals; a kind priced elsewhere names no column and gets 0.
struct StagedGoodsCase {
    const char* name;
    const char* goods;
    const char* column;
    int decimals;
    const char* shown;  // "price unit barcode", "" for nothing found
};

class FrameServiceStagedGoods : public FrameServiceScanTest, public testing::WithParamInterface<StagedGoodsCase> {};

TEST_P(FrameServiceStagedGoods, TakesTheUnitBarcodeAndTheRulesPrice)
{
    const StagedGoodsCase& k = GetParam();
    c().exec(QStringLiteral("update jxc_goods set g_jj=3.456,g_pjjj=2.5,g_sj1=7.125 where g_sn='A1'"));
    const auto g = docframe::stagedGoods(QString::fromLatin1(k.goods), QString::fromLatin1(k.column), k.decimals);
    const QString shown = g ? QStringLiteral("%1 %2 %3").arg(g->price).arg(g->unit, g->barcode) : QString();
    EXPECT_EQ(shown, QString::fromUtf8(k.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServiceStagedGoods,
    testing::Values(StagedGoodsCase{"PurchasePriceRounded", "A1", "g_jj", 2, "3.46 个 6901"},
                    StagedGoodsCase{"NoMoneyDecimals", "A1", "g_jj", 0, "3 个 6901"},
                    StagedGoodsCase{"AverageCost", "A1", "g_pjjj", 2, "2.5 个 6901"},
                    StagedGoodsCase{"AnotherRulesColumn", "A1", "g_sj1", 2, "7.13 个 6901"},
                    StagedGoodsCase{"PricedElsewhere", "C5", "", 2, "0 件 A1"},
                    StagedGoodsCase{"GoodsNotFound", "NONE", "g_jj", 2, ""}),
    [](const testing::TestParamInfo<StagedGoodsCase>& i) { return std::string(i.param.name); });

}  // namespace
