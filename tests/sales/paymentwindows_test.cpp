// The payment window and the payment records window, driven offscreen as a cashier would: scanner
// input ending in Enter, F5, F6, Esc; the records' filters, delete, export and print.

#include "sales/fakegateway.h"

#include "core/datamodule.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "platform/app/progress.h"
#include "platform/format/shownpart.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/preview.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/wxcx.h"
#include "sales/forms/wxfk.h"
#include "sales/payment.h"
#include "support/skincolours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

void sendKey(QWidget* w, int key)
{
    if (QApplication::focusWidget() != w) {
        w->setFocus();
        QApplication::processEvents();
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// JXC_SCREENSHOT_DIR set: the shown window in a light and a dark skin, for a person to look at.
void shoot(QWidget* w, const QString& name)
{
    const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
    if (shots.isEmpty()) return;
    for (const char* skin : {"iMaginary", "TheAsphaltWorld"}) {
        qApp->setStyleSheet(test::shippedSkinSheet(QString::fromLatin1(skin)));
        QApplication::processEvents();
        w->grab().save(shots + QStringLiteral("/%1_%2.png").arg(name, QLatin1String(skin)));
    }
    qApp->setStyleSheet({});
}

// Shows a box the window showed as the real dialog service does, until it is up; its picture
// when JXC_SCREENSHOT_DIR is set. The milliseconds until the box stood on the screen with the text,
// or -1 when it never did.
qint64 showInRealBox(const ui::ScriptedDialogs::Shown& shown, const QString& name)
{
    QElapsedTimer clock;
    qint64 up = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box->isVisible() && box->text() == shown.text) up = clock.elapsed();
        const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
        if (!shots.isEmpty()) box->grab().save(shots + QStringLiteral("/%1.png").arg(name));
        box->accept();
    });
    closer.start(5);
    clock.start();
    ui::QtDialogs().messageBox(shown.kind, QStringLiteral("提示"), shown.text);
    return up;
}

// A scanner types the code into the focused box and ends it with Enter.
void scan(QLineEdit* e, const QString& code)
{
    e->insert(code);
    sendKey(e, Qt::Key_Return);
}

class PaymentWindowTest : public test::PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        clearHandoverValues();
        gateway = std::make_unique<test::FakeGateway>(dir->file(QStringLiteral("certs")));
        gateway->install();
        // The sale hands over its number, its received amount (0 here) and its key.
        payDocNo = QStringLiteral("XS24061810007");
        dlgValue = QStringLiteral("0");
        dateDlgFlag = QStringLiteral("spxs");
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->unexpected.isEmpty()) << dialogs->unexpected.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(gateway->problems().isEmpty()) << gateway->problems().join(QLatin1Char(',')).toStdString();
        gateway.reset();
        clearHandoverValues();
        PaymentTest::TearDown();
    }
    // Opens the payment window for one use, as the sale does, with `script` playing the cashier;
    // the waits shortened to 3 s unless the till's own limits are asked for.
    enum class Limits { Short, TheTills };
    void pay(std::function<void(TF_Wxfk*)> script, Limits limits = Limits::Short)
    {
        dialogs->onModal(QStringLiteral("TF_Wxfk"), [script, limits](ui::Form* f) {
            auto* w = static_cast<TF_Wxfk*>(f);
            if (limits == Limits::Short) {
                w->session().connectTimeoutMs = 3000;
                w->session().readTimeoutMs = 3000;
            }
            script(w);
        });
        TF_Wxfk w;
        w.FormCreate();
        w.showModal();
    }
    // The cashier keys the amount and scans the code.
    static void enter(TF_Wxfk* w)
    {
        w->tzje->setText(QStringLiteral("36.9"));
        scan(w->tsqm, QStringLiteral("130000111122223333"));
    }

    std::unique_ptr<test::FakeGateway> gateway;
};

}  // namespace

TEST_F(PaymentWindowTest, ScanF5EscHandsTheConfirmedAmountBack)
{
    gateway->answer(test::signedReply(test::paidReply()));
    pay([this](TF_Wxfk* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("微信支付宝付款"));
        EXPECT_EQ(w->tddh->text(), QStringLiteral("XS24061810007"));
        EXPECT_EQ(w->tzje->text(), QStringLiteral("0"));
        EXPECT_TRUE(w->tsqm->text().isEmpty());
        EXPECT_EQ(w->focusWidget(), w->tsqm);
        EXPECT_TRUE(w->btnFkcx->isHidden());
        shoot(w, QStringLiteral("wxfk_waiting"));
        enter(w);
        // The scanner's Enter only moved on: nothing was sent, nothing shown.
        EXPECT_NE(w->focusWidget(), w->tsqm);
        EXPECT_EQ(gateway->connections(), 0);
        EXPECT_TRUE(dialogs->shown.empty());
        sendKey(w->tsqm, Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), sales::kPaySucceeded);
        EXPECT_EQ(dialogs->shown.back().kind, ui::BoxKind::Info);
        EXPECT_TRUE(w->rfk->toPlainText().contains(QStringLiteral("pay.weixin.micropay")));
        shoot(w, QStringLiteral("wxfk_paid"));
        sendKey(w->tsqm, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dlgValue, QStringLiteral("36.9"));
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,total_fee,wx_flag,a_name from jxc_wxfk")), QStringLiteral("XS24061810007:3690:spxs:张三"));
}

