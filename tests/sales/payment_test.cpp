// Barcode payment: the signed requests, the reading of replies, and whole exchanges with a fake
// gateway on 127.0.0.1 (rows written, amounts confirmed or not).

#include "sales/fakegateway.h"

#include "sales/payment.h"
#include "platform/format/shownpart.h"
#include "platform/win/programdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::sales;

namespace {

const QString kNonce = QStringLiteral("5K8264ILTKCH16CQ2502SI8ZNMTM67VS");
const QString kCode = QStringLiteral("130000111122223333");
const QString kDocNo = QStringLiteral("XS24061810007");

QString md5Upper(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}

}  // namespace

TEST(PaymentRequest, SignedMicropayOf36Point9)
{
    const PayParams params = micropayParams(kCode, test::kTestMchId, kNonce, QStringLiteral("华联超市"), kDocNo, 36.9,
                                            QStringLiteral("192.168.1.20"));
    const QString signing = QStringLiteral(
        "auth_code=130000111122223333&body=华联超市&mch_create_ip=192.168.1.20&mch_id=755437000006&"
        "nonce_str=5K8264ILTKCH16CQ2502SI8ZNMTM67VS&out_trade_no=XS24061810007&service=unified.trade.micropay&"
        "total_fee=3690&key=7daa4babae15ae17eee90c9e");
    EXPECT_EQ(joinParams(signingList(params, test::kTestKey)), signing);
    const QString sign = md5Upper(signing);
    EXPECT_EQ(signParams(params, test::kTestKey), sign);
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
        QStringLiteral("<xml> <auth_code><![CDATA[130000111122223333]]></auth_code><mch_id><![CDATA[755437000006]]></mch_id>"
                       "<nonce_str><![CDATA[5K8264ILTKCH16CQ2502SI8ZNMTM67VS]]></nonce_str><body><![CDATA[华联超市]]></body>"
                       "<out_trade_no><![CDATA[XS24061810007]]></out_trade_no><total_fee><![CDATA[3690]]></total_fee>"
                       "<service><![CDATA[unified.trade.micropay]]></service>"
                       "<mch_create_ip><![CDATA[192.168.1.20]]></mch_create_ip><sign><![CDATA[%1]]></sign></xml>")
            .arg(sign)
            .toUtf8();
    EXPECT_EQ(requestBytes(params, test::kTestKey), expected);
}

TEST(PaymentRequest, QueryAndEdgeValues)
{
    const PayParams q = queryParams(test::kTestMchId, kNonce, kDocNo);
    EXPECT_EQ(joinParams(signingList(q, QStringLiteral("K"))),
              QStringLiteral("mch_id=755437000006&nonce_str=5K8264ILTKCH16CQ2502SI8ZNMTM67VS&out_trade_no=XS24061810007&"
                             "service=unified.trade.query&key=K"));
    // A company without a short name still signs the empty entry.
    const PayParams noBody = micropayParams(kCode, test::kTestMchId, kNonce, {}, kDocNo, 1, {});
    EXPECT_TRUE(joinParams(signingList(noBody, QStringLiteral("K"))).startsWith(QStringLiteral("auth_code=130000111122223333&body=&mch_create_ip=&")));
    // Sorted by the whole entry without regard to case: "a=2" before "B=1".
    EXPECT_EQ(joinParams(signingList({{QStringLiteral("B"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("2")}}, QStringLiteral("k"))),
              QStringLiteral("a=2&B=1&key=k"));
    // A value that would close the CDATA section keeps the XML well-formed.
    const QByteArray hostile = requestBytes({{QStringLiteral("out_trade_no"), QStringLiteral("A]]><x>B")}}, QStringLiteral("k"));
    const auto back = parseReply(hostile);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value(QStringLiteral("out_trade_no")), QStringLiteral("A]]><x>B"));
}

TEST(PaymentRequest, FeesAndWorkFileNames)
{
    const std::pair<double, const char*> fees[] = {{8.5, "850"}, {0.29, "29"}, {12.345, "1234.5"}, {36.9, "3690"}, {12.5, "1250"}};
    for (const auto& [yuan, fen] : fees) EXPECT_EQ(totalFeeText(yuan), QString::fromLatin1(fen)) << yuan;
    const std::pair<const char*, const char*> names[] = {
        {"XS24061810007", "XS24061810007.xml"}, {"../x/XS1", "xXS1.xml"}, {"", "pay.xml"}, {"销售单", "pay.xml"},
        {"a_b-c.d\\e", "a_b-cde.xml"}};
    for (const auto& [no, file] : names) EXPECT_EQ(requestFileName(QString::fromUtf8(no)), QString::fromUtf8(file)) << no;
}

