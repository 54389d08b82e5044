// Customer quotes kept by hand: one per customer and goods item, a positive price, the creator kept.

#include "masterdata/partnerfixture.h"

#include "masterdata/quotes.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Drives adding, changing and deleting a customer quote and then reads jxc_khbj back with plain
// SQL, so the returned status or message and the stored row are both checked. Both tests begin
// with a quote for customer 100001 and item G1; the second finds that row's id and works on it to
// the end.
class QuoteTest : public test::PartnerTest {};

TEST_F(QuoteTest, OneQuotePerCustomerAndGoods)
{
    // The outer spaces and the ' are deliberate: the row below shows the note trimmed and the mark
    // turned into ‘.
    ASSERT_EQ(masterdata::addQuote(QStringLiteral("100001"), QStringLiteral("G1"), 12.5, QStringLiteral(" 首单'价 ")).status,
              cmd::Status::Done);
    EXPECT_EQ(row(QStringLiteral("select g_sn,kh_sn,kb_dj,kb_note,kb_date,a_name from jxc_khbj")),
              QStringLiteral("G1|100001|12.5|首单‘价|2024-03-05|admin"));
    EXPECT_EQ(masterdata::addQuote(QStringLiteral("100001"), QStringLiteral("G1"), 13, {}).message,
              QStringLiteral("商品报价信息已存在，不能加入！"));
    EXPECT_EQ(masterdata::addQuote(QStringLiteral("100002"), QStringLiteral("G1"), 13, {}).status, cmd::Status::Done);
    // 0.000000001 is above zero and is still refused, so a price too small to count is treated as
    // zero. Customer 100003 has no quote yet, which keeps the duplicate refusal out of the way.
    for (double price : {0.0, -1.0, 0.000000001})
        EXPECT_EQ(masterdata::addQuote(QStringLiteral("100003"), QStringLiteral("G1"), price, {}).message,
                  QStringLiteral("商品价格必须大于0，重新输入！"))
            << price;
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khbj")), 2);
}

TEST_F(QuoteTest, ChangeKeepsTheCreatorAndDatesToday)
{
    ASSERT_EQ(masterdata::addQuote(QStringLiteral("100001"), QStringLiteral("G1"), 12.5, {}).status, cmd::Status::Done);
    const qint64 id = text(QStringLiteral("select id from jxc_khbj")).toLongLong();
    // Backdating the row and switching the operator make the later check meaningful: the date must
    // be written anew while a_name must stay admin, not clerk.
    currentDb().exec(QStringLiteral("update jxc_khbj set kb_date='2024-01-02'"));
    adminName = QStringLiteral("clerk");
    EXPECT_EQ(masterdata::modifyQuote(id, 0, {}).message, QStringLiteral("商品价格必须大于0，重新输入！"));
    ASSERT_EQ(masterdata::modifyQuote(id, 11, QStringLiteral("调价")).status, cmd::Status::Done);
    EXPECT_EQ(row(QStringLiteral("select kh_sn,g_sn,kb_dj,kb_note,kb_date,a_name from jxc_khbj")),
              QStringLiteral("100001|G1|11|调价|2024-03-05|admin"));

    EXPECT_EQ(run([&](const cmd::Answers& a) { return masterdata::deleteQuote(id, a); }, {false}).status, cmd::Status::Declined);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khbj")), 1);
    EXPECT_EQ(run([&](const cmd::Answers& a) { return masterdata::deleteQuote(id, a); }, {true}).status, cmd::Status::Done);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khbj")), 0);
}

}  // namespace
