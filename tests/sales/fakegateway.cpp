/*
 * Stands in for the payment gateway over HTTPS: tests queue answers, and the server's thread takes
 * one per request, first in, first out, while noting anything wrong with the request's form or
 * signature. The script, the recorded requests, the problems and the last body pass between test
 * and server threads under one mutex. A table of troubles then pairs a way to break the connection
 * or the reply with the message expected, and a checker compares the two. The fixture sets and
 * clears the login globals, including the key with which the fake gateway checks and signs.
 */
#include "sales/fakegateway.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "sales/payment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QXmlStreamReader>

#include <map>

namespace jxc::test {

namespace {

// Sorts the fields by name, joins them as name=value pairs, puts the key last and returns the MD5
// as uppercase hex. For a=1, b=2 and key K the hashed text is a=1&b=2&key=K. The sign field never
// enters its own signature, so a complete message can be passed in as it stands.
QString signOf(const QMap<QString, QString>& fields, const QString& key, bool keepEmpty)
{
    // QString's operator< compares code units and ignores the locale, so the signing order is the
    // same on any machine.
    std::map<QString, QString> sorted;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.key() != QLatin1String("sign") && (keepEmpty || !it.value().isEmpty())) sorted[it.key()] = it.value();
    QString text;
    for (const auto& [name, value] : sorted) text += name + QLatin1Char('=') + value + QLatin1Char('&');
    // Added after the loop so that the key stays last whatever the field names; the & before it is
    // the one left by the last pair.
    text += QStringLiteral("key=") + key;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}

// Reads the children of the root element into a flat map. Malformed XML ends the loop as well, and
// the fields read until then are returned.
QMap<QString, QString> fieldsOf(const QByteArray& body)
{
    QMap<QString, QString> out;
    // Skips the three bytes of the UTF-8 byte order mark, which handle() checks for separately.
    QXmlStreamReader xml(body.mid(3));
    int depth = 0;
    QString name;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        // The depth rises only on a start element, thanks to the short circuit: the root makes it
        // 1, a field 2. Anything nested deeper is ignored, as is text directly under the root,
        // such as the space after <xml>.
        if (t == QXmlStreamReader::StartElement && ++depth == 2) name = xml.name().toString();
        // Appends, because the reader may deliver one element's text in several pieces.
        if (t == QXmlStreamReader::Characters && depth == 2) out[name] += xml.text();
        if (t == QXmlStreamReader::EndElement) --depth;
    }
    return out;
}

}  // namespace

// The signature for replies, which leaves empty fields out, whereas handle() counts them in when
// it checks a request.
QString gatewaySign(const QMap<QString, QString>& fields, const QString& key)
{
    return signOf(fields, key, false);
}

// CDATA lets values hold & and < unescaped; a value must not contain ]]>, which would end the
// section early.
QByteArray gatewayXml(const QMap<QString, QString>& fields)
{
    QByteArray out = "<xml>";
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        out += "<" + it.key().toUtf8() + "><![CDATA[" + it.value().toUtf8() + "]]></" + it.key().toUtf8() + ">";
    return out + "</xml>";
}

FakeGateway::FakeGateway(const QString& dir, const QStringList& certNames)
    : cert(makeTestCert(dir, certNames, QStringLiteral("gateway")))
{
    // Created in the body, when all members already exist, because the handler captures this and
    // runs on the server's thread.
    server_ = std::make_unique<FakeHttpsServer>(cert, [this](const HttpRequest& r) { return handle(r); });
}

FakeGateway::~FakeGateway()
{
    server_.reset();  // joins the thread before the script goes
}

void FakeGateway::answer(GatewayAnswer a)
{
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(a));
}

// Points the payment code at this server. With trusted false the CA file is set to an empty name,
// which the UntrustedCertificate row relies on to have the certificate refused.
void FakeGateway::install(bool trusted) const
{
    sales::setGatewayBaseAddress(server_->url(QString()));
    sales::setGatewayCaFile(trusted ? cert.certFile : QString());
}