TEST(PaymentReply, ReadsTheRootsChildren)
{
    struct Case {
        const char* name;
        QByteArray body;
        bool readable;
        QMap<QString, QString> fields;
    } cases[] = {
        {"cdata and plain", "<xml><status><![CDATA[0]]></status><total_fee>3690</total_fee><err_msg><![CDATA[余额不足]]></err_msg></xml>",
         true, {{"status", "0"}, {"total_fee", "3690"}, {"err_msg", "余额不足"}}},
        {"byte-order mark", "\xEF\xBB\xBF<xml><status>0</status></xml>", true, {{"status", "0"}}},
        {"deeper elements ignored", "<xml><a><b>1</b></a><c/></xml>", true, {{"a", ""}, {"c", ""}}},
        {"empty", "", false, {}},
        {"not xml", "<html>Bad gateway", false, {}},
        {"plain text", "service unavailable", false, {}},
        {"document type", "<!DOCTYPE xml [<!ENTITY e \"x\">]><xml><status>&e;</status></xml>", false, {}},
    };
    for (const auto& c : cases) {
        const auto got = parseReply(c.body);
        EXPECT_EQ(got.has_value(), c.readable) << c.name;
        if (got) {
            EXPECT_EQ(*got, c.fields) << c.name;
        }
    }
    EXPECT_EQ(parseReply("<xml><status>0</status></xml>")->value(QStringLiteral("need_query")), QString());
}

TEST(PaymentReply, SignatureOverTheOtherNonEmptyFields)
{
    QMap<QString, QString> fields = test::paidReply();
    fields[QStringLiteral("err_code")] = QString();
    EXPECT_TRUE(replySignatureValid(fields, test::kTestKey)) << "unsigned reply";
    fields[QStringLiteral("sign")] = test::gatewaySign(fields, test::kTestKey);
    EXPECT_TRUE(replySignatureValid(fields, test::kTestKey));
    fields[QStringLiteral("sign")] = fields[QStringLiteral("sign")].toLower();
    EXPECT_TRUE(replySignatureValid(fields, test::kTestKey)) << "hex digits in either case";
    EXPECT_FALSE(replySignatureValid(fields, QStringLiteral("another key")));
    fields[QStringLiteral("total_fee")] = QStringLiteral("1");
    EXPECT_FALSE(replySignatureValid(fields, test::kTestKey)) << "changed amount";
}

// ---- Exchanges with the gateway ----

namespace {

class PaymentExchange : public test::PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        gateway = std::make_unique<test::FakeGateway>(dir->file(QStringLiteral("certs")));
        gateway->install();
        session.docNo = kDocNo;
        session.authCode = QStringLiteral(" ") + kCode + QStringLiteral(" ");
        session.amountText = QStringLiteral("36.9");
        session.callerFlag = QStringLiteral("spxs");
        session.connectTimeoutMs = 3000;
        session.readTimeoutMs = 3000;
    }
    void TearDown() override
    {
        EXPECT_TRUE(gateway->problems().isEmpty()) << gateway->problems().join(QLatin1Char(',')).toStdString();
        gateway.reset();
        PaymentTest::TearDown();
    }
    QString rowText()
    {
        return rows(QStringLiteral("select gl_djh,auth_code,out_trade_no,total_fee,mch_create_ip,service,err_code,err_msg,"
                                   "trade_type,transaction_id,out_transaction_id,mch_id,time_end,wx_flag,wx_time,a_name "
                                   "from jxc_wxfk order by id"),
                    {}, QStringLiteral("|"));
    }

    std::unique_ptr<test::FakeGateway> gateway;
    PaymentSession session;
};

}  // namespace

