// The goods pickers' lists read on demand: what a search key lists, in the kind's order, with the
// kind's own bound values kept in place, and the rows read a block at a time. Goods: G1 扳手
// (short code BS, barcode 6901, colour 红色), G2 五折50%刀 (specification A_B), G3 螺丝
// (specification 500), and the disabled G4 扳手旧.

#include "support/posting/docfixture.h"

#include "docframe/goodslist.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// A kind's list as the receipt picker writes it without a supplier: no table alias.
const QString kPlainList = QStringLiteral("select *,g_kc as kc_sl from jxc_goods where coalesce(g_jy,0)=0 and "
                                          "g_sn<>'00000000' order by g_cgpl desc,g_sn");

class FrameServiceGoodsListTest : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        for (const char* g : {"G1", "G2", "G3", "G4"}) addGoods(QString::fromLatin1(g), 1.0, 10.0);
        c().exec(QStringLiteral("update jxc_goods set g_name='扳手',g_jm='BS',g_sptm='6901',gg_name='10mm',color_name='红色',"
                                "g_cgpl=1,gc_sn='1000',g_jy=0 where g_sn='G1'"));
        c().exec(QStringLiteral("update jxc_goods set g_name='五折50%刀',g_jm='WZD',g_sptm='6902',gg_name='A_B',g_cgpl=5,"
                                "gc_sn='1001',g_jy=0,g_kc=7 where g_sn='G2'"));
        c().exec(QStringLiteral("update jxc_goods set g_name='螺丝',g_jm='LS',g_sptm='6903',gg_name='500',color_name='蓝色',"
                                "g_cgpl=0,gc_sn='1001',g_jy=0 where g_sn='G3'"));
        c().exec(QStringLiteral("update jxc_goods set g_name='扳手旧',g_sptm='6904',g_jy=1 where g_sn='G4'"));
    }
    // The codes listed, in order, each read through its row's block.
    QStringList listed(const QString& sql, const db::Params& params, const QString& key)
    {
        db::Query q(&c(), {});
        q.openOnDemand(docframe::goodsListOnDemand(sql, params, key));
        QStringList codes;
        for (q.first(); !q.eof(); q.next()) {
            EXPECT_EQ(q.field(QStringLiteral("kc_sl")).asFloat(), q.field(QStringLiteral("g_kc")).asFloat());
            EXPECT_FALSE(q.field(QStringLiteral("g_name")).asString().isEmpty());
            codes << q.field(QStringLiteral("g_sn")).asString();
        }
        return codes;
    }
};

struct SearchCase {
    const char* name;
    const char* key;
    const char* codes;  // listed, comma-separated
};

class FrameServiceGoodsListSearch : public FrameServiceGoodsListTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(FrameServiceGoodsListSearch, ListsTheGoodsThatHoldTheKeyInTheKindsOrder)
{
    const SearchCase& k = GetParam();
    EXPECT_EQ(listed(kPlainList, {}, QString::fromUtf8(k.key)).join(QLatin1Char(',')), QString::fromUtf8(k.codes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServiceGoodsListSearch,
    testing::Values(SearchCase{"NoKeyListsEveryEnabledGoods", "", "G2,G1,G3"},
                    SearchCase{"CodeInLowerCase", "g1", "G1"},
                    SearchCase{"ShortCodeInLowerCase", "bs", "G1"},
                    SearchCase{"Name", "扳手", "G1"},
                    SearchCase{"Colour", "红", "G1"},
                    SearchCase{"BarcodeOfSeveral", "690", "G2,G1,G3"},
                    // The wildcards are what they look like: 50% is not 500, _ is not any sign.
                    SearchCase{"PercentIsItself", "50%", "G2"},
                    SearchCase{"UnderscoreIsItself", "_", "G2"},
                    SearchCase{"NothingHoldsIt", "x9", ""}),
    [](const testing::TestParamInfo<SearchCase>& i) { return std::string(i.param.name); });

TEST_F(FrameServiceGoodsListTest, TheKindsOwnValuesStayBeforeTheSearchsAndItsOrderHolds)
{
    // A class and a partner-like condition of the kind, in a descending order of its own.
    const QString sql = QStringLiteral(
        "select a.*,a.g_kc as kc_sl from jxc_goods a where coalesce(a.g_jy,0)=0 and a.gc_sn=? and exists "
        "(select 1 from jxc_goods b where b.g_sn=a.g_sn and b.g_sptm<>?) order by a.g_sn desc");
    EXPECT_EQ(listed(sql, {QStringLiteral("1001"), QStringLiteral("0")}, {}), (QStringList{QStringLiteral("G3"), QStringLiteral("G2")}));
    EXPECT_EQ(listed(sql, {QStringLiteral("1001"), QStringLiteral("6903")}, QStringLiteral("69")), QStringList{QStringLiteral("G2")});
    EXPECT_TRUE(listed(sql, {QStringLiteral("1000"), QStringLiteral("0")}, QStringLiteral("螺丝")).isEmpty());
}

}  // namespace