// Returns a copy made under the lock, so a test can go through it while the server thread records
// further requests.
QList<QMap<QString, QString>> FakeGateway::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

QStringList FakeGateway::problems() const
{
    std::lock_guard lock(mutex_);
    return problems_;
}

QByteArray FakeGateway::lastBody() const
{
    std::lock_guard lock(mutex_);
    return lastBody_;
}

// Runs on the server's thread. A malformed request is noted but still recorded and answered, so a
// test finds the reason in problems() instead of a puzzling connection failure.
HttpResponse FakeGateway::handle(const HttpRequest& r)
{
    // Called before the lock is taken, so the hook may itself call answer() or requests().
    if (onRequest) onRequest(r);
    std::lock_guard lock(mutex_);
    auto problem = [&](const QString& p) { problems_ << p; };
    if (r.method != "POST" || r.path != "/pay/gateway") problem(QStringLiteral("request line ") + QString::fromLatin1(r.method + ' ' + r.path));
    if (r.headers.value("content-type") != "text/xml; charset=UTF-8") problem(QStringLiteral("content-type"));
    if (r.headers.value("accept") != "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8") problem(QStringLiteral("accept"));
    if (r.headers.value("user-agent") != "Mozilla/3.0 (compatible; Indy Library)") problem(QStringLiteral("user-agent"));
    if (!r.body.startsWith("\xEF\xBB\xBF<xml> ")) problem(QStringLiteral("body start"));
    const QMap<QString, QString> fields = fieldsOf(r.body);
    if (fields.value(QStringLiteral("sign")) != signOf(fields, kTestKey, true)) problem(QStringLiteral("request sign"));
    // The key only goes into the hash; sending it along would give away the secret that the
    // signature rests on.
    if (fields.contains(QStringLiteral("key"))) problem(QStringLiteral("key sent"));
    requests_ << fields;
    lastBody_ = r.body;

    // The request has already been recorded here, so requests() counts it even when no answer was
    // waiting.
    if (script_.empty()) {
        problem(QStringLiteral("unscripted request"));
        return {500, "no answer scripted"};
    }
    GatewayAnswer a = script_.front();
    script_.pop_front();
    HttpResponse response;
    response.status = a.status;
    response.silent = a.silent;
    response.hangUp = a.hangUp;
    response.location = a.location;
    // Raw bodies go out without a signature, but keep the status, silence, hang-up and location
    // set above.
    if (a.raw) {
        response.body = *a.raw;
        return response;
    }
    QMap<QString, QString> reply = a.fields;
    if (!a.unsignedReply) reply[QStringLiteral("sign")] = gatewaySign(reply, kTestKey);
    // Comes after the signing so that it replaces the correct value. It has the 32 hex digits of a
    // real MD5, so only comparing signatures can reveal it.
    if (a.tamper) reply[QStringLiteral("sign")] = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    response.body = gatewayXml(reply);
    return response;
}

QMap<QString, QString> paidReply()
{
    return {{QStringLiteral("status"), QStringLiteral("0")},
            {QStringLiteral("result_code"), QStringLiteral("0")},
            {QStringLiteral("out_trade_no"), QStringLiteral("XS24061810007")},
            {QStringLiteral("total_fee"), QStringLiteral("3690")},
            {QStringLiteral("service"), QStringLiteral("unified.trade.micropay")},
            {QStringLiteral("trade_type"), QStringLiteral("pay.weixin.micropay")},
            {QStringLiteral("transaction_id"), QStringLiteral("7551000001201806185186512345")},
            {QStringLiteral("out_transaction_id"), QStringLiteral("4200000123201806185123456789")},
            {QStringLiteral("time_end"), QStringLiteral("20240305102230")},
            {QStringLiteral("nonce_str"), QStringLiteral("a1b2c3")}};
}

