// The payment record commands under fault: each statement of writing or deleting a payment row
// fails once in turn; the database stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "platform/db/dberror.h"
#include "sales/payment.h"
#include "sales/paymentrecords.h"
#include "support/posting/postingfixture.h"

using namespace jxc;

namespace {

class PaymentFaults : public test::PostingTest {};

TEST_F(PaymentFaults, RecordAndDelete)
{
    sales::PaymentRow row;
    row.docNo = QStringLiteral("XS24030510001");
    row.outTradeNo = row.docNo;
    row.authCode = QStringLiteral("130000111122223333");
    row.totalFee = 3690;
    row.errMsg = QStringLiteral("需要查询");
    row.flag = QStringLiteral("spxs");
    row.time = QStringLiteral("2024-03-05 10:22:00");
    row.operatorName = QStringLiteral("张三");
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(sales::recordPayment(row).isDone()); });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_wxfk")), 1);

    const qint64 id = text(QStringLiteral("select id from jxc_wxfk")).toLongLong();
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(sales::deletePaymentRecord(id).isDone()); });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_wxfk")), 0);
}

// A confirmed payment: added where no row waits for it, and turning the order's pending row into it.
TEST_F(PaymentFaults, RecordAConfirmedPayment)
{
    sales::PaymentRow row;
    row.docNo = QStringLiteral("XS24030510001");
    row.outTradeNo = row.docNo;
    row.authCode = QStringLiteral("130000111122223333");
    row.totalFee = 3690;
    row.transactionId = QStringLiteral("7551000001");
    row.flag = QStringLiteral("spxs");
    row.time = QStringLiteral("2024-03-05 10:22:00");
    row.operatorName = QStringLiteral("张三");
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(sales::recordConfirmedPayment(row).isDone()); });
    EXPECT_EQ(rows(QStringLiteral("select out_trade_no,transaction_id from jxc_wxfk")), QStringLiteral("XS24030510001:7551000001"));

    sales::PaymentRow pending = row;
    pending.docNo = pending.outTradeNo = QStringLiteral("XS24030510002");
    pending.errMsg = sales::kPayPendingNote;
    pending.transactionId.clear();
    ASSERT_TRUE(sales::recordPayment(pending).isDone());
    sales::PaymentRow paid = pending;
    paid.errMsg.clear();
    paid.authCode.clear();
    paid.transactionId = QStringLiteral("7551000002");
    test::everyStatementLeavesNothing(c(), [&] { ASSERT_TRUE(sales::recordConfirmedPayment(paid).isDone()); });
    EXPECT_EQ(rows(QStringLiteral("select out_trade_no,auth_code,err_msg,transaction_id from jxc_wxfk order by id")),
              QStringLiteral("XS24030510001:130000111122223333::7551000001,XS24030510002:130000111122223333::7551000002"));
    // Told again, it adds nothing.
    EXPECT_EQ(sales::recordConfirmedPayment(paid).status, cmd::Status::Nothing);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_wxfk")), 2);
}

}  // namespace