TEST_F(PaymentWindowTest, ARunawayReplyIsShownInPartAndTheTillGoesOn)
{
    // Five megabytes on one line, past the reply's limit: refused as too long, and the window
    // shows only the beginning of what came instead of laying all of it out.
    gateway->answer(test::rawAnswer(QByteArray(5 * 1024 * 1024, 'x')));
    QElapsedTimer clock;
    clock.start();
    pay([this](TF_Wxfk* w) {
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_FALSE(w->btnFkcx->isHidden()) << "the request went out: the cashier may ask";
        const QString shown = w->rfk->toPlainText();
        EXPECT_LT(shown.size(), 17 * 1024);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("xxxx")));
        EXPECT_TRUE(shown.contains(QStringLiteral("只显示前 16384 个"))) << shown.right(80).toStdString();
        // Only the first 4 MiB came in: the note says the reply was longer than that, not that it
        // had as many characters as were kept.
        EXPECT_TRUE(shown.endsWith(QStringLiteral("（返回信息超过 4194304 字节，超出的部分没有收下，这里只显示前 16384 个字符）")))
            << shown.right(80).toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("共 4194"))) << shown.right(80).toStdString();
        EXPECT_TRUE(w->btnFk->isEnabled());
        dialogs->queueAnswer(ui::Answer::Yes);  // leave with the charge unknown
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(dlgValue, QStringLiteral("0"));
    EXPECT_EQ(paymentRows(), 0);
}

TEST_F(PaymentWindowTest, PendingPaymentLeavesTheReceivedAmount)
{
    gateway->answer(test::signedReply({{QStringLiteral("status"), QStringLiteral("0")},
                      {QStringLiteral("result_code"), QStringLiteral("1")},
                      {QStringLiteral("need_query"), QStringLiteral("Y")},
                      {QStringLiteral("err_msg"), QStringLiteral("需要用户输入支付密码")}}));
    pay([this](TF_Wxfk* w) {
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("需要用户输入支付密码"));
        EXPECT_FALSE(w->btnFkcx->isHidden());
        shoot(w, QStringLiteral("wxfk_pending"));
        // The customer is still paying: leaving asks.
        dialogs->queueAnswer(ui::Answer::Yes);
        sendKey(w->tsqm, Qt::Key_Escape);
        EXPECT_EQ(dialogs->shown.back().kind, ui::BoxKind::YesNo);
        EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral("顾客可能已经付款"))) << dialogs->lastText().toStdString();
    });
    EXPECT_EQ(dlgValue, QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("select err_msg from jxc_wxfk")), QStringLiteral("需要查询"));
}

TEST_F(PaymentWindowTest, PendingQueriedWithF6UntilPaid)
{
    gateway->answer(test::signedReply({{QStringLiteral("status"), QStringLiteral("0")},
                      {QStringLiteral("result_code"), QStringLiteral("1")},
                      {QStringLiteral("need_query"), QStringLiteral("Y")},
                      {QStringLiteral("err_msg"), QStringLiteral("需要用户输入支付密码")}}));
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("USERPAYING"))));
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("SUCCESS"))));
    pay([this](TF_Wxfk* w) {
        // F6 does nothing while its button is hidden.
        sendKey(w->tsqm, Qt::Key_F6);
        EXPECT_EQ(gateway->connections(), 0);
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        sendKey(w->tsqm, Qt::Key_F6);
        EXPECT_EQ(dialogs->lastText(),
                  QStringLiteral("USERPAYING—用户支付中 付款金额：3690 分\n") + sales::kPayStillUnknown + QStringLiteral("。"));
        EXPECT_FALSE(w->btnFkcx->isHidden());
        w->btnFkcx->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("SUCCESS—支付成功 付款金额：3690 分"));
        w->btnCancel->click();
    });
    EXPECT_EQ(dlgValue, QStringLiteral("36.9"));
    EXPECT_EQ(paymentRows(), 1);
}

