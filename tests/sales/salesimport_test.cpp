// The sales line import on worked rows: the sheet's cells by position (code, name, price, rate,
// quantity, note), the verdicts and statuses, the customer's price for a row without one, and the
// transfer onto the sale under its number. With price levels on, customer K2 buys H at level 2
// (10).

#include "sales/salesfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/lineimport.h"
#include "sales/salesimport.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

class SalesImportTest : public test::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        csCs013 = QStringLiteral("1");
    }
    sales::SalesLineImport imp{service};
};

TEST_F(SalesImportTest, RowsAreJudgedStagedAndTheImportableOnesBecomeLines)
{
    const QString no = proposal();
    imp.setSale(no, today(), QStringLiteral("K2"));
    imp.stage({
        {QStringLiteral("H"), QStringLiteral("H"), QString(), QStringLiteral("abc"), QStringLiteral("1")},
        {QStringLiteral("G"), QStringLiteral("别的名字"), QStringLiteral("8"), QStringLiteral("0.75"), QStringLiteral("2"), QStringLiteral("备注")},
        {QStringLiteral("X9"), QStringLiteral("x"), QStringLiteral("1"), QString(), QStringLiteral("1")},
        {QStringLiteral("H"), QStringLiteral("H"), QStringLiteral("1"), QString(), QStringLiteral("0")},
        {QStringLiteral("H"), QStringLiteral("H"), QStringLiteral("-1"), QString(), QStringLiteral("1")},
        {QStringLiteral("G"), QStringLiteral("G"), QStringLiteral("1"), QString(), QStringLiteral("abc")},
        {QStringLiteral("H"), QStringLiteral("H"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("1")},
    });
    // The status in ghs_sn, the rate in ts_dzl; the empty price is the customer's 10, the rate
    // that is not a number 1; 2 x 8 x 0.75 = 12.
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ghs_sn,ts_dj,ts_dzl,ts_zje,ts_note from jxc_tempspxf where a_name=? order by id"), {adminName}),
              QStringLiteral("H:0:10:1:10:可顺利导入,G:1:8:0.75:12:商品名称和编号不一致,X9:2:1:1:1:商品不存在,"
                             "H:2:1:1:0:数量不能为零或负数,H:2:-1:1:-1:单价不能为负数,G:2:1:1:0:数量不是有效数字,"
                             "H:2:3:1:3:重复的商品"));
    EXPECT_EQ(imp.counts().read, 7);
    EXPECT_EQ(imp.counts().failed, 5);

    const cmd::Outcome o = imp.importRows();
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, QStringLiteral("导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入2条\r\n\r\n失败5条\r\n\r\n重复的商品不能导入！"));
    EXPECT_EQ(lines(no), QStringList({QStringLiteral("H 瓶 1x10=10"), QStringLiteral("G 个 2x8=12")}));
    EXPECT_EQ(rows(QStringLiteral("select ls_dzl,ls_zhje,ls_cbj,ls_zcb,ls_cbj2,t_ph,t_zp from jxc_lsxssp where gl_djh=? order by id"), {no}),
              QStringLiteral("1:10:8:8:8::,0.75:12:5:10:5:备注:"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf where a_name=?"), {adminName}), 0);
    // Nothing read since: nothing to import.
    EXPECT_EQ(imp.importRows().message, docframe::kLineNoDataText);
}

TEST_F(SalesImportTest, GoodsOnTheOperatorsDraftsAreRepeatsAndAnotherOperatorsNumberIsLeft)
{
    const QString no = proposal();
    draft(no, QStringLiteral("G"), 1, 7.5);
    draft(no, QStringLiteral("H"), 1, 12, {}, QStringLiteral("other"));
    imp.setSale(no, today(), QStringLiteral("K1"));
    imp.stage({{QStringLiteral("G"), QStringLiteral("G"), QStringLiteral("7"), QString(), QStringLiteral("1")},
               {QStringLiteral("H"), QStringLiteral("H"), QStringLiteral("0"), QString(), QStringLiteral("2")}});
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ghs_sn,ts_dj from jxc_tempspxf where a_name=? order by id"), {adminName}),
              QStringLiteral("G:2:7,H:0:12"));
    ASSERT_TRUE(imp.importRows().isDone());
    // The number went to another operator's lines: the import and the draft moved to a new one.
    EXPECT_NE(imp.number(), no);
    EXPECT_EQ(lines(imp.number()), QStringList({QStringLiteral("G 个 1x7.5=7.5"), QStringLiteral("H 瓶 2x12=24")}));
    EXPECT_EQ(amounts(no), QStringLiteral("H:12"));
}

// One row for goods G, which the operator's draft of the sale holds already: a row with a bad
// cell says its own fault, and only a row that could otherwise be imported is the repeat.
struct RepeatRowCase {
    const char* name;
    const char* price;
    const char* qty;
    const char* verdict;
};

class SalesImportRepeatRows : public SalesImportTest, public testing::WithParamInterface<RepeatRowCase> {};

TEST_P(SalesImportRepeatRows, EachRowSaysItsOwnFault)
{
    const QString no = proposal();
    draft(no, QStringLiteral("G"), 1, 7.5);
    imp.setSale(no, today(), QStringLiteral("K1"));
    imp.stage({{QStringLiteral("G"), QStringLiteral("G"), QString::fromUtf8(GetParam().price), QString(), QString::fromUtf8(GetParam().qty)}});
    EXPECT_EQ(rows(QStringLiteral("select ts_note from jxc_tempspxf where a_name=?"), {adminName}), QString::fromUtf8(GetParam().verdict));
}

INSTANTIATE_TEST_SUITE_P(Cases, SalesImportRepeatRows,
                         testing::Values(RepeatRowCase{"Repeat", "7", "1", "重复的商品"}, RepeatRowCase{"EmptyQuantity", "7", "", "数量不能为空"},
                                         RepeatRowCase{"ZeroQuantity", "7", "0", "数量不能为零或负数"},
                                         RepeatRowCase{"QuantityNotANumber", "7", "abc", "数量不是有效数字"},
                                         RepeatRowCase{"PriceNotANumber", "七", "1", "单价不是有效数字"},
                                         RepeatRowCase{"NegativePrice", "-7", "1", "单价不能为负数"}),
                         [](const testing::TestParamInfo<RepeatRowCase>& i) { return std::string(i.param.name); });

}  // namespace