TEST_F(PaymentExchange, PaidRecordsOneRowAndConfirmsTheAmount)
{
    gateway->answer(test::signedReply(test::paidReply()));
    const PaymentStep step = session.pay();
    EXPECT_EQ(step.message, kPaySucceeded);
    EXPECT_EQ(step.box, ui::BoxKind::Info);
    EXPECT_TRUE(step.replyText.startsWith(QStringLiteral("<xml><nonce_str>"))) << step.replyText.toStdString();
    EXPECT_FALSE(step.offerQuery);
    ASSERT_TRUE(session.confirmedAmount().has_value());
    EXPECT_DOUBLE_EQ(*session.confirmedAmount(), 36.9);
    EXPECT_EQ(rowText(), QStringLiteral("XS24061810007|130000111122223333|XS24061810007|3690|192.168.1.20|unified.trade.micropay|||"
                                        "pay.weixin.micropay|7551000001201806185186512345|4200000123201806185123456789|"
                                        "755437000006|20240305102230|spxs|2024-03-05 10:22:00|张三"));
    const auto sent = gateway->requests().value(0);
    EXPECT_EQ(sent.value(QStringLiteral("auth_code")), kCode) << "the scanned code is sent trimmed";
    EXPECT_EQ(sent.value(QStringLiteral("total_fee")), QStringLiteral("3690"));
    EXPECT_EQ(sent.value(QStringLiteral("service")), QStringLiteral("unified.trade.micropay"));
    EXPECT_EQ(sent.value(QStringLiteral("nonce_str")).size(), 32);
}

TEST_F(PaymentExchange, ConfirmedAmountIsWhatTheGatewayCharged)
{
    auto reply = test::paidReply();
    reply[QStringLiteral("total_fee")] = QStringLiteral("3600");
    gateway->answer(test::signedReply(reply));
    session.pay();
    EXPECT_DOUBLE_EQ(session.confirmedAmount().value_or(0), 36.0);
    // Without a fee in the reply, the amount asked for (another sale: this one is paid).
    PaymentSession other = session;
    other.openForSale(QStringLiteral("XS24061810008"));
    reply.remove(QStringLiteral("total_fee"));
    reply[QStringLiteral("out_trade_no")] = other.docNo;
    gateway->answer(test::unsignedReply(reply));
    other.pay();
    EXPECT_DOUBLE_EQ(other.confirmedAmount().value_or(0), 36.9);
    EXPECT_EQ(paymentRows(), 2);
}

// Once the gateway confirmed a sale's payment, the sale is not charged again: not by this session,
// not by a window opened again for it, not after the program started again (the stored row says
// it), and not when another workstation was paid for the order. Nothing more reaches the gateway.
TEST_F(PaymentExchange, APaidSaleIsNeverChargedAgain)
{
    gateway->answer(test::signedReply(test::paidReply()));
    session.openForSale(kDocNo);
    ASSERT_EQ(session.pay().message, kPaySucceeded);
    const QString paid = alreadyPaidText(kDocNo, 36.9);
    EXPECT_EQ(paid, QStringLiteral("销售单 XS24061810007 已经收款 36.9 元（支付网关已确认），不能再次收款！"));
    EXPECT_EQ(session.pay().message, paid);

    PaymentSession reopened;
    reopened.openForSale(kDocNo);
    EXPECT_DOUBLE_EQ(reopened.confirmedAmount().value_or(0), 36.9);
    EXPECT_EQ(reopened.stateText(), QStringLiteral("销售单 XS24061810007 已收款 36.9 元，不能再次收款。"));
    reopened.authCode = kCode;
    reopened.amountText = QStringLiteral("36.9");
    EXPECT_EQ(reopened.pay().message, paid);

    // The program started again: only the stored row knows.
    forgetKeptCharges();
    PaymentSession afterRestart;
    afterRestart.openForSale(kDocNo);
    EXPECT_DOUBLE_EQ(afterRestart.confirmedAmount().value_or(0), 36.9);
    EXPECT_TRUE(afterRestart.leaveQuestion().isEmpty());

    // A session opened before another workstation was paid for the order looks again before sending.
    PaymentSession early = session;
    early.openForSale(QStringLiteral("XS24061810009"));
    early.authCode = kCode;
    c().exec(QStringLiteral("insert into jxc_wxfk (gl_djh,out_trade_no,total_fee,err_msg,wx_time) values (?,?,850,'',?)"),
             {early.docNo, early.docNo, QStringLiteral("2024-03-05 10:00:00")});
    EXPECT_EQ(early.pay().message, alreadyPaidText(QStringLiteral("XS24061810009"), 8.5));

    EXPECT_EQ(gateway->requests().size(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_wxfk where out_trade_no=?"), {kDocNo}), 1);
}

TEST_F(PaymentExchange, PendingThenQueriedUntilPaid)
{
    gateway->answer(test::signedReply({{QStringLiteral("status"), QStringLiteral("0")},
                      {QStringLiteral("result_code"), QStringLiteral("1")},
                      {QStringLiteral("need_query"), QStringLiteral("Y")},
                      {QStringLiteral("err_code"), QStringLiteral("USERPAYING")},
                      {QStringLiteral("err_msg"), QStringLiteral("需要用户输入支付密码")},
                      {QStringLiteral("trade_type"), QStringLiteral("pay.alipay.micropay")}}));
    PaymentStep step = session.pay();
    EXPECT_EQ(step.message, QStringLiteral("需要用户输入支付密码"));
    EXPECT_TRUE(step.offerQuery);
    EXPECT_TRUE(session.pending());
    EXPECT_FALSE(session.confirmedAmount().has_value());
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,out_trade_no,total_fee,err_msg,err_code,trade_type,wx_flag from jxc_wxfk")),
              QStringLiteral("XS24061810007:XS24061810007:3690:需要查询::pay.alipay.micropay:spxs"));

    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("USERPAYING"))));
    step = session.query();
    // Still being paid: the amount is not a paid one, and the warning stays.
    EXPECT_EQ(step.message, QStringLiteral("USERPAYING—用户支付中 付款金额：3690 分\n") + kPayStillUnknown + QStringLiteral("。"));
    EXPECT_TRUE(step.offerQuery);
    EXPECT_TRUE(session.pending());
    EXPECT_TRUE(session.chargeUnknown());
    EXPECT_FALSE(session.confirmedAmount().has_value());

    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("SUCCESS"))));
    step = session.query();
    EXPECT_EQ(step.message, QStringLiteral("SUCCESS—支付成功 付款金额：3690 分"));
    EXPECT_FALSE(session.pending());
    EXPECT_FALSE(session.chargeUnknown());
    EXPECT_DOUBLE_EQ(session.confirmedAmount().value_or(0), 36.9);
    // The pending row became the payment, with the gateway's numbers: one charge, one row.
    EXPECT_EQ(rowText(), QStringLiteral("XS24061810007|130000111122223333|XS24061810007|3690|192.168.1.20|unified.trade.query|||"
                                        "pay.weixin.micropay|7551000001201806185186512345|4200000123201806185123456789|"
                                        "755437000006|20240305102230|spxs|2024-03-05 10:22:00|张三"));
    const auto sent = gateway->requests().value(2);
    EXPECT_EQ(sent.value(QStringLiteral("service")), QStringLiteral("unified.trade.query"));
    EXPECT_EQ(sent.value(QStringLiteral("out_trade_no")), kDocNo);
    EXPECT_EQ(sent.keys(), (QStringList{QStringLiteral("mch_id"), QStringLiteral("nonce_str"), QStringLiteral("out_trade_no"),
                                        QStringLiteral("service"), QStringLiteral("sign")}));
}