TEST_F(PaymentWindowTest, UntrustedGatewayIsAPlainErrorAndNoPayment)
{
    gateway->install(false);
    pay([this](TF_Wxfk* w) {
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown.back().kind, ui::BoxKind::Plain);
        EXPECT_TRUE(dialogs->lastText().startsWith(sales::kPayErrorPrefix)) << dialogs->lastText().toStdString();
        // The charge never left for a gateway nobody vouches for: there is nothing to ask.
        EXPECT_TRUE(w->btnFkcx->isHidden());
        shoot(w, QStringLiteral("wxfk_failed"));
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    EXPECT_EQ(dlgValue, QStringLiteral("0"));
    EXPECT_EQ(paymentRows(), 0);
    EXPECT_TRUE(gateway->requests().isEmpty());
}

// The charge went out and the connection dropped; the cashier presses F6 as told, and the gateway
// cannot be reached now. The box says the query failed, not the payment, and keeps the warning;
// 付款查询 stays offered and the sale keeps its received amount.
TEST_F(PaymentWindowTest, AQueryThatCannotConnectKeepsTheWarning)
{
    gateway->answer(test::hangUp());
    test::GatewayScene scene(*gateway, dir->path());
    pay([&](TF_Wxfk* w) {
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        ASSERT_FALSE(w->btnFkcx->isHidden());
        EXPECT_TRUE(dialogs->lastText().contains(sales::kPayMayHaveBeenCharged)) << dialogs->lastText().toStdString();

        sales::setGatewayBaseAddress(QStringLiteral("https://127.0.0.1:%1").arg(scene.closedPort));
        sendKey(w->tsqm, Qt::Key_F6);
        ASSERT_EQ(dialogs->shown.size(), 2u);
        const QString said = dialogs->lastText();
        EXPECT_EQ(dialogs->shown.back().kind, ui::BoxKind::Plain);
        EXPECT_TRUE(said.startsWith(sales::kPayErrorPrefix + QStringLiteral("付款查询没有完成。无法连接支付网关 127.0.0.1:%1，")
                                                                  .arg(scene.closedPort)))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("顾客可能已经付款"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("查明之前不要再次收款"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("收款信息未发送"))) << said.toStdString();
        shoot(w, QStringLiteral("wxfk_query_failed"));
        EXPECT_GE(showInRealBox(dialogs->shown.back(), QStringLiteral("wxfk_query_failed_box")), 0);
        EXPECT_FALSE(w->btnFkcx->isHidden());
        EXPECT_TRUE(w->btnFkcx->isEnabled());
        dialogs->queueAnswer(ui::Answer::Yes);
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    EXPECT_EQ(dlgValue, QStringLiteral("0"));
    EXPECT_EQ(gateway->requests().size(), 1);
    EXPECT_EQ(paymentRows(), 0);
}

// A refusal whose err_msg is 3.9 MB (1.3 million Chinese characters): the box shows a bounded part of it and is up within a second,
// the real message box included.
TEST_F(PaymentWindowTest, AHugeGatewayMessageBoxOpensAtOnce)
{
    gateway->answer(test::signedReply({{QStringLiteral("status"), QStringLiteral("0")},
                                       {QStringLiteral("result_code"), QStringLiteral("1")},
                                       {QStringLiteral("err_code"), QStringLiteral("AUTHCODE_EXPIRE")},
                                       {QStringLiteral("err_msg"), QString(1300000, QChar(0x9519))}}));
    pay([this](TF_Wxfk* w) {
        w->session().readTimeoutMs = 10000;
        enter(w);
        QElapsedTimer took;
        took.start();
        sendKey(w->tsqm, Qt::Key_F5);
        const qint64 exchange = took.elapsed();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        const QString said = dialogs->lastText();
        EXPECT_LE(said.size(), fmt::kShownInBox + 40);
        EXPECT_TRUE(said.endsWith(QStringLiteral("（共 1300000 个字符，只显示前 500 个）"))) << said.right(40).toStdString();
        EXPECT_LE(w->rfk->toPlainText().size(), fmt::kShownInEdit + 80);

        // The same text in the box the cashier would see, laid out and shown.
        const qint64 boxUp = showInRealBox(dialogs->shown.back(), QStringLiteral("wxfk_huge_refusal_box"));
        EXPECT_GE(boxUp, 0) << "the box was not seen";
        EXPECT_LT(exchange + boxUp, 1000) << "exchange " << exchange << " ms, box " << boxUp << " ms";
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    EXPECT_EQ(paymentRows(), 0);
}

namespace {

// A cashier who, while a request is on its way, presses everything the window has and tries to
// close it, on a timer of the program's thread every tenth of a second.
class Meddler {
public:
    explicit Meddler(TF_Wxfk* w)
    {
        QObject::connect(&clock_, &QTimer::timeout, [this, w] {
            ++ticks;
            const QCursor* cursor = QApplication::overrideCursor();
            busyCursor = busyCursor || (cursor && cursor->shape() == Qt::WaitCursor);
            if (!w->busy()) return;
            ++tries;
            buttonsOn = buttonsOn || w->btnFk->isEnabled() || w->btnFkcx->isEnabled() || w->btnCancel->isEnabled();
            w->btnFkClick();
            w->btnFkcxClick();
            w->btnCancelClick();
            w->close();
            closed = closed || !w->isVisible();
        });
        clock_.start(100);
    }

    int ticks = 0;            // the timer fired
    int tries = 0;            // of them while the request was on its way
    bool busyCursor = false;  // the busy cursor was up at a tick
    bool buttonsOn = false;   // a button of the window could be pressed meanwhile
    bool closed = false;      // the window went away meanwhile

private:
    QTimer clock_;
};

}  // namespace

// With the till's own limits, a gateway that takes the connection and never says a word holds the
// cashier no longer than reaching it may take (15 s): meanwhile the program runs (its timers fire,
// the busy cursor, and after 2 s the progress window with the seconds waited), and the window
// neither closes nor takes another request. Nothing was sent: there is nothing to ask.
TEST_F(PaymentWindowTest, AGatewayThatNeverAnswersHoldsTheTillOnlyAsLongAsReachingItMay)
{
    test::LocalListener mute;
    sales::setGatewayBaseAddress(QStringLiteral("https://127.0.0.1:%1").arg(mute.port()));
    pay(
        [this, &mute](TF_Wxfk* w) {
            EXPECT_EQ(w->session().connectTimeoutMs, 15000);
            Meddler cashier(w);
            enter(w);
            QElapsedTimer took;
            took.start();
            sendKey(w->tsqm, Qt::Key_F5);
            EXPECT_GE(took.elapsed(), 14000);
            EXPECT_LT(took.elapsed(), 20000);
            EXPECT_GE(cashier.ticks, 100) << "the program stood still while the gateway was awaited";
            EXPECT_GE(cashier.tries, 100);
            EXPECT_TRUE(cashier.busyCursor);
            EXPECT_FALSE(cashier.buttonsOn);
            EXPECT_FALSE(cashier.closed);

            ASSERT_EQ(dialogs->shown.size(), 1u);
            EXPECT_TRUE(dialogs->lastText().startsWith(
                sales::kPayErrorPrefix + QStringLiteral("没能连接到支付网关 127.0.0.1:%1：").arg(mute.port())))
                << dialogs->lastText().toStdString();
            EXPECT_TRUE(w->btnFkcx->isHidden());
            EXPECT_TRUE(w->btnFk->isEnabled());
            EXPECT_TRUE(w->btnCancel->isEnabled());

            ASSERT_EQ(dialogs->steps.size(), 1u);
            const auto& step = dialogs->steps[0];
            EXPECT_EQ(step.text, sales::kPayWaitingForGateway);
            EXPECT_EQ(step.countText, progress::kSecondsWaited);
            EXPECT_TRUE(step.windowShown);
            EXPECT_GE(step.ended, 14);
            QStringList counts;
            for (const auto& b : dialogs->beats)
                if (!b.count.isEmpty() && !counts.contains(b.count)) counts << b.count;
            EXPECT_GE(counts.size(), 15) << counts.join(QLatin1Char(',')).toStdString();
            EXPECT_TRUE(counts.contains(QStringLiteral("已等待 14 秒"))) << counts.join(QLatin1Char(',')).toStdString();
            EXPECT_LE(dialogs->longestSilence(), 1000);

            sendKey(w->tsqm, Qt::Key_Escape);
            EXPECT_FALSE(w->isVisible());
        },
        Limits::TheTills);
    EXPECT_EQ(dlgValue, QStringLiteral("0"));
    EXPECT_EQ(gateway->connections(), 0);
}

// While the gateway keeps a request waiting, nothing the cashier does sends a second one or ends
// the window; once it has failed, the buttons work again on the same session.
TEST_F(PaymentWindowTest, OneRequestAtATimeAndTheWindowStaysUntilItsEnd)
{
    gateway->answer(test::noAnswer());
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("SUCCESS"))));
    pay([this](TF_Wxfk* w) {
        w->session().readTimeoutMs = 1500;
        Meddler cashier(w);
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        EXPECT_GE(cashier.tries, 5);
        EXPECT_FALSE(cashier.buttonsOn);
        EXPECT_FALSE(cashier.closed);
        EXPECT_EQ(gateway->requests().size(), 1);
        EXPECT_EQ(gateway->connections(), 1);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral("没有及时答复：") + sales::kPayMayHaveBeenCharged))
            << dialogs->lastText().toStdString();
        // The charge went out and nobody knows how it ended: the cashier asks.
        ASSERT_FALSE(w->btnFkcx->isHidden());
        w->btnFkcx->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("SUCCESS—支付成功 付款金额：3690 分"));
        w->btnCancel->click();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dlgValue, QStringLiteral("36.9"));
    EXPECT_EQ(gateway->requests().size(), 2);
}