// Carries the same order number, fee and transaction numbers as paidReply(), so a query can follow
// that charge. The query itself succeeds whatever the state passed in.
QMap<QString, QString> queryReply(const QString& state)
{
    return {{QStringLiteral("status"), QStringLiteral("0")},
            {QStringLiteral("result_code"), QStringLiteral("0")},
            {QStringLiteral("out_trade_no"), QStringLiteral("XS24061810007")},
            {QStringLiteral("total_fee"), QStringLiteral("3690")},
            {QStringLiteral("trade_state"), state},
            {QStringLiteral("trade_type"), QStringLiteral("pay.weixin.micropay")},
            {QStringLiteral("service"), QStringLiteral("unified.trade.query")},
            {QStringLiteral("transaction_id"), QStringLiteral("7551000001201806185186512345")},
            {QStringLiteral("out_transaction_id"), QStringLiteral("4200000123201806185123456789")},
            {QStringLiteral("time_end"), QStringLiteral("20240305102230")}};
}

GatewayScene::GatewayScene(FakeGateway& g, const QString& folder) : gateway(g), dir(folder)
{
    // The listener lives only until the constructor returns; its port number is kept so that
    // RefusedPort has an address where nobody answers.
    LocalListener gone;
    closedPort = gone.port();
}

const std::vector<GatewayTrouble>& gatewayTroubles()
{
    using Scene = GatewayScene;
    using Session = sales::PaymentSession;
    // The port is filled in when the row is checked, not when the table is built, since the table
    // outlives any one scene. The text is captured by value for the same reason.
    const auto at = [](const QString& text) {
        return [text](const Scene& s) { return text.arg(s.gateway.port()); };
    };
    // The charge went out and nothing told how it ended.
    const QString unsure = QStringLiteral("：") + sales::kPayMayHaveBeenCharged + QStringLiteral("。");
    // Built once, on the first call. The number closing a row is how many requests the gateway
    // should see: 0 where the client must give up before sending, 1 where the request went out.
    static const std::vector<GatewayTrouble> troubles = {
        {"SilentAfterTheRequest",
         [](Scene& s, Session& session) {
             // Keeps the wait to a second and gives the 1000 ms that the expected detail quotes.
             session.readTimeoutMs = 1000;
             s.gateway.answer(noAnswer());
         },
         at(QStringLiteral("支付网关 127.0.0.1:%1 没有及时答复") + unsure), QStringLiteral("no data for 1000 ms"), true, true, 1},
        {"HungUpAfterTheRequest", [](Scene& s, Session&) { s.gateway.answer(hangUp()); },
         at(QStringLiteral("与支付网关 127.0.0.1:%1 的连接中断") + unsure), QStringLiteral("Empty reply from server"), true, true, 1},
        {"Http502", [](Scene& s, Session&) { s.gateway.answer(rawAnswer("bad gateway", 502)); },
         at(QStringLiteral("支付网关 127.0.0.1:%1 没有正常处理这次请求") + unsure +
            QStringLiteral("一直如此时，请检查registry.ini 中 [Payment] 一节 Gateway= 所写的地址，或联系支付网关的服务商。")),
         QStringLiteral("HTTP 502"), true, true, 1},
        {"UnreadableReply", [](Scene& s, Session&) { s.gateway.answer(rawAnswer("<html>bad gateway")); },
         [](const Scene&) { return sales::kPayFailed; }, QString(), false, true, 1},
        {"Redirect",
         [](Scene& s, Session&) {
             // The gateway sees one request and the message names the new address: the client
             // reports the redirect and does not follow it.
             GatewayAnswer a = rawAnswer("", 302);
             a.location = "https://pay.example.com/pay/gateway";
             s.gateway.answer(a);
         },
         at(QStringLiteral("支付网关 127.0.0.1:%1 没有处理这次请求，而是要求转到另一个地址 https://pay.example.com/pay/gateway："
                           "请改正registry.ini 中 [Payment] 一节 Gateway= 所写的地址（可向支付网关的服务商确认正确的地址）。")),
         QStringLiteral("HTTP 302"), true, false, 1},
        {"HttpAddress",
         [](Scene& s, Session&) { sales::setGatewayBaseAddress(QStringLiteral("http://127.0.0.1:%1").arg(s.gateway.port())); },
         at(QStringLiteral("registry.ini 中 [Payment] 一节 Gateway= 所写的地址 http://127.0.0.1:%1 不是https地址：为保护收款信息，未发送。"
                           "请改为以 https:// 开头的地址。")),
         QString(), true, false, 0},
        {"MissingCaFile", [](Scene& s, Session&) { sales::setGatewayCaFile(s.dir + QStringLiteral("/none.pem")); },
         [](const Scene& s) {
             return QStringLiteral("无法读取支付网关的证书文件 %1/none.pem，请检查registry.ini 中 [Payment] 一节的 CAFile是否写对、这个文件是否还在。")
                 .arg(s.dir);
         },
         QStringLiteral("No such file or directory"), true, false, 0},
        {"CaFileNotACertificate",
         [](Scene& s, Session&) {
             // The PEM markers are there but the content between them is not Base64, so looking
             // for the BEGIN line alone would not expose this file.
             QFile f(s.dir + QStringLiteral("/garbage.pem"));
             if (f.open(QIODevice::WriteOnly)) f.write("这不是证书\n-----BEGIN CERTIFICATE-----\n%%%\n-----END CERTIFICATE-----\n");
             sales::setGatewayCaFile(f.fileName());
         },
         [](const Scene& s) {
             return QStringLiteral("registry.ini 中 [Payment] 一节的 CAFile所指的文件 %1/garbage.pem 不是证书文件，没有连接支付网关。"
                                   "请检查这个文件是否是 PEM 格式的证书（以 -----BEGIN CERTIFICATE----- 开头的文本）。")
                 .arg(s.dir);
         },
         QString(), true, false, 0},
        // A name that never resolves (RFC 6761), as when the network is down.
        {"UnknownHost", [](Scene&, Session&) { sales::setGatewayBaseAddress(QStringLiteral("https://gateway.invalid")); },
         [](const Scene&) { return QStringLiteral("找不到支付网关 gateway.invalid，请检查registry.ini 中 [Payment] 一节 Gateway= 所写的地址和网络连接。"); },
         QStringLiteral("gateway.invalid"), true, false, 0},
        {"RefusedPort",
         [](Scene& s, Session&) { sales::setGatewayBaseAddress(QStringLiteral("https://127.0.0.1:%1/").arg(s.closedPort)); },
         [](const Scene& s) {
             return QStringLiteral("无法连接支付网关 127.0.0.1:%1，请检查registry.ini 中 [Payment] 一节 Gateway= 所写的地址、端口和网络连接。").arg(s.closedPort);
         },
         QStringLiteral("Failed to connect"), true, false, 0},
        {"UntrustedCertificate", [](Scene& s, Session&) { s.gateway.install(false); },
         at(QStringLiteral("支付网关 127.0.0.1:%1 的加密证书无法验证：为保护收款信息，未发送。请检查电脑的日期和时间，"
                           "以及registry.ini 中 [Payment] 一节 Gateway= 所写的地址。若支付网关的证书由私有的 CA 签发，"
                           "请用registry.ini 中 [Payment] 一节的 CAFile指明这个 CA 的 PEM 证书文件。")),
         QStringLiteral("certificate"), true, false, 0},
        {"HandshakeNeverAnswered",
         [](Scene& s, Session& session) {
             // Shortens the connect timeout, not the read timeout, because the wait ends during
             // the TLS handshake, before any request is sent.
             session.connectTimeoutMs = 1000;
             sales::setGatewayBaseAddress(QStringLiteral("https://127.0.0.1:%1").arg(s.mute.port()));
         },
         [](const Scene& s) {
             return QStringLiteral("没能连接到支付网关 127.0.0.1:%1：在限定的时间内没有连上，收款信息未发送。"
                                   "请检查registry.ini 中 [Payment] 一节 Gateway= 所写的地址、端口和网络连接，或稍后再试。")
                 .arg(s.mute.port());
         },
         QStringLiteral("SSL connection timeout"), true, false, 0},
        {"PlainWebServer",
         [](Scene& s, Session&) { sales::setGatewayBaseAddress(QStringLiteral("https://127.0.0.1:%1").arg(s.web.port())); },
         [](const Scene& s) {
             return QStringLiteral("支付网关 127.0.0.1:%1 不是加密（https）服务：它的答复没有加密。为保护收款信息，未发送。"
                                   "请检查registry.ini 中 [Payment] 一节 Gateway= 所写的地址和端口。")
                 .arg(s.web.port());
         },
         QStringLiteral("wrong version number"), true, false, 0},
        {"PortPast65535", [](Scene&, Session&) { sales::setGatewayBaseAddress(QStringLiteral("https://127.0.0.1:99999")); },
         [](const Scene&) { return QStringLiteral("registry.ini 中 [Payment] 一节 Gateway= 所写的地址 https://127.0.0.1:99999 写得不对，请检查。"); },
         QStringLiteral("URL"), true, false, 0},
    };
    return troubles;
}

