// The pending sales: the change of date, customer, note, received amount and settlement with the
// discount line following, the in-grid change of a pending sale's line with its header amounts,
// and the deletes. Operator "admin".

#include "sales/salesfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"

#include <gtest/gtest.h>

using namespace jxc;
using sales::LineCell;

namespace {

class SalesPendingTest : public test::SalesTest {
protected:
    // A pending sale of 2 x G at 30 and 1 x H at 40 (100), received `received`, settlement
    // `settlement`, saved through the service on 2024-06-18.
    QString savePending(double received, int settlement, const QString& note = {})
    {
        const QString no = QStringLiteral("XS24061810001");
        draft(no, QStringLiteral("G"), 2, 30);
        draft(no, QStringLiteral("H"), 1, 40);
        docframe::SaveInput in = input(no, received, settlement);
        in.date = QStringLiteral("2024-06-18");
        in.note = note;
        QString saved;
        if (!save(in, {true}, &saved).isDone()) ADD_FAILURE() << "not saved";
        return saved;
    }
    sales::SaleChange change(const QString& no, const QString& date, double received, int settlement)
    {
        sales::SaleChange c;
        c.number = no;
        c.oldDate = QStringLiteral("2024-06-18");
        c.proposed = no;
        c.date = date;
        c.partnerCode = QStringLiteral("K1");
        c.note = QStringLiteral("改");
        c.received = received;
        c.settlement = settlement;
        return c;
    }
    QString header(const QString& no)
    {
        return rows(QStringLiteral("select ls_xsrq,kh_sn,ls_note,ls_yfje,ls_sfje,ls_jsfs from jxc_lsxsd where gl_djh=?"), {no});
    }
};

TEST_F(SalesPendingTest, ANewDateGivesTheNextFreeNumberOfThatDayAndANoteChangeKeepsIt)
{
    const QString no = savePending(100, 0);
    ASSERT_EQ(no, QStringLiteral("XS24061810001"));
    // Drafts of that day already hold 10001 and 10002.
    draft(QStringLiteral("XS24061110001"), QStringLiteral("G"), 1, 1, {}, QStringLiteral("other"));
    draft(QStringLiteral("XS24061110002"), QStringLiteral("G"), 1, 1, {}, QStringLiteral("other"));
    sales::SaleChange ch = change(no, QStringLiteral("2024-06-11 09:30:00"), 100, 0);
    ch.proposed = QStringLiteral("XS24061110001");
    ch.partnerCode = QStringLiteral("K2");
    QString moved;
    ASSERT_TRUE(pending.changeSale(ch, &moved).isDone());
    EXPECT_EQ(moved, QStringLiteral("XS24061110003"));
    // The stored date loses its time of day; every line goes along.
    EXPECT_EQ(header(moved), QStringLiteral("2024-06-11:K2:改:100:100:0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {moved}), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {no}), 0);

    // Only the note: the number stays, even for another operator's lines.
    c().exec(QStringLiteral("update jxc_lsxssp set a_name='other' where gl_djh=?"), {moved});
    sales::SaleChange same = change(moved, QStringLiteral("2024-06-11"), 100, 0);
    same.oldDate = QStringLiteral("2024-06-11");
    same.note = QStringLiteral("只改备注");
    QString kept;
    ASSERT_TRUE(pending.changeSale(same, &kept).isDone());
    EXPECT_EQ(kept, moved);
    EXPECT_EQ(text(QStringLiteral("select ls_note from jxc_lsxsd where gl_djh=?"), {moved}), QStringLiteral("只改备注"));
}

TEST_F(SalesPendingTest, TheDiscountLineFollowsTheReceivedAmountAndTheSettlement)
{
    const QString no = savePending(90, 0);
    EXPECT_EQ(amounts(no), QStringLiteral("G:60,H:40,00000000:-10"));
    // Received 85 now: the discount line is drawn again for -15; the header keeps 100/85.
    ASSERT_TRUE(pending.changeSale(change(no, QStringLiteral("2024-06-18"), 85, 0)).isDone());
    EXPECT_EQ(amounts(no), QStringLiteral("G:60,H:40,00000000:-15"));
    EXPECT_EQ(header(no), QStringLiteral("2024-06-18:K1:改:100:85:0"));
    // Booked to the receivable: the discount line goes, the received amount stays as typed.
    ASSERT_TRUE(pending.changeSale(change(no, QStringLiteral("2024-06-18"), 70, 1)).isDone());
    EXPECT_EQ(amounts(no), QStringLiteral("G:60,H:40"));
    EXPECT_EQ(header(no), QStringLiteral("2024-06-18:K1:改:100:70:1"));
    // Settled by the payment in full: no discount line either.
    ASSERT_TRUE(pending.changeSale(change(no, QStringLiteral("2024-06-18"), 100, 0)).isDone());
    EXPECT_EQ(amounts(no), QStringLiteral("G:60,H:40"));
    EXPECT_EQ(header(no), QStringLiteral("2024-06-18:K1:改:100:100:0"));
    // The audit then stores no discount.
    ASSERT_EQ(sales::auditSale(no).status, cmd::Status::Done);
    EXPECT_EQ(text(QStringLiteral("select ls_yhje from jxc_lsxsd")), QStringLiteral("0"));
}

TEST_F(SalesPendingTest, AnAuditedSaleIsNeitherChangedNorItsLinesEdited)
{
    const QString no = savePending(100, 0);
    ASSERT_EQ(sales::auditSale(no).status, cmd::Status::Done);
    const QString before = snapshot();
    EXPECT_EQ(pending.changeSale(change(no, QStringLiteral("2024-06-11"), 1, 1)).message, docframe::kAuditedElsewhereText);
    const qint64 line = count(QStringLiteral("select min(id) from jxc_lsxssp"));
    EXPECT_EQ(pending.changeCell(no, line, LineCell::Qty, QStringLiteral("5")).message, docframe::kAuditedElsewhereText);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(header(no), QStringLiteral("2024-06-18:K1::100:100:0"));
}

struct AmountsCase {
    const char* name;
    int settlement;
    const char* receivedDefault;  // cs_xsje
    const char* header;           // ls_yfje:ls_sfje after the quantity of H becomes 2
};

class SalesPendingAmounts : public SalesPendingTest, public testing::WithParamInterface<AmountsCase> {};

TEST_P(SalesPendingAmounts, ALineChangeRecomputesTheHeader)
{
    const AmountsCase& k = GetParam();
    csXsje = QString::fromLatin1(k.receivedDefault);
    const QString no = savePending(90, k.settlement);
    const qint64 h = count(QStringLiteral("select id from jxc_lsxssp where g_sn='H'"));
    ASSERT_TRUE(pending.changeCell(no, h, LineCell::Qty, QStringLiteral("2")).isDone());
    // 60 + 2 x 40 = 140 receivable; received: the lines with the discount line, or kept.
    EXPECT_EQ(rows(QStringLiteral("select ls_yfje,ls_sfje from jxc_lsxsd")), QString::fromLatin1(k.header));
}

INSTANTIATE_TEST_SUITE_P(Cases, SalesPendingAmounts,
                         testing::Values(AmountsCase{"ByPayment", 0, "0", "140:130"}, AmountsCase{"ByPaymentZeroDefault", 0, "1", "140:130"},
                                         AmountsCase{"OnAccount", 1, "0", "140:140"}, AmountsCase{"OnAccountZeroDefault", 1, "1", "140:90"}),
                         [](const testing::TestParamInfo<AmountsCase>& i) { return std::string(i.param.name); });

TEST_F(SalesPendingTest, DeletingTheLastGoodsLineDeletesTheSaleAndLogsIt)
{
    const QString no = savePending(90, 0);
    const qint64 g = count(QStringLiteral("select id from jxc_lsxssp where g_sn='G'"));
    const qint64 h = count(QStringLiteral("select id from jxc_lsxssp where g_sn='H'"));
    ASSERT_TRUE(pending.deleteLine(no, g).isDone());
    // 40 left, received with the discount line 30.
    EXPECT_EQ(rows(QStringLiteral("select ls_yfje,ls_sfje from jxc_lsxsd")), QStringLiteral("40:30"));
    const cmd::Outcome o = pending.deleteLine(no, h);
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(o.reason, docframe::PendingService::kHeaderDeleted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("因删除单据的所有商品而删除商品销售单：") + no);

    const QString other = savePending(100, 1);
    ASSERT_TRUE(pending.deleteDocument(other).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QStringLiteral("删除商品销售单：") + other);
}

}  // namespace