// Whatever went wrong on the way, the cashier reads its cause, the wait was a long step of the
// program, the window is ready again, and 付款查询 is offered only where the charge may have
// reached the gateway.
class PaymentWindowTroubles : public PaymentWindowTest, public ::testing::WithParamInterface<test::GatewayTrouble> {};

TEST_P(PaymentWindowTroubles, OfferAQueryOnlyWhereTheRequestWentOut)
{
    const test::GatewayTrouble& t = GetParam();
    test::GatewayScene scene(*gateway, dir->path());
    pay([&](TF_Wxfk* w) {
        t.arrange(scene, w->session());
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_TRUE(test::saysItsTrouble(t, scene, dialogs->lastText()));
        EXPECT_EQ(w->btnFkcx->isHidden(), !t.offerQuery);
        EXPECT_FALSE(w->busy());
        EXPECT_TRUE(w->btnFk->isEnabled());
        ASSERT_EQ(dialogs->steps.size(), 1u);
        EXPECT_EQ(dialogs->steps[0].text, sales::kPayWaitingForGateway);
        EXPECT_GE(dialogs->steps[0].ended, 0) << "the step ended";
        // Where the customer may have paid, leaving asks first, naming the risk.
        if (t.offerQuery) dialogs->queueAnswer(ui::Answer::Yes);
        const size_t before = dialogs->shown.size();
        sendKey(w->tsqm, Qt::Key_Escape);
        EXPECT_EQ(dialogs->shown.size(), before + (t.offerQuery ? 1 : 0));
        if (t.offerQuery) EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral("顾客可能已经付款"))) << dialogs->lastText().toStdString();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dlgValue, QStringLiteral("0"));
    EXPECT_EQ(paymentRows(), 0);
    EXPECT_EQ(gateway->requests().size(), t.requests);
}

