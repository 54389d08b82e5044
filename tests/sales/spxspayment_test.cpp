// The sale collects by payment code: "微信收款(F6)" hands the sale to the payment window, the
// cashier scans the customer's code and pays with F5, and the received amount follows only what
// the gateway confirmed. Keys and a scanner alone, against the fake gateway on 127.0.0.1.

#include "sales/fakegateway.h"
#include "sales/salesfixture.h"

#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/masterdatawindows.h"
#include "platform/grid/currencyedit.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/spxs.h"
#include "sales/forms/wxfk.h"
#include "sales/payment.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace jxc;
using test::press;

namespace {

const QString kSale = QStringLiteral("XS24030510001");

class SpxsPaymentTest : public test::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        clearHandoverValues();
        sales::forgetKeptCharges();
        registerMasterdataWindows();
        registerSalesWindows();
        showSalePrice = true;
        c().exec(QStringLiteral("update jxc_role set xsgl='111111111111111111111111',qtcz='1111111111111' where r_sn=?"), {adminRole});
        // Payment on; the received amount starts at 0, so a payment is what fills it.
        csWxzf = QStringLiteral("1");
        csMchid = test::kTestMchId;
        csKey = test::kTestKey;
        csXsje = QStringLiteral("1");
        gateway = std::make_unique<test::FakeGateway>(dir->file(QStringLiteral("certs")));
        gateway->install();
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(gateway->problems().isEmpty()) << gateway->problems().join(QLatin1Char(',')).toStdString();
        gateway.reset();
        for (const char* w : {"TF_Spxs", "TF_Wxcx", "TF_Wxfk", "TF_Spxxgl_Add"}) {
            if (const WindowFactory* f = findWindow(QString::fromLatin1(w)); f && f->release) f->release();
            unregisterWindow(QString::fromLatin1(w));
        }
        for (QString* s : {&csWxzf, &csMchid, &csKey}) s->clear();
        clearHandoverValues();
        sales::forgetKeptCharges();
        SalesTest::TearDown();
    }
    void run(const std::function<void(TF_Spxs*)>& script)
    {
        dialogs->onModal(QStringLiteral("TF_Spxs"), [script](ui::Form* f) {
            QApplication::processEvents();
            script(static_cast<TF_Spxs*>(f));
        });
        fromMenuFlag = QStringLiteral("0");
        openWindow(QStringLiteral("TF_Spxs"), Keep::Kept);
    }
    // The cashier at the payment window: keys the amount, scans the code, F5, then Esc.
    void payWith(const QString& amount)
    {
        dialogs->onModal(QStringLiteral("TF_Wxfk"), [this, amount](ui::Form* f) {
            QApplication::processEvents();  // the window comes up active
            auto* w = static_cast<TF_Wxfk*>(f);
            EXPECT_EQ(w->tddh->text(), kSale);
            EXPECT_EQ(w->tzje->text(), QStringLiteral("0"));
            EXPECT_EQ(QApplication::focusWidget(), w->tsqm);
            w->tzje->setText(amount);
            test::scan(QStringLiteral("130000111122223333"));
            EXPECT_TRUE(gateway->requests().isEmpty()) << "the scanner's Enter does not pay";
            press(Qt::Key_F5);
            press(Qt::Key_Escape);
        });
    }
    static QMap<QString, QString> paid(const QString& fee)
    {
        auto reply = test::paidReply();
        reply[QStringLiteral("out_trade_no")] = kSale;
        reply[QStringLiteral("total_fee")] = fee;
        return reply;
    }

    std::unique_ptr<test::FakeGateway> gateway;
};

}  // namespace

TEST_F(SpxsPaymentTest, F6ScanF5EscFillsTheReceivedAmount)
{
    gateway->answer(test::signedReply(paid(QStringLiteral("750"))));
    payWith(QStringLiteral("7.5"));
    run([&](TF_Spxs* w) {
        ASSERT_TRUE(w->btnWxsk->isVisible());
        ASSERT_TRUE(w->btnWxsk->isEnabled());
        test::scan(QStringLiteral("6901"));
        EXPECT_DOUBLE_EQ(w->tyfje->value(), 7.5);
        EXPECT_DOUBLE_EQ(w->tssje->value(), 0);
        press(Qt::Key_F6);
        EXPECT_EQ(dialogs->lastText(), sales::kPaySucceeded);
        EXPECT_DOUBLE_EQ(w->tssje->value(), 7.5);
        // The hand-over values are cleared again.
        EXPECT_TRUE(payDocNo.isEmpty());
        EXPECT_TRUE(dlgValue.isEmpty());
        EXPECT_TRUE(dateDlgFlag.isEmpty());
        dialogs->queueAnswer(ui::Answer::No);  // leave without saving
    });
    EXPECT_EQ(dialogs->modalsShown.count(QStringLiteral("TF_Wxfk")), 1);
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,total_fee,wx_flag from jxc_wxfk")), kSale + QStringLiteral(":750:spxs"));
}