TEST_F(PaymentExchange, QueryStatesThatAreNoPayment)
{
    const std::pair<const char*, const char*> states[] = {
        {"NOTPAY", "NOTPAY—未支付 付款金额：3690 分"},
        {"CLOSED", "CLOSED—已关闭 付款金额：3690 分"},
        {"REVOKED", "REVOKED—已冲正 付款金额：3690 分"},
        {"REFUND", "REFUND—转入退款 付款金额：3690 分"},
        {"PAYERROR", "PAYERROR—支付失败(其他原因，如银行返回失败) 付款金额：3690 分"},
    };
    for (const auto& [state, text] : states) {
        gateway->answer(test::signedReply(test::queryReply(QString::fromLatin1(state))));
        EXPECT_EQ(session.query().message, QString::fromUtf8(text));
        EXPECT_FALSE(session.confirmedAmount().has_value()) << state;
        EXPECT_FALSE(session.chargeUnknown()) << state << ": the charge ended";
    }
    EXPECT_EQ(paymentRows(), 0);
}

// After a charge whose end is unknown, a query's trade state that does not say how it ended
// (still being paid, or a state the program does not know) keeps the warning with the amount; a
// state that ends it drops the warning; SUCCESS records the payment as the charge's own answer
// would have. The states' rows: whether the doubt stays, and the rows of jxc_wxfk after it.
struct StateCase {
    const char* state;
    const char* said;  // the message before the warning, if any
    bool stillUnknown;
    qint64 rows;
};

class QueryStates : public PaymentExchange, public ::testing::WithParamInterface<StateCase> {};

