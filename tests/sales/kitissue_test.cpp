// Kit issue on the sale being entered: kit K is 2 x A and 1 x B per set; A sells at level 2 for
// 4.375 and costs 3 (stock 50), B at level 2 for 10 and costs 8 (stock 2). Customer K2 is of type
// "1002", K1 retail. Clock 2024-03-05.

#include "sales/salesfixture.h"

#include "core/loginstate.h"
#include "sales/kitissue.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

class KitIssueTest : public test::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        addGoods(QStringLiteral("K"), 0.0, 0.0);
        addGoods(QStringLiteral("A"), 3.0, 50.0);
        addGoods(QStringLiteral("B"), 8.0, 2.0);
        c().exec(QStringLiteral("update jxc_goods set g_tssp=1,g_sj=99 where g_sn='K'"));
        c().exec(QStringLiteral("update jxc_goods set g_sj=5,g_sj2=4.375,dw_name='个',g_sptm='A01' where g_sn='A'"));
        c().exec(QStringLiteral("update jxc_goods set g_sj=12,g_sj2=10,dw_name='套' where g_sn='B'"));
        for (const auto& [part, qty] : {std::pair{"A", 2.0}, std::pair{"B", 1.0}})
            c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('K',?,?)"), {QString::fromLatin1(part), qty});
    }
    cmd::Outcome issue(QString& no, double sets, const QString& customer, QList<bool> answers, QStringList* asked = nullptr)
    {
        return cmd::run([&](const cmd::Answers& a) { return sales::issueKit(service, no, today(), customer, QStringLiteral("K"), sets, a); },
                        cmd::scriptedAnswerer(answers, asked), [](const QString&) {});
    }
};

TEST_F(KitIssueTest, ThreeSetsAtTheCustomersLevelAskAboutStockAndWriteOneLinePerComponent)
{
    QString no = proposal();
    QStringList asked;
    ASSERT_TRUE(issue(no, 3, QStringLiteral("K2"), {true}, &asked).isDone());
    // B: 3 needed, 2 in stock.
    EXPECT_EQ(asked, QStringList{sales::kKitStockQuestion});
    // A: 6 at 4.38 shown, the amount from 4.375: 26.25; B: 3 at 10 = 30. Costs 6 x 3 and 3 x 8.
    EXPECT_EQ(lines(no), QStringList({QStringLiteral("A 个 6x4.38=26.25"), QStringLiteral("B 套 3x10=30")}));
    EXPECT_EQ(rows(QStringLiteral("select g_sn,ls_zsl,ls_dzl,ls_zhje,ls_cbj,ls_zcb,ls_cbj2,g_zhxs,g_sptm,t_zp from jxc_lsxssp where gl_djh=? order by id"),
                   {no}),
              QStringLiteral("A:6:1:1:3:18:3:1:A01:,B:3:1:1:8:24:8:1::"));
    EXPECT_DOUBLE_EQ(service.entryTotal(no), 56.25);
    EXPECT_EQ(sales::kitNote(QStringLiteral("K"), QStringLiteral("3")), QStringLiteral("K：【数量：3】 配料出库。"));
}

TEST_F(KitIssueTest, NoToTheStockQuestionWritesNothing)
{
    QString no = proposal();
    EXPECT_EQ(issue(no, 3, QStringLiteral("K2"), {false}).status, cmd::Status::Declined);
    EXPECT_TRUE(lines(no).isEmpty());
}

TEST_F(KitIssueTest, EnoughStockAsksNothingAndARetailCustomerPaysTheRetailPrice)
{
    QString no = proposal();
    QStringList asked;
    ASSERT_TRUE(issue(no, 2, QStringLiteral("K1"), {}, &asked).isDone());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(lines(no), QStringList({QStringLiteral("A 个 4x5=20"), QStringLiteral("B 套 2x12=24")}));
    // A customer without a type, or of a type naming no level, pays retail too.
    c().exec(QStringLiteral("update jxc_khxx set kt_sn='' where kh_sn='K1'"));
    ASSERT_TRUE(issue(no, 1, QStringLiteral("K1"), {}).isDone());
    // A second issue adds its lines beside the first.
    EXPECT_EQ(lines(no).size(), 4);
    EXPECT_EQ(lines(no).last(), QStringLiteral("B 套 1x12=12"));
}

TEST_F(KitIssueTest, AnotherOperatorsNumberMovesTheKitAndTheDraftsToANewOne)
{
    QString no = proposal();
    draft(no, QStringLiteral("G"), 1, 7.5);
    draft(no, QStringLiteral("H"), 1, 12, {}, QStringLiteral("other"));
    const QString held = no;
    ASSERT_TRUE(issue(no, 1, QStringLiteral("K2"), {}).isDone());
    EXPECT_NE(no, held);
    EXPECT_EQ(lines(no), QStringList({QStringLiteral("G 个 1x7.5=7.5"), QStringLiteral("A 个 2x4.38=8.75"), QStringLiteral("B 套 1x10=10")}));
    EXPECT_EQ(amounts(held), QStringLiteral("H:12"));
}

}  // namespace
