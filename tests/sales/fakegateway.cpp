#include "sales/fakegateway.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "sales/payment.h"

#include <QCryptographicHash>
#include <QXmlStreamReader>

#include <map>

namespace jxc::test {

namespace {

QString signOf(const QMap<QString, QString>& fields, const QString& key, bool keepEmpty)
{
    std::map<QString, QString> sorted;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.key() != QLatin1String("sign") && (keepEmpty || !it.value().isEmpty())) sorted[it.key()] = it.value();
    QString text;
    for (const auto& [name, value] : sorted) text += name + QLatin1Char('=') + value + QLatin1Char('&');
    text += QStringLiteral("key=") + key;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}

QMap<QString, QString> fieldsOf(const QByteArray& body)
{
    QMap<QString, QString> out;
    QXmlStreamReader xml(body.mid(3));
    int depth = 0;
    QString name;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement && ++depth == 2) name = xml.name().toString();
        if (t == QXmlStreamReader::Characters && depth == 2) out[name] += xml.text();
        if (t == QXmlStreamReader::EndElement) --depth;
    }
    return out;
}

}  // namespace

QString gatewaySign(const QMap<QString, QString>& fields, const QString& key)
{
    return signOf(fields, key, false);
}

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

void FakeGateway::install(bool trusted) const
{
    sales::setGatewayBaseAddress(server_->url(QString()));
    sales::setGatewayCaFile(trusted ? cert.certFile : QString());
}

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

HttpResponse FakeGateway::handle(const HttpRequest& r)
{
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
    if (fields.contains(QStringLiteral("key"))) problem(QStringLiteral("key sent"));
    requests_ << fields;
    lastBody_ = r.body;

    if (script_.empty()) {
        problem(QStringLiteral("unscripted request"));
        return {500, "no answer scripted"};
    }
    GatewayAnswer a = script_.front();
    script_.pop_front();
    HttpResponse response;
    response.status = a.status;
    response.silent = a.silent;
    if (a.raw) {
        response.body = *a.raw;
        return response;
    }
    QMap<QString, QString> reply = a.fields;
    if (!a.unsignedReply) reply[QStringLiteral("sign")] = gatewaySign(reply, kTestKey);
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

QMap<QString, QString> queryReply(const QString& state)
{
    return {{QStringLiteral("status"), QStringLiteral("0")},
            {QStringLiteral("result_code"), QStringLiteral("0")},
            {QStringLiteral("out_trade_no"), QStringLiteral("XS24061810007")},
            {QStringLiteral("total_fee"), QStringLiteral("3690")},
            {QStringLiteral("trade_state"), state},
            {QStringLiteral("trade_type"), QStringLiteral("pay.weixin.micropay")}};
}

void PaymentTest::SetUp()
{
    PostingTest::SetUp();
    csMchid = kTestMchId;
    csKey = kTestKey;
    csWxzf = QStringLiteral("True");
    adminName = QStringLiteral("张三");
    loginIP = QStringLiteral("192.168.1.20");
    companyShortName = QStringLiteral("华联超市");
}

void PaymentTest::TearDown()
{
    csMchid.clear();
    csKey.clear();
    csWxzf.clear();
    adminName.clear();
    loginIP.clear();
    companyShortName.clear();
    PostingTest::TearDown();
}

}  // namespace jxc::test