::testing::AssertionResult saysItsTrouble(const GatewayTrouble& t, const GatewayScene& scene, const QString& text)
{
    // Only the start is compared, so the text may go on with further details. The common prefix is
    // expected only for rows shown in the plain box.
    const QString says = (t.plainBox ? sales::kPayErrorPrefix : QString()) + t.says(scene);
    if (!text.startsWith(says))
        return ::testing::AssertionFailure() << "says \"" << text.toStdString() << "\", not \"" << says.toStdString() << "\"";
    // Where the charge may have gone through, a retry would charge the customer twice.
    if (t.offerQuery && text.contains(QStringLiteral("再试")))
        return ::testing::AssertionFailure() << "a retry where the charge may have gone through: " << text.toStdString();
    // Works both ways: HungUpAfterTheRequest must mention a possible charge, and Redirect must
    // not. UnreadableReply is exempt, as it does not use the plain box.
    if (t.plainBox && t.offerQuery != text.contains(sales::kPayMayHaveBeenCharged))
        return ::testing::AssertionFailure() << "may the customer have been charged? " << text.toStdString();
    // A request the gateway never saw was not waited on for a reply.
    if (t.requests == 0 && text.contains(QStringLiteral("没有及时答复")))
        return ::testing::AssertionFailure() << "a reply awaited where nothing was sent: " << text.toStdString();
    return ::testing::AssertionSuccess();
}

void PaymentTest::SetUp()
{
    PostingTest::SetUp();
    // Done here and again in TearDown, so that a charge kept by one test cannot turn up in
    // another.
    sales::forgetKeptCharges();
    csMchid = kTestMchId;
    // Must be the key FakeGateway uses; with another one, handle() would note a wrong request
    // signature.
    csKey = kTestKey;
    csWxzf = QStringLiteral("True");
    adminName = QStringLiteral("张三");
    loginIP = QStringLiteral("192.168.1.20");
    companyShortName = QStringLiteral("华联超市");
}

// Empties the globals rather than restoring earlier values, and leaves the base class until last,
// the reverse of SetUp.
void PaymentTest::TearDown()
{
    csMchid.clear();
    csKey.clear();
    csWxzf.clear();
    adminName.clear();
    loginIP.clear();
    companyShortName.clear();
    sales::forgetKeptCharges();
    PostingTest::TearDown();
}

}  // namespace jxc::test
