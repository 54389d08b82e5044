// The requisition's line import: the verdict of each sheet row, the price at cost, the transfer
// onto the operator's drafts and the closing message.

#include "support/posting/docfixture.h"

#include "stockdocs/requisitionimport.h"
#include "stockdocs/requisitionservice.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

class RequisitionImportTest : public DocTest {
protected:
    // G1 costs 4.5 and has 10 in stock. The document is set here once, ahead of any staging.
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"), 4.5, 10.0);
        import.setDocument(QStringLiteral("LY24030510001"), QStringLiteral("2024-03-05"));
    }
    // Must stay declared before the import, which is built from it: members are constructed in the
    // order of their declaration.
    stockdocs::RequisitionService service;
    stockdocs::RequisitionLineImport import{service};
};

TEST_F(RequisitionImportTest, EachRowHasItsVerdictAndTheGoodOnesJoinTheDraftAtCost)
{
    import.stage({{QStringLiteral("G1"), QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("甲")},
                  {QStringLiteral("G1"), QStringLiteral("别名"), QStringLiteral("1"), {}},
                  {QStringLiteral("NONE"), QStringLiteral("G1"), QStringLiteral("1"), {}},
                  {QStringLiteral("G1"), QStringLiteral("G1"), QStringLiteral("两个"), {}},
                  {QStringLiteral("G1"), QStringLiteral("G1"), {}, {}},
                  {QStringLiteral("G1"), QStringLiteral("G1"), QStringLiteral("-1"), {}}});
    // The cells are code, name, quantity and note, with no price among them. The cost of 4.5 is
    // filled in for importable rows and for the name warning; the refused rows have price 0.
    EXPECT_EQ(rows(QStringLiteral("select ts_dzl,ts_note,ts_dj,ts_sl from jxc_tempspxf order by id")),
              QStringLiteral("0:可顺利导入:4.5:2,1:商品名称和编号不一致:4.5:1,2:商品不存在:0:1,2:数量不是有效数字:0:0,"
                             "2:数量不能为空:0:0,2:数量不能为零或负数:0:-1"));
    const cmd::Outcome o = import.importRows();
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.message, QStringLiteral("导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败4条"));
    // 2 x 4.5 = 9 and 1 x 4.5 = 4.5. The row with the differing name is imported as G1.
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ly_sl,ly_dj,ly_zje,ly_flag,g_zhxs,t_ph from jxc_bmlysp where gl_djh='LY24030510001' "
                                  "order by id")),
              QStringLiteral("G1:2:4.5:9:1:1:甲,G1:1:4.5:4.5:1:1:"));
    // The refused rows are cleared along with the imported ones, so a second import cannot pick
    // them up.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    // Nothing read since: nothing to import.
    EXPECT_EQ(import.importRows().message, docframe::kLineNoDataText);
}

}  // namespace
}  // namespace jxc::test