TEST_P(QueryStates, KeepTheWarningUntilTheStateSaysHowTheChargeEnded)
{
    const StateCase& c = GetParam();
    gateway->answer(test::hangUp());
    session.openForSale(kDocNo);
    ASSERT_TRUE(session.pay().offerQuery);
    ASSERT_TRUE(session.chargeUnknown());
    // The cashier scans another code meanwhile: the query's row is the charge's, not the window's.
    session.authCode = QStringLiteral("999");
    session.amountText = QStringLiteral("1");

    auto reply = test::queryReply(QString::fromLatin1(c.state));
    reply[QStringLiteral("total_fee")] = QStringLiteral("850");
    gateway->answer(test::signedReply(reply));
    const PaymentStep step = session.query();
    const QString warning = QStringLiteral("\n") + kPayStillUnknown + QStringLiteral("。");
    EXPECT_EQ(step.message, QString::fromUtf8(c.said) + (c.stillUnknown ? warning : QString()));
    EXPECT_EQ(session.chargeUnknown(), c.stillUnknown);
    EXPECT_EQ(session.leaveQuestion().isEmpty(), !c.stillUnknown);
    EXPECT_EQ(session.stateText().contains(QStringLiteral("顾客可能已经付款")), c.stillUnknown) << session.stateText().toStdString();
    EXPECT_TRUE(step.offerQuery) << "the query stays reachable";
    EXPECT_EQ(paymentRows(), c.rows);

    // What the window opened again for the sale takes up.
    PaymentSession reopened;
    reopened.openForSale(kDocNo);
    EXPECT_EQ(reopened.chargeUnknown(), c.stillUnknown);
    EXPECT_EQ(reopened.confirmedAmount().has_value(), c.rows == 1);
}

INSTANTIATE_TEST_SUITE_P(
    All, QueryStates,
    ::testing::Values(StateCase{"USERPAYING", "USERPAYING—用户支付中 付款金额：850 分", true, 0},
                      StateCase{"ACCEPT", "ACCEPT 付款金额：850 分", true, 0},
                      StateCase{"NOTPAY", "NOTPAY—未支付 付款金额：850 分", false, 0},
                      StateCase{"CLOSED", "CLOSED—已关闭 付款金额：850 分", false, 0},
                      StateCase{"SUCCESS", "SUCCESS—支付成功 付款金额：850 分", false, 1}),
    [](const auto& info) { return std::string(info.param.state); });

// A charge confirmed by a query is stored as a direct success is, once: the charge's code and the
// amount the gateway gives, the gateway's numbers; a second SUCCESS stores nothing more.
TEST_F(PaymentExchange, AQueryThatConfirmsStoresThePaymentOnce)
{
    gateway->answer(test::hangUp());
    session.openForSale(kDocNo);
    ASSERT_TRUE(session.pay().offerQuery);
    EXPECT_EQ(paymentRows(), 0);
    session.authCode.clear();
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("SUCCESS"))));
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("SUCCESS"))));
    EXPECT_EQ(session.query().message, QStringLiteral("SUCCESS—支付成功 付款金额：3690 分"));
    EXPECT_EQ(session.query().message, QStringLiteral("SUCCESS—支付成功 付款金额：3690 分"));
    EXPECT_EQ(rowText(), QStringLiteral("XS24061810007|130000111122223333|XS24061810007|3690|192.168.1.20|unified.trade.query|||"
                                        "pay.weixin.micropay|7551000001201806185186512345|4200000123201806185123456789|"
                                        "755437000006|20240305102230|spxs|2024-03-05 10:22:00|张三"));
    EXPECT_DOUBLE_EQ(session.confirmedAmount().value_or(0), 36.9);
}


struct FailureCase {
    const char* name;
    test::GatewayAnswer answer;
    QString message;        // the whole text, or its start when `prefixOnly`
    bool prefixOnly;
    ui::BoxKind box;
    bool offerQuery;
    QString replyText;      // the start of what "返回信息：" shows
};

class PaymentFailures : public PaymentExchange, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PaymentFailures, NothingRecordedNothingConfirmed)
{
    const FailureCase& c = GetParam();
    gateway->answer(c.answer);
    const PaymentStep step = session.pay();
    if (c.prefixOnly) {
        EXPECT_TRUE(step.message.startsWith(c.message)) << step.message.toStdString();
    } else {
        EXPECT_EQ(step.message, c.message);
    }
    EXPECT_EQ(step.box, c.box);
    EXPECT_EQ(step.offerQuery, c.offerQuery);
    EXPECT_TRUE(step.replyText.startsWith(c.replyText)) << step.replyText.toStdString();
    EXPECT_EQ(step.replyText.isEmpty(), c.replyText.isEmpty());
    EXPECT_FALSE(session.confirmedAmount().has_value());
    EXPECT_FALSE(session.pending());
    EXPECT_EQ(paymentRows(), 0);
    EXPECT_EQ(gateway->requests().size(), 1);
}