INSTANTIATE_TEST_SUITE_P(All, PaymentWindowTroubles, ::testing::ValuesIn(test::gatewayTroubles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaymentWindowTest, OpenedByClassNameForOneUse)
{
    // The sale opens the window through the registry, freed after use; a use for another sale
    // starts idle.
    registerSalesWindows();
    gateway->answer(test::signedReply(test::paidReply()));
    dialogs->onModal(QStringLiteral("TF_Wxfk"), [](ui::Form* f) {
        auto* w = static_cast<TF_Wxfk*>(f);
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    EXPECT_EQ(openWindow(QStringLiteral("TF_Wxfk"), Keep::Freed), QDialog::Rejected);
    EXPECT_EQ(dlgValue, QStringLiteral("36.9"));
    payDocNo = QStringLiteral("XS24061810008");
    dlgValue = QStringLiteral("0");
    dialogs->onModal(QStringLiteral("TF_Wxfk"), [](ui::Form* f) {
        auto* w = static_cast<TF_Wxfk*>(f);
        EXPECT_TRUE(w->rfk->toPlainText().isEmpty());
        EXPECT_TRUE(w->tsqm->text().isEmpty());
        EXPECT_EQ(w->tddh->text(), QStringLiteral("XS24061810008"));
        EXPECT_TRUE(w->btnFk->isEnabled());
        EXPECT_TRUE(w->btnFkcx->isHidden());
        EXPECT_TRUE(w->lState->isHidden());
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    openWindow(QStringLiteral("TF_Wxfk"), Keep::Freed);
    EXPECT_EQ(dlgValue, QStringLiteral("0"));
}

namespace {

// The charges that reached the gateway, and the queries.
int requestsOf(const test::FakeGateway& g, const char* service)
{
    int n = 0;
    for (const auto& r : g.requests()) n += r.value(QStringLiteral("service")) == QLatin1String(service) ? 1 : 0;
    return n;
}
const char* const kCharge = "unified.trade.micropay";
const char* const kQuery = "unified.trade.query";

}  // namespace

// The charge went out and the connection was cut: the cashier cannot leave without being told the
// risk, opened again for the sale the window still offers 付款查询 and asks before charging again,
// and only a trade state that says how the charge ended lets go of the warning. The SUCCESS a query
// brings is stored as a payment (with the gateway's numbers) and handed to the sale; after it the
// sale is never charged again.
TEST_F(PaymentWindowTest, AnUnknownChargeIsKeptForTheSaleUntilAStateSaysHowItEnded)
{
    gateway->answer(test::hangUp());
    pay([this](TF_Wxfk* w) {
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        ASSERT_TRUE(dialogs->lastText().contains(sales::kPayMayHaveBeenCharged)) << dialogs->lastText().toStdString();
        EXPECT_FALSE(w->btnFkcx->isHidden());
        EXPECT_TRUE(w->tddh->isReadOnly()) << "the query asks about the order that went out";
        EXPECT_TRUE(w->lState->isVisible());
        shoot(w, QStringLiteral("wxfk_unknown"));
        // No keeps the window, and Esc asks again.
        dialogs->queueAnswer(ui::Answer::No);
        sendKey(w->tsqm, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        const QString asked = dialogs->lastText();
        EXPECT_EQ(dialogs->shown.back().kind, ui::BoxKind::YesNo);
        EXPECT_TRUE(asked.contains(QStringLiteral("XS24061810007"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("顾客可能已经付款"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("付款查询(F6)"))) << asked.toStdString();
        dialogs->queueAnswer(ui::Answer::Yes);
        sendKey(w->tsqm, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dlgValue, QStringLiteral("0"));

    // Opened again for the sale: the query is there, and a charge asks first.
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("USERPAYING"))));
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("ACCEPT"))));
    pay([this](TF_Wxfk* w) {
        EXPECT_FALSE(w->btnFkcx->isHidden());
        EXPECT_TRUE(w->btnFk->isEnabled());
        EXPECT_EQ(w->lState->text(), QStringLiteral("销售单 XS24061810007 的付款（36.9 元）还没有查明结果，顾客可能已经付款："
                                                    "请按“付款查询(F6)”查明，查明之前不要再次收款。"));
        enter(w);
        dialogs->queueAnswer(ui::Answer::No);
        sendKey(w->tsqm, Qt::Key_F5);
        EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral("再次收款可能让顾客付两次"))) << dialogs->lastText().toStdString();
        EXPECT_EQ(requestsOf(*gateway, kCharge), 1);

        const QString warning = QStringLiteral("\n") + sales::kPayStillUnknown + QStringLiteral("。");
        sendKey(w->tsqm, Qt::Key_F6);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("USERPAYING—用户支付中 付款金额：3690 分") + warning);
        sendKey(w->tsqm, Qt::Key_F6);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("ACCEPT 付款金额：3690 分") + warning);
        dialogs->queueAnswer(ui::Answer::Yes);
        sendKey(w->tsqm, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dlgValue, QStringLiteral("0"));
    EXPECT_EQ(paymentRows(), 0);

    // Once more: the query says SUCCESS.
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("SUCCESS"))));
    pay([this](TF_Wxfk* w) {
        ASSERT_FALSE(w->btnFkcx->isHidden());
        sendKey(w->tsqm, Qt::Key_F6);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("SUCCESS—支付成功 付款金额：3690 分"));
        EXPECT_FALSE(w->btnFk->isEnabled());
        EXPECT_EQ(w->lState->text(), QStringLiteral("销售单 XS24061810007 已收款 36.9 元，不能再次收款。"));
        // F5 says so and sends nothing.
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), sales::alreadyPaidText(QStringLiteral("XS24061810007"), 36.9));
        const size_t before = dialogs->shown.size();
        sendKey(w->tsqm, Qt::Key_Escape);
        EXPECT_EQ(dialogs->shown.size(), before) << "nothing is unknown: no question";
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dlgValue, QStringLiteral("36.9"));
    EXPECT_EQ(requestsOf(*gateway, kCharge), 1);
    EXPECT_EQ(requestsOf(*gateway, kQuery), 3);
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,auth_code,total_fee,transaction_id,wx_flag,a_name from jxc_wxfk")).toStdString(),
              "XS24061810007:130000111122223333:3690:7551000001201806185186512345:spxs:张三");
}

