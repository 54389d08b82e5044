// The list of payment records: period, wallet and key filters, amounts in yuan, deletion.

#include "sales/fakegateway.h"

#include "platform/db/query.h"
#include "sales/paymentrecords.h"

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::sales;

namespace {

class PaymentRecords : public test::PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // In the period 2024-03-01..05: a WeChat and an Alipay payment in the last minute of the
        // end day, one without a trade type the day before; two just outside.
        add(QStringLiteral("XS24030510001"), 2080, QStringLiteral("pay.weixin.micropay"), QStringLiteral("2024-03-05 23:59:30"), QStringLiteral("张三"));
        add(QStringLiteral("XS24030510002"), 1999, QStringLiteral("pay.alipay.micropay"), QStringLiteral("2024-03-05 23:59:59"), QStringLiteral("李四"));
        add(QStringLiteral("XS24030410001"), 500, QVariant(), QStringLiteral("2024-03-04 18:00:00"), QStringLiteral("张三"));
        add(QStringLiteral("XS24030610001"), 100, QStringLiteral("pay.weixin.micropay"), QStringLiteral("2024-03-06 00:00:00"), QStringLiteral("张三"));
        add(QStringLiteral("XS24022910001"), 100, QStringLiteral("pay.alipay.micropay"), QStringLiteral("2024-02-29 23:59:59"), QStringLiteral("张三"));
    }
    void add(const QString& no, double fee, const QVariant& type, const QString& time, const QString& name)
    {
        c().exec(QStringLiteral("insert into jxc_wxfk (gl_djh,total_fee,trade_type,wx_time,a_name,err_msg) values (?,?,?,?,?,'')"),
                 {no, fee, type, time, name});
    }
    // "number=yuan" of each row in list order, and the sum of the yuan column.
    QString list(Wallet wallet, const QString& key = {}, double* sum = nullptr)
    {
        const SqlWithParams s = paymentRecordsSql({QDate(2024, 3, 1), QDate(2024, 3, 5), key, wallet});
        db::Query q(&c(), QStringLiteral("Q_Xjyh2"));
        q.open(s.sql, s.params);
        QStringList out;
        double total = 0;
        for (q.first(); !q.eof(); q.next()) {
            out << q.field(QStringLiteral("gl_djh")).asString() + QLatin1Char('=') + q.field(QStringLiteral("xsje")).asString();
            total += q.field(QStringLiteral("xsje")).asFloat();
        }
        if (sum) *sum = total;
        return out.join(QLatin1Char(','));
    }
};

}  // namespace

TEST_F(PaymentRecords, ByWalletAndKey)
{
    struct Case {
        Wallet wallet;
        QString key;
        QString rows;  // newest first
        double sum;
    } cases[] = {
        // 500 + 1999 + 2080 fen; the row without a trade type counts as WeChat.
        {Wallet::All, {}, QStringLiteral("XS24030410001=5,XS24030510002=19.99,XS24030510001=20.8"), 45.79},
        {Wallet::Alipay, {}, QStringLiteral("XS24030510002=19.99"), 19.99},
        {Wallet::WeChat, {}, QStringLiteral("XS24030410001=5,XS24030510001=20.8"), 25.8},
        {Wallet::All, QStringLiteral(" 李四 "), QStringLiteral("XS24030510002=19.99"), 19.99},
        {Wallet::All, QStringLiteral("0510"), QStringLiteral("XS24030510002=19.99,XS24030510001=20.8"), 40.79},
        {Wallet::WeChat, QStringLiteral("张三"), QStringLiteral("XS24030410001=5,XS24030510001=20.8"), 25.8},
        {Wallet::Alipay, QStringLiteral("张三"), QString(), 0},
        // A typed _ is itself: "0510_" is no number's part.
        {Wallet::All, QStringLiteral("0510_"), QString(), 0},
    };
    for (const auto& c : cases) {
        double sum = -1;
        EXPECT_EQ(list(c.wallet, c.key, &sum), c.rows) << c.key.toStdString();
        EXPECT_NEAR(sum, c.sum, 1e-9) << c.key.toStdString();
    }
}

TEST_F(PaymentRecords, DeleteRemovesTheRecordOnly)
{
    const qint64 id = text(QStringLiteral("select id from jxc_wxfk where gl_djh='XS24030510002'")).toLongLong();
    EXPECT_TRUE(deletePaymentRecord(id).isDone());
    EXPECT_EQ(list(Wallet::All), QStringLiteral("XS24030410001=5,XS24030510001=20.8"));
    EXPECT_EQ(paymentRows(), 4);
    EXPECT_EQ(deletePaymentRecord(id).status, cmd::Status::Nothing) << "gone already";
}