namespace {
test::GatewayAnswer withFields(QMap<QString, QString> f, bool tamper = false)
{
    test::GatewayAnswer a;
    a.fields = std::move(f);
    a.tamper = tamper;
    return a;
}
test::GatewayAnswer raw(QByteArray body, int status = 200)
{
    test::GatewayAnswer a;
    a.raw = std::move(body);
    a.status = status;
    return a;
}
QMap<QString, QString> refused()
{
    return {{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("result_code"), QStringLiteral("1")},
            {QStringLiteral("err_code"), QStringLiteral("AUTHCODE_EXPIRE")}, {QStringLiteral("err_msg"), QStringLiteral("授权码已过期")}};
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    All, PaymentFailures,
    ::testing::Values(
        FailureCase{"StatusNotZero", withFields({{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("message"), QStringLiteral("签名错误")}}),
                    kPayFailed, false, ui::BoxKind::Info, false, QStringLiteral("<xml><message><![CDATA[签名错误]]></message><sign>")},
        FailureCase{"Refused", withFields(refused()), QStringLiteral("授权码已过期"), false, ui::BoxKind::Info, false, QStringLiteral("<xml><err_code>")},
        FailureCase{"NotXml", raw("<html>bad gateway"), kPayFailed, false, ui::BoxKind::Info, true, QStringLiteral("<html>bad gateway")},
        FailureCase{"EmptyReply", raw(""), kPayFailed, false, ui::BoxKind::Info, true, QString()},
        FailureCase{"AlteredSignature", withFields(test::paidReply(), true), kPayBadSignature, false, ui::BoxKind::Info, true,
                    QStringLiteral("<xml><nonce_str>")},
        FailureCase{"ServerError", raw("oops", 500), kPayErrorPrefix + QStringLiteral("支付网关 127.0.0.1:"), true, ui::BoxKind::Plain, true,
                    QStringLiteral("oops")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaymentExchange, ReplyTextsAreShownWhole)
{
    // The failure cases above compare the start of the raw reply; here the whole of one.
    gateway->answer(withFields(refused()));
    const PaymentStep step = session.pay();
    auto signedFields = refused();
    signedFields[QStringLiteral("sign")] = test::gatewaySign(signedFields, test::kTestKey);
    EXPECT_EQ(step.replyText, QString::fromUtf8(test::gatewayXml(signedFields)));
}

// Every failure on the way to the gateway says its cause and what to do in Chinese, the network
// library's (or the gateway's) words in brackets after it; nothing is recorded or confirmed, and
// 付款查询 is offered only where the charge may have reached the gateway.
class PaymentTroubles : public PaymentExchange, public ::testing::WithParamInterface<test::GatewayTrouble> {};

TEST_P(PaymentTroubles, SayTheirCauseAndOfferAQueryOnlyWhereTheRequestWentOut)
{
    const test::GatewayTrouble& t = GetParam();
    test::GatewayScene scene(*gateway, dir->path());
    t.arrange(scene, session);
    const PaymentStep step = session.pay();
    EXPECT_TRUE(test::saysItsTrouble(t, scene, step.message));
    EXPECT_EQ(step.message.endsWith(QStringLiteral("）")), !t.words.isEmpty()) << step.message.toStdString();
    EXPECT_TRUE(step.message.mid(step.message.lastIndexOf(QStringLiteral("（"))).contains(t.words)) << step.message.toStdString();
    EXPECT_EQ(step.box, t.plainBox ? ui::BoxKind::Plain : ui::BoxKind::Info);
    EXPECT_EQ(step.offerQuery, t.offerQuery);
    EXPECT_EQ(gateway->requests().size(), t.requests);
    EXPECT_FALSE(session.confirmedAmount().has_value());
    EXPECT_FALSE(session.pending());
    EXPECT_EQ(paymentRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, PaymentTroubles, ::testing::ValuesIn(test::gatewayTroubles()),
                         [](const auto& info) { return std::string(info.param.name); });

// After a charge that went out and was never answered, every way the cashier's 付款查询 can go
// wrong says that the query (not a charge) failed, and keeps the warning that the customer may
// have paid: the charge is as unknown as before, and 付款查询 stays the way to find out.
class QueryTroubles : public PaymentExchange, public ::testing::WithParamInterface<test::GatewayTrouble> {};

TEST_P(QueryTroubles, SayTheQueryFailedAndKeepTheWarning)
{
    const test::GatewayTrouble& t = GetParam();
    test::GatewayScene scene(*gateway, dir->path());
    gateway->answer(test::hangUp());
    ASSERT_TRUE(session.pay().offerQuery);
    ASSERT_TRUE(session.chargeUnknown());

    t.arrange(scene, session);
    const PaymentStep step = session.query();
    const QString said = step.message;
    EXPECT_TRUE(said.startsWith(t.plainBox ? kPayErrorPrefix + kQueryNotDone : kQueryFailed)) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("\n") + kPayStillUnknown + QStringLiteral("。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("顾客可能已经付款"))) << said.toStdString();
    // Nothing reads as the payment not having gone out.
    EXPECT_FALSE(said.contains(QStringLiteral("收款信息"))) << said.toStdString();
    EXPECT_TRUE(session.chargeUnknown());
    EXPECT_FALSE(session.confirmedAmount().has_value());
    EXPECT_EQ(gateway->requests().size(), 1 + t.requests);
    EXPECT_EQ(paymentRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, QueryTroubles, ::testing::ValuesIn(test::gatewayTroubles()),
                         [](const auto& info) { return std::string(info.param.name); });

// The warning lasts as long as the doubt: a query asked to be repeated or refused keeps it (only a
// trade state tells how the charge ended), a state that tells it ends it, and a query that fails
// after that says nothing of a payment.
TEST_F(PaymentExchange, TheWarningLastsUntilAQueryTellsHowTheChargeEnded)
{
    auto askAgain = test::signedReply({{QStringLiteral("status"), QStringLiteral("0")},
                                       {QStringLiteral("result_code"), QStringLiteral("1")},
                                       {QStringLiteral("need_query"), QStringLiteral("Y")},
                                       {QStringLiteral("err_msg"), QStringLiteral("系统繁忙，请稍后查询")}});
    gateway->answer(askAgain);
    session.pay();
    EXPECT_TRUE(session.chargeUnknown()) << "the customer is entering the password";
    gateway->answer(askAgain);
    EXPECT_EQ(session.query().message, QStringLiteral("系统繁忙，请稍后查询\n") + kPayStillUnknown + QStringLiteral("。"));
    gateway->answer(withFields(refused()));
    EXPECT_EQ(session.query().message, QStringLiteral("授权码已过期\n") + kPayStillUnknown + QStringLiteral("。"));
    EXPECT_TRUE(session.chargeUnknown());
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("USERPAYING"))));
    EXPECT_EQ(session.query().message, QStringLiteral("USERPAYING—用户支付中 付款金额：3690 分\n") + kPayStillUnknown + QStringLiteral("。"));
    EXPECT_TRUE(session.chargeUnknown());
    gateway->answer(test::signedReply(test::queryReply(QStringLiteral("NOTPAY"))));
    EXPECT_EQ(session.query().message, QStringLiteral("NOTPAY—未支付 付款金额：3690 分"));
    EXPECT_FALSE(session.chargeUnknown());

    gateway->answer(test::hangUp());
    const QString after = session.query().message;
    EXPECT_TRUE(after.startsWith(kPayErrorPrefix + kQueryNotDone)) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("顾客可能已经付款"))) << after.toStdString();

    // A charge the gateway refused outright was no charge: nothing to warn of.
    gateway->answer(withFields(refused()));
    session.pay();
    EXPECT_FALSE(session.chargeUnknown());
    EXPECT_EQ(paymentRows(), 1) << "the pending charge's row only";
}

// The gateway's own words in a box are bounded: a refusal whose err_msg is megabytes shows its
// beginning and how long it was, at once.
TEST_F(PaymentExchange, ARunawayGatewayMessageIsCutForTheBox)
{
    auto huge = refused();
    huge[QStringLiteral("err_msg")] = QStringLiteral("授权码已过期") + QString(4000000, QLatin1Char('x'));
    gateway->answer(withFields(huge));
    QElapsedTimer took;
    took.start();
    const PaymentStep step = session.pay();
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_LE(step.message.size(), fmt::kShownInBox + 40);
    EXPECT_TRUE(step.message.startsWith(QStringLiteral("授权码已过期xxx"))) << step.message.left(40).toStdString();
    EXPECT_TRUE(step.message.endsWith(QStringLiteral("……（共 4000006 个字符，只显示前 500 个）"))) << step.message.right(40).toStdString();
    // The reply itself is handed on whole: the window bounds what it shows of it.
    EXPECT_GT(step.replyText.size(), 4000000);
}

TEST_F(PaymentExchange, CertificateForAnotherHostIsRefused)
{
    auto other = std::make_unique<test::FakeGateway>(dir->file(QStringLiteral("other")), QStringList{QStringLiteral("pay.example.com")});
    other->install();
    const PaymentStep step = session.pay();
    EXPECT_EQ(step.box, ui::BoxKind::Plain);
    EXPECT_TRUE(step.message.contains(QStringLiteral("127.0.0.1"))) << step.message.toStdString();
    EXPECT_TRUE(other->requests().isEmpty());
    EXPECT_EQ(paymentRows(), 0);
}

TEST_F(PaymentExchange, InputChecksSendNothing)
{
    struct Case {
        QString code;
        QString amount;
        bool gatewaySet;
        QString message;
    } cases[] = {
        {QStringLiteral("  "), QStringLiteral("36.9"), true, kPayNoAuthCode},
        {kCode, QStringLiteral("0"), true, kPayNoAmount},
        {kCode, QStringLiteral("-5"), true, kPayNoAmount},
        {kCode, QStringLiteral("abc"), true, kPayNoAmount},
        {kCode, QStringLiteral("36.9"), false, kPayNoGateway},
    };
    for (const auto& c : cases) {
        if (c.gatewaySet) gateway->install();
        else setGatewayBaseAddress({});
        session.authCode = c.code;
        session.amountText = c.amount;
        const PaymentStep step = session.pay();
        EXPECT_EQ(step.message, c.message);
        EXPECT_FALSE(step.replyArrived);
    }
    EXPECT_EQ(gateway->connections(), 0);
    EXPECT_EQ(paymentRows(), 0);
}

TEST_F(PaymentExchange, WorkFileStaysInTmpWhileOnItsWay)
{
    session.docNo = QStringLiteral("../x/XS1");
    const QString tmp = win::programPath(QStringLiteral("tmp"));
    QByteArray fileDuringPost;
    gateway->onRequest = [&](const test::HttpRequest&) {
        QFile f(tmp + QStringLiteral("/xXS1.xml"));
        if (f.open(QIODevice::ReadOnly)) fileDuringPost = f.readAll();
    };
    gateway->answer(test::signedReply(test::paidReply()));
    session.pay();
    EXPECT_FALSE(fileDuringPost.isEmpty());
    EXPECT_EQ(fileDuringPost, gateway->lastBody()) << "the work file holds the posted bytes";
    EXPECT_TRUE(QDir(tmp).entryList(QDir::Files).isEmpty()) << "deleted after the post";
    EXPECT_FALSE(QFile::exists(win::programPath(QStringLiteral("x/XS1.xml"))));
    EXPECT_EQ(gateway->requests().value(0).value(QStringLiteral("out_trade_no")), QStringLiteral("../x/XS1"));
}

// While the first charge's end is unknown, the questions name the sale, the amount and the risk;
// a second charge refused outright does not end the doubt of the first.
TEST_F(PaymentExchange, AnUnknownChargeStaysUnknownThroughARefusedSecondCharge)
{
    gateway->answer(test::noAnswer());
    session.readTimeoutMs = 1000;
    session.openForSale(kDocNo);
    ASSERT_TRUE(session.pay().offerQuery);
    EXPECT_EQ(session.leaveQuestion(),
              QStringLiteral("销售单 XS24061810007 的这笔付款（36.9 元）还没有查明结果：顾客可能已经付款。退出后，这笔付款不记入销售单的"
                             "实收金额；查明之前不要向顾客再次收款。再按“微信收款(F6)”打开本窗口，仍可以按“付款查询(F6)”查明。\n"
                             "确定要退出吗？"));
    EXPECT_TRUE(session.chargeAgainQuestion().contains(QStringLiteral("再次收款可能让顾客付两次"))) << session.chargeAgainQuestion().toStdString();

    auto paidAlready = refused();
    paidAlready[QStringLiteral("err_code")] = QStringLiteral("ORDERPAID");
    paidAlready[QStringLiteral("err_msg")] = QStringLiteral("订单已支付");
    gateway->answer(withFields(paidAlready));
    EXPECT_EQ(session.pay().message, QStringLiteral("订单已支付\n") + kPayStillUnknown + QStringLiteral("。"));
    EXPECT_TRUE(session.chargeUnknown());
    EXPECT_EQ(paymentRows(), 0);
}