// After 支付成功 the sale is paid: 付款 is off, F5 says so, and opened again the window says so;
// no second charge reaches the gateway and one payment row stands.
TEST_F(PaymentWindowTest, APaidSaleIsNeverChargedAgain)
{
    gateway->answer(test::signedReply(test::paidReply()));
    pay([this](TF_Wxfk* w) {
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        ASSERT_EQ(dialogs->lastText(), sales::kPaySucceeded);
        EXPECT_FALSE(w->btnFk->isEnabled());
        EXPECT_TRUE(w->tsqm->isReadOnly());
        sendKey(w->tsqm, Qt::Key_F5);
        w->btnFkClick();
        EXPECT_EQ(dialogs->lastText(), sales::alreadyPaidText(QStringLiteral("XS24061810007"), 36.9));
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    EXPECT_EQ(dlgValue, QStringLiteral("36.9"));
    dlgValue = QStringLiteral("36.9");
    pay([this](TF_Wxfk* w) {
        EXPECT_FALSE(w->btnFk->isEnabled());
        EXPECT_TRUE(w->btnFkcx->isHidden());
        EXPECT_EQ(w->lState->text(), QStringLiteral("销售单 XS24061810007 已收款 36.9 元，不能再次收款。"));
        shoot(w, QStringLiteral("wxfk_paid_again"));
        sendKey(w->tsqm, Qt::Key_F5);
        EXPECT_EQ(dialogs->lastText(), sales::alreadyPaidText(QStringLiteral("XS24061810007"), 36.9));
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    EXPECT_EQ(dlgValue, QStringLiteral("36.9"));
    EXPECT_EQ(requestsOf(*gateway, kCharge), 1);
    EXPECT_EQ(paymentRows(), 1);
}

// A gateway text of many short lines: the box shows its first lines and how many there were, and
// laid out for real it stands on the screen with 确定 on it.
TEST_F(PaymentWindowTest, AGatewayTextOfManyShortLinesKeepsItsBoxOnTheScreen)
{
    QString lines;
    for (int i = 0; i < 10000; ++i) lines += QStringLiteral("x\n");
    gateway->answer(test::signedReply({{QStringLiteral("status"), QStringLiteral("0")},
                                       {QStringLiteral("result_code"), QStringLiteral("1")},
                                       {QStringLiteral("err_code"), QStringLiteral("SYSTEMERROR")},
                                       {QStringLiteral("err_msg"), lines}}));
    pay([this](TF_Wxfk* w) {
        enter(w);
        sendKey(w->tsqm, Qt::Key_F5);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        const QString said = dialogs->lastText();
        EXPECT_LE(said.count(QLatin1Char('\n')) + 1, fmt::kShownLinesInBox) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral("x……（共 10000 行，只显示前 10 行）"))) << said.right(40).toStdString();

        // The real box: its frame and its 确定 inside the screen.
        QRect frame, ok, screen;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            frame = box->frameGeometry();
            screen = box->screen()->availableGeometry();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("确定")) ok = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
            const QString shots = qEnvironmentVariable("JXC_SCREENSHOT_DIR");
            if (!shots.isEmpty()) box->grab().save(shots + QStringLiteral("/wxfk_many_lines_box.png"));
            box->accept();
        });
        closer.start(5);
        ui::QtDialogs().messageBox(dialogs->shown.back().kind, ui::kTitleInfo, said);
        ASSERT_FALSE(ok.isNull()) << "the box was not seen";
        EXPECT_LE(frame.height(), screen.height()) << frame.height() << " px";
        EXPECT_TRUE(screen.contains(ok)) << ok.y() << " of " << screen.height();
        sendKey(w->tsqm, Qt::Key_Escape);
    });
    EXPECT_EQ(paymentRows(), 0);
}

