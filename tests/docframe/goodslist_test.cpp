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

// A kind's list written without a table alias: its order still holds outside.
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

// A kind's list from its values. Besides G1-G4: G3 is out of stock and the most sold; the
// discount goods would come first by purchases. Supplier S1 has an audited receipt of G2 and a
// pending one of G3, S2 a pending one of G1.
struct SpecCase {
    const char* name;
    const char* conditions;
    const char* classSn;   // "" for every class
    int partner;           // 0 every goods item, 1 any of S1's receipts, 2 only its audited ones
    const char* order;     // "" for the kind's own
    const char* defaultOrder;  // "" for the frame's, by purchases
    bool discountGoods;
    const char* codes;
};

class FrameServiceGoodsListSpec : public FrameServiceGoodsListTest, public testing::WithParamInterface<SpecCase> {
protected:
    void SetUp() override
    {
        FrameServiceGoodsListTest::SetUp();
        c().exec(QStringLiteral("update jxc_goods set g_xspl=0"));
        c().exec(QStringLiteral("update jxc_goods set g_kc=0,g_xspl=3 where g_sn='G3'"));
        c().exec(QStringLiteral("update jxc_goods set g_cgpl=9,g_jy=0,g_xspl=0 where g_sn='00000000'"));
        addSupplier(QStringLiteral("S1"));
        addSupplier(QStringLiteral("S2"));
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G2"), 1, 3}});
        ASSERT_TRUE(audit(QStringLiteral("CJ24030110001")).isDone());
        writeReceipt(QStringLiteral("CJ24030110002"), QStringLiteral("2024-03-01"),
                     {{QStringLiteral("G3"), 1, 3}, {QStringLiteral("G3"), 2, 3}});
        writeReceipt(QStringLiteral("CJ24030110003"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 1, 3}}, -1, 1,
                     QStringLiteral("S2"));
    }
};

TEST_P(FrameServiceGoodsListSpec, ListsWhatTheKindsValuesSay)
{
    const SpecCase& k = GetParam();
    docframe::GoodsListSpec s;
    s.conditions = QString::fromLatin1(k.conditions);
    const QString classSn = QString::fromLatin1(k.classSn);
    s.byClass = !classSn.isEmpty();
    if (k.partner > 0)
        s.partnerGoods = docframe::partnerGoods(QStringLiteral("jxc_jhsp"), QStringLiteral("jxc_jhd"), QStringLiteral("ghs_sn"),
                                                k.partner == 2 ? QStringLiteral("j_status") : QString());
    s.order = QString::fromLatin1(k.order);
    if (*k.defaultOrder) s.defaultOrder = QString::fromLatin1(k.defaultOrder);
    s.discountGoods = k.discountGoods;
    const db::Params params = docframe::goodsListParams(s.byClass, classSn, k.partner > 0, QStringLiteral("S1"));
    EXPECT_EQ(listed(docframe::goodsListSql(s), params, {}).join(QLatin1Char(',')), QString::fromLatin1(k.codes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameServiceGoodsListSpec,
    testing::Values(SpecCase{"GoodsInUseByPurchases", "", "", 0, "", "", false, "G2,G1,G3"},
                    SpecCase{"DiscountGoodsWhereTheKindCountsThem", "", "", 0, "", "", true, "00000000,G2,G1,G3"},
                    SpecCase{"KindsOwnCondition", " and a.g_kc>0", "", 0, "", "", false, "G2,G1"},
                    SpecCase{"OneClass", "", "1001", 0, "", "", false, "G2,G3"},
                    SpecCase{"PartnersGoodsPendingToo", "", "", 1, "", "", false, "G2,G3"},
                    SpecCase{"PartnersAuditedGoodsOnly", "", "", 2, "", "", false, "G2"},
                    // The class is bound before the partner.
                    SpecCase{"ClassAndPartner", "", "1001", 1, "", "", false, "G2,G3"},
                    SpecCase{"ClassWithoutThePartnersGoods", "", "1000", 1, "", "", false, ""},
                    SpecCase{"SortedColumn", "", "", 0, " order by a.g_sn desc", "", false, "G3,G2,G1"},
                    SpecCase{"KindsOwnOrder", "", "", 0, "", " order by a.g_xspl desc,a.g_sn", false, "G3,G1,G2"}),
    [](const testing::TestParamInfo<SpecCase>& i) { return std::string(i.param.name); });

// A sorted list column's order: only a name of the kind's list reaches the statement.
struct OrderCase {
    const char* name;
    const char* field;
    bool descending;
    const char* prefix;
    const char* tieBreak;
    const char* order;
};

class GoodsListOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(GoodsListOrder, NamesOnlyTheKindsColumns)
{
    const OrderCase& k = GetParam();
    const QStringList sortable{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("kc_sl")};
    EXPECT_EQ(docframe::goodsListOrder(sortable, QString::fromLatin1(k.field), k.descending, QString::fromLatin1(k.prefix),
                                       QString::fromLatin1(k.tieBreak)),
              QString::fromLatin1(k.order));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsListOrder,
    testing::Values(OrderCase{"Column", "g_name", false, "a.", "", " order by a.g_name"},
                    OrderCase{"StockByTheGoodsStock", "kc_sl", true, "a.", "", " order by a.g_kc desc"},
                    OrderCase{"CodeBreaksTies", "g_name", true, "a.", ",a.g_sn", " order by a.g_name desc,a.g_sn"},
                    OrderCase{"ListWithoutAlias", "g_sn", false, "", "", " order by g_sn"},
                    OrderCase{"ColumnNotListed", "g_sj", false, "a.", ",a.g_sn", ""},
                    OrderCase{"NotAColumn", "g_sn;drop table jxc_goods", false, "a.", "", ""}),
    [](const testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

}  // namespace