TEST_F(SpxsPaymentTest, UnconfirmedPaymentLeavesTheReceivedAmount)
{
    gateway->answer(test::signedReply({{QStringLiteral("status"), QStringLiteral("0")},
                                       {QStringLiteral("result_code"), QStringLiteral("1")},
                                       {QStringLiteral("need_query"), QStringLiteral("Y")},
                                       {QStringLiteral("err_msg"), QStringLiteral("需要用户输入支付密码")}}));
    payWith(QStringLiteral("7.5"));
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6901"));
        dialogs->queueAnswer(ui::Answer::Yes);  // leave the payment window with the customer still paying
        press(Qt::Key_F6);
        EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("需要用户输入支付密码"));
        EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral("顾客可能已经付款"))) << dialogs->lastText().toStdString();
        EXPECT_DOUBLE_EQ(w->tssje->value(), 0);
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(rows(QStringLiteral("select err_msg from jxc_wxfk")), QStringLiteral("需要查询"));
}

// The charge went out and the connection was cut; the cashier leaves the payment window, and
// opens it again from the sale: 付款查询 is there, the query says SUCCESS, and the sale takes the
// amount with its payment stored. A third opening cannot charge the sale again.
TEST_F(SpxsPaymentTest, AnUnknownChargeIsQueriedFromTheSaleOpenedAgain)
{
    gateway->answer(test::hangUp());
    auto success = test::queryReply(QStringLiteral("SUCCESS"));
    success[QStringLiteral("out_trade_no")] = kSale;
    success[QStringLiteral("total_fee")] = QStringLiteral("750");
    gateway->answer(test::signedReply(success));
    payWith(QStringLiteral("7.5"));
    run([&](TF_Spxs* w) {
        test::scan(QStringLiteral("6901"));
        dialogs->queueAnswer(ui::Answer::Yes);  // leave, the charge unknown
        press(Qt::Key_F6);
        EXPECT_TRUE(dialogs->texts().value(0).contains(sales::kPayMayHaveBeenCharged)) << dialogs->texts().value(0).toStdString();
        EXPECT_DOUBLE_EQ(w->tssje->value(), 0);

        dialogs->onModal(QStringLiteral("TF_Wxfk"), [this](ui::Form* f) {
            QApplication::processEvents();
            auto* p = static_cast<TF_Wxfk*>(f);
            EXPECT_EQ(p->tddh->text(), kSale);
            ASSERT_FALSE(p->btnFkcx->isHidden());
            press(Qt::Key_F6);
            EXPECT_EQ(dialogs->lastText(), QStringLiteral("SUCCESS—支付成功 付款金额：750 分"));
            press(Qt::Key_Escape);
        });
        w->btnWxskClick();  // 微信收款(F6) again
        EXPECT_DOUBLE_EQ(w->tssje->value(), 7.5);

        dialogs->onModal(QStringLiteral("TF_Wxfk"), [this](ui::Form* f) {
            QApplication::processEvents();
            auto* p = static_cast<TF_Wxfk*>(f);
            EXPECT_FALSE(p->btnFk->isEnabled());
            test::scan(QStringLiteral("130000111122223333"));
            press(Qt::Key_F5);
            EXPECT_EQ(dialogs->lastText(), sales::alreadyPaidText(kSale, 7.5));
            press(Qt::Key_Escape);
        });
        w->btnWxskClick();  // 微信收款(F6) again
        EXPECT_DOUBLE_EQ(w->tssje->value(), 7.5);
        dialogs->queueAnswer(ui::Answer::No);
    });
    EXPECT_EQ(gateway->requests().size(), 2) << "one charge, one query";
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,total_fee,transaction_id from jxc_wxfk")),
              kSale + QStringLiteral(":750:7551000001201806185186512345"));
}

TEST_F(SpxsPaymentTest, NoLinesNoPayment)
{
    run([&](TF_Spxs* w) {
        press(Qt::Key_F6);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("单据中没有业务发生，不能收款！"));
        EXPECT_DOUBLE_EQ(w->tssje->value(), 0);
    });
    EXPECT_FALSE(dialogs->modalsShown.contains(QStringLiteral("TF_Wxfk")));
    EXPECT_EQ(gateway->connections(), 0);
}