// ---- Payment records ----

namespace {

class RecordsWindowTest : public PaymentWindowTest {
protected:
    void SetUp() override
    {
        PaymentWindowTest::SetUp();
        // The records window opens for a clerk with the right to it: the factory's administrators.
        adminRole = QStringLiteral("100001");
        for (const auto& [no, fee, type, time] : {std::tuple{"XS24030510001", 2080, "pay.weixin.micropay", "2024-03-05 23:59:30"},
                                                   std::tuple{"XS24030510002", 1999, "pay.alipay.micropay", "2024-03-05 09:00:00"},
                                                   std::tuple{"XS24030410001", 500, "", "2024-03-04 18:00:00"},
                                                   std::tuple{"XS24022910001", 700, "", "2024-02-29 18:00:00"}})
            c().exec(QStringLiteral("insert into jxc_wxfk (gl_djh,auth_code,total_fee,trade_type,wx_flag,wx_time,a_name,err_msg,"
                                    "transaction_id) values (?,'1300001111',?,?,'spxs',?,'张三','','7551000001')"),
                     {QString::fromLatin1(no), fee, QString::fromLatin1(type), QString::fromLatin1(time)});
    }
    void TearDown() override
    {
        // The kept window is bound to this test's data module.
        if (const WindowFactory* f = findWindow(QStringLiteral("TF_Wxcx"))) f->release();
        adminRole.clear();
        PaymentWindowTest::TearDown();
    }
    // Opens the kept window through the registry, as the main window's button does.
    void open(std::function<void(TF_Wxcx*)> script)
    {
        registerSalesWindows();
        dialogs->onModal(QStringLiteral("TF_Wxcx"), [script](ui::Form* f) { script(static_cast<TF_Wxcx*>(f)); });
        EXPECT_GE(openWindow(QStringLiteral("TF_Wxcx"), Keep::Kept), 0);
    }
    static QString numbers(const grid::DBGrid* g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->displayText(r, QStringLiteral("gl_djh"));
        return out.join(QLatin1Char(','));
    }
};

}  // namespace

