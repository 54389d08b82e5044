#pragma once
// The payment gateway as the tests play it: an HTTPS server on 127.0.0.1 with a certificate of its
// own (trusted through the gateway's CA file setting) that checks every request's headers and
// signature and answers from a script, signing its replies with the merchant key. The signing here
// is written apart from the program's: entries sorted by name, key last, MD5 in upper case.

#include "sales/payment.h"
#include "support/posting/postingfixture.h"
#include "support/tls/fakehttps.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace jxc::test {

inline const QString kTestMchId = QStringLiteral("755437000006");
inline const QString kTestKey = QStringLiteral("7daa4babae15ae17eee90c9e");

// name=value&... of `fields` in name order (empty values left out), then key=<key>, as MD5 hex.
QString gatewaySign(const QMap<QString, QString>& fields, const QString& key);
// <xml> with a CDATA element per field.
QByteArray gatewayXml(const QMap<QString, QString>& fields);

// One scripted answer: the reply's fields (signed unless `unsigned`), or a raw body, or a status.
struct GatewayAnswer {
    QMap<QString, QString> fields;
    std::optional<QByteArray> raw;  // the body as it is, instead of the fields
    int status = 200;
    bool silent = false;        // never answers
    bool hangUp = false;        // closes the connection without a word once the request is in
    QByteArray location{};      // the Location header of a redirect
    bool tamper = false;        // the signature is altered after signing
    bool unsignedReply = false; // no sign element
};

// The usual answers: signed fields; fields without a signature; nothing within the time-out.
inline GatewayAnswer signedReply(QMap<QString, QString> fields)
{
    GatewayAnswer a;
    a.fields = std::move(fields);
    return a;
}
inline GatewayAnswer unsignedReply(QMap<QString, QString> fields)
{
    GatewayAnswer a = signedReply(std::move(fields));
    a.unsignedReply = true;
    return a;
}
inline GatewayAnswer noAnswer()
{
    GatewayAnswer a;
    a.silent = true;
    return a;
}
inline GatewayAnswer hangUp()
{
    GatewayAnswer a;
    a.hangUp = true;
    return a;
}
inline GatewayAnswer rawAnswer(QByteArray body, int status = 200)
{
    GatewayAnswer a;
    a.raw = std::move(body);
    a.status = status;
    return a;
}

class FakeGateway {
public:
    explicit FakeGateway(const QString& dir, const QStringList& certNames = {QStringLiteral("127.0.0.1")});
    ~FakeGateway();

    void answer(GatewayAnswer a);
    // The installation settings the program reads: the base address and the CA file.
    void install(bool trusted = true) const;

    // The requests seen: their fields as parsed here; problems with any request (headers, sign).
    QList<QMap<QString, QString>> requests() const;
    QStringList problems() const;
    QByteArray lastBody() const;
    int connections() const { return server_->connections(); }
    int port() const { return server_->port(); }
    // Runs inside the server's thread on each request, before it answers (checks of files).
    std::function<void(const HttpRequest&)> onRequest;

    TestCert cert;

private:
    HttpResponse handle(const HttpRequest& r);
    std::unique_ptr<FakeHttpsServer> server_;
    mutable std::mutex mutex_;
    std::deque<GatewayAnswer> script_;
    QList<QMap<QString, QString>> requests_;
    QStringList problems_;
    QByteArray lastBody_;
};

// The reply fields of a completed micropay of 36.9 for "XS24061810007".
QMap<QString, QString> paidReply();
// A query reply with `state` for "XS24061810007" of 36.9, with the gateway's numbers of the order.
QMap<QString, QString> queryReply(const QString& state);

// Around the gateway, what a request can meet on its way instead: a plain web server, a listener
// whose connections nobody takes up (the system accepts them, nothing is ever said), a port
// nobody listens on, and files in `dir`.
struct GatewayScene {
    GatewayScene(FakeGateway& gateway, const QString& dir);
    FakeGateway& gateway;
    PlainHttpServer web;
    LocalListener mute;
    int closedPort = 0;
    QString dir;
};

// One way a payment's request goes wrong, made for real.
struct GatewayTrouble {
    const char* name;
    // Sets the trouble up for the next request, over the gateway as installed; a wait it makes the
    // session sit through is shortened to a second.
    std::function<void(GatewayScene&, sales::PaymentSession&)> arrange;
    // The start of what the cashier reads (after "错误提示: " where the box is a plain one).
    std::function<QString(const GatewayScene&)> says;
    QString words;       // the network library's (or the server's) words in the brackets at its end
    bool plainBox;       // an error box with "错误提示: " rather than the gateway's answer
    bool offerQuery;     // the request may have reached the gateway: 付款查询 is offered
    int requests;        // requests the gateway saw
};
// Sent and then silent, sent and then hung up, HTTP 502, an unreadable reply, a redirect; an http
// address, a CA file missing or not a certificate, a name not found, a port refused, a certificate
// not trusted, the handshake never answered, a plain web server, a port past 65535.
const std::vector<GatewayTrouble>& gatewayTroubles();
// `text` (what the cashier read) is the trouble's own: it starts as the row says; where the charge
// may have gone through it says so and never advises a retry, and elsewhere it does not say so;
// a request that never reached the gateway is not said as a reply that did not come.
::testing::AssertionResult saysItsTrouble(const GatewayTrouble& t, const GatewayScene& scene, const QString& text);

// An account set with the payment settings, an operator, a local address and the clock pinned.
class PaymentTest : public PostingTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The rows of jxc_wxfk, oldest first.
    qint64 paymentRows() { return count(QStringLiteral("select count(*) from jxc_wxfk")); }
};

}  // namespace jxc::test