TEST_F(RecordsWindowTest, ListsThisMonthByWallet)
{
    open([](TF_Wxcx* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("微信支付宝业务查询"));
        EXPECT_EQ(w->tdate11->date(), QDate(2024, 3, 1));
        EXPECT_EQ(w->tdate12->date(), QDate(2024, 3, 5));
        EXPECT_EQ(w->comZffs->currentText(), QStringLiteral("全部"));
        auto* g = w->cxGrid1View;
        EXPECT_EQ(numbers(g), QStringLiteral("XS24030410001,XS24030510002,XS24030510001"));
        EXPECT_EQ(g->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数：3"));
        EXPECT_EQ(g->footerText(QStringLiteral("xsje")), QStringLiteral("45.79"));
        EXPECT_EQ(g->displayText(1, QStringLiteral("xsje")), QStringLiteral("19.99"));
        EXPECT_FALSE(g->column(QStringLiteral("err_code"))->visible());
        shoot(w, QStringLiteral("wxcx"));
        w->comZffs->setCurrentIndex(2);
        sendKey(w->tKey1, Qt::Key_F2);
        EXPECT_EQ(numbers(g), QStringLiteral("XS24030510002"));
        w->comZffs->setCurrentIndex(1);
        w->btnSearch1->click();
        EXPECT_EQ(numbers(g), QStringLiteral("XS24030410001,XS24030510001"));
        w->tdate11->setDate(QDate(2024, 2, 1));
        w->comZffs->setCurrentIndex(0);
        w->tKey1->setText(QStringLiteral("0229"));
        w->btnSearch1Click();
        EXPECT_EQ(numbers(g), QStringLiteral("XS24022910001"));
        sendKey(w->tKey1, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    // Kept: the next opening resets the period and the wallet (the key stays) and queries again.
    open([](TF_Wxcx* w) {
        EXPECT_EQ(w->tdate11->date(), QDate(2024, 3, 1));
        EXPECT_EQ(w->comZffs->currentIndex(), 0);
        EXPECT_EQ(w->tKey1->text(), QStringLiteral("0229"));
        EXPECT_EQ(w->cxGrid1View->rowCount(), 0);
        w->tKey1->clear();
        w->btnSearch1Click();
        EXPECT_EQ(w->cxGrid1View->rowCount(), 3);
    });
}

TEST_F(RecordsWindowTest, DeleteAsksAndRemovesTheRecordOnly)
{
    open([this](TF_Wxcx* w) {
        auto* g = w->cxGrid1View;
        g->setFocusedRow(1);
        dialogs->queueAnswer(ui::Answer::No);
        w->btnDel->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("您确定要删除该信息吗！"));
        EXPECT_EQ(dialogs->shown.back().title, ui::kTitleAsk);
        EXPECT_EQ(g->rowCount(), 3);
        dialogs->queueAnswer(ui::Answer::Yes);
        w->btnDel->click();
        EXPECT_EQ(numbers(g), QStringLiteral("XS24030410001,XS24030510001"));
    });
    EXPECT_EQ(paymentRows(), 3);
}

TEST_F(RecordsWindowTest, ExportAndPrint)
{
    QString html;
    open([&](TF_Wxcx* w) {
        const QString file = dir->file(QStringLiteral("records.xlsx"));
        dialogs->queueFile(file);
        w->btnExport->click();
        EXPECT_TRUE(QFile::exists(file));

        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [&](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            html = QString::fromUtf8(f.readAll());
        });
        w->btnPrint->click();
    });
    EXPECT_TRUE(html.contains(QStringLiteral("微信支付宝付款信息表")));
    EXPECT_TRUE(html.contains(QStringLiteral("打印日期：2024-03-05 10:22:00"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("2024-03-01")));
    EXPECT_TRUE(html.contains(QStringLiteral("金额合计：45.79")));
    EXPECT_TRUE(html.contains(QStringLiteral("XS24030510002")));
    EXPECT_TRUE(html.contains(QStringLiteral("19.99")));
    EXPECT_FALSE(html.contains(QStringLiteral("XS24022910001")));
    for (const char* caption : {"单据号", "发生金额", "交易类型", "发生时间", "操作员", "机器订单号", "授权码"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(caption))) << caption;
}

TEST_F(RecordsWindowTest, EmptyListButtonsDoNothing)
{
    c().exec(QStringLiteral("delete from jxc_wxfk"));
    open([this](TF_Wxcx* w) {
        w->btnDel->click();
        w->btnExport->click();
        w->btnPrint->click();
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_TRUE(dialogs->modalsShown.filter(QStringLiteral("TF_ReportPreview")).isEmpty());
    });
}
