#include "platform/net/https.h"

#include "platform/net/curlcommon.h"

#include "support/tls/fakehttps.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

net::HttpsRequest postTo(const QString& url, const QString& caFile)
{
    net::HttpsRequest r;
    r.url = url;
    r.body = "<xml> <a><![CDATA[1]]></a></xml>";
    r.headers = {{"Content-Type", "text/xml; charset=UTF-8"}, {"User-Agent", "test agent"}};
    r.extraCaFile = caFile;
    r.connectTimeoutMs = 5000;
    r.readTimeoutMs = 5000;
    return r;
}

}  // namespace

TEST(Https, PostsTheBodyAndHeadersAndReadsTheReply)
{
    QTemporaryDir dir;
    const auto cert = test::makeTestCert(dir.path(), {QStringLiteral("127.0.0.1")});
    test::FakeHttpsServer server(cert, [](const test::HttpRequest& r) {
        return test::HttpResponse{200, "got " + QByteArray::number(r.body.size())};
    });
    const auto reply = net::httpsPost(postTo(server.url(QStringLiteral("/pay/gateway")), cert.certFile));
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "got 32");
    EXPECT_TRUE(reply.error.isEmpty());
    const auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/pay/gateway");
    EXPECT_EQ(seen.headers.value("content-type"), "text/xml; charset=UTF-8");
    EXPECT_EQ(seen.headers.value("user-agent"), "test agent");
    EXPECT_FALSE(seen.headers.contains("expect"));
    EXPECT_EQ(seen.body, "<xml> <a><![CDATA[1]]></a></xml>");
}

struct ServerCase {
    const char* name;
    const char* certHost;     // the name the server's certificate is made for
    bool trusted;             // the client is given the certificate as its extra CA
    test::HttpResponse response;
    int readTimeoutMs;
    qint64 maxReplyBytes;
    bool ok;
    int status;
    const char* errorPart;    // a piece of the error text ("" when ok); "%1" the server's port
    int requests;             // requests the server saw
    bool delivered;           // the request may have reached the server
};

class HttpsServerCases : public ::testing::TestWithParam<ServerCase> {};

TEST_P(HttpsServerCases, Outcome)
{
    const ServerCase& c = GetParam();
    QTemporaryDir dir;
    const auto cert = test::makeTestCert(dir.path(), {QString::fromUtf8(c.certHost)});
    test::FakeHttpsServer server(cert, [&](const test::HttpRequest&) { return c.response; });
    auto request = postTo(server.url(QStringLiteral("/pay/gateway")), c.trusted ? cert.certFile : QString());
    request.readTimeoutMs = c.readTimeoutMs;
    request.maxReplyBytes = c.maxReplyBytes;
    QElapsedTimer took;
    took.start();
    const auto reply = net::httpsPost(request);
    EXPECT_EQ(reply.ok, c.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.status, c.status);
    const QString part = QString::fromUtf8(c.errorPart);
    EXPECT_TRUE(reply.error.contains(part.contains(QLatin1String("%1")) ? part.arg(server.port()) : part))
        << reply.error.toStdString();
    EXPECT_EQ(reply.error.isEmpty(), c.ok);
    EXPECT_LT(took.elapsed(), 4000);
    EXPECT_EQ(server.requests(), c.requests);
    EXPECT_EQ(reply.maybeDelivered, c.delivered);
    // A reply past the limit is kept only in its beginning, and says so.
    const bool tooLong = c.response.body.size() > c.maxReplyBytes;
    EXPECT_EQ(reply.cut, tooLong);
    EXPECT_LE(reply.body.size(), c.maxReplyBytes);
}

INSTANTIATE_TEST_SUITE_P(
    All, HttpsServerCases,
    ::testing::Values(
        ServerCase{"ServerError", "127.0.0.1", true, {500, "oops"}, 5000, 1 << 20, true, 500, "", 1, true},
        ServerCase{"RedirectNotFollowed", "127.0.0.1", true, {302, ""}, 5000, 1 << 20, true, 302, "", 1, true},
        ServerCase{"UntrustedCertificate", "127.0.0.1", false, {200, "x"}, 5000, 1 << 20, false, 0,
                   "服务器 127.0.0.1:%1 的加密证书无法验证：为保护数据，未发送。", 0, false},
        ServerCase{"CertificateForAnotherHost", "gateway.invalid", true, {200, "x"}, 5000, 1 << 20, false, 0,
                   "的加密证书无法验证：为保护数据，未发送。请检查电脑的日期和时间，以及服务器的地址。（", 0, false},
        ServerCase{"NoAnswerWithinTheIdleLimit", "127.0.0.1", true, {200, "", "", true}, 1000, 1 << 20, false, 0,
                   "服务器 127.0.0.1:%1 没有及时答复，请检查服务器的地址和端口，或稍后再试。（no data for 1000 ms）", 1, true},
        ServerCase{"HungUpAfterTheRequest", "127.0.0.1", true, {200, "", "", false, true}, 5000, 1 << 20, false, 0,
                   "与服务器 127.0.0.1:%1 的连接中断，请检查网络连接后再试。（Empty reply from server）", 1, true},
        ServerCase{"ReplyTooLong", "127.0.0.1", true, {200, QByteArray(5000, 'x')}, 5000, 1000, false, 200,
                   "服务器 127.0.0.1:%1 的答复太长（超过 1000 字节），不是正常的答复，请检查服务器的地址。", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A server whose requests must not simply be sent again (a charge) gets its own advice in place of
// a retry wherever the request went out and nothing told how it ended, and the usual words where
// nothing left this machine.
TEST(Https, ARequestThatMayHaveReachedTheServerSaysThePeersAdviceNotARetry)
{
    QTemporaryDir dir;
    const auto cert = test::makeTestCert(dir.path(), {QStringLiteral("127.0.0.1")});
    test::HttpResponse next;
    test::FakeHttpsServer server(cert, [&](const test::HttpRequest&) { return next; });
    test::LocalListener mute;
    const QString at = QStringLiteral("服务器 127.0.0.1:%1 ").arg(server.port());
    const QString unsure = QStringLiteral("：先查明结果。");
    struct Case {
        const char* name;
        test::HttpResponse response;
        QString url;
        QString text;  // the start of what is said
    } cases[] = {
        {"silent", {200, "", "", true}, {}, at + QStringLiteral("没有及时答复") + unsure},
        {"hung up", {200, "", "", false, true}, {}, QStringLiteral("与") + at + QStringLiteral("的连接中断") + unsure},
        {"server error", {500, "oops"}, {},
         at + QStringLiteral("没有正常处理这次请求") + unsure + QStringLiteral("一直如此时，请检查服务器的地址，或联系服务器的服务商。（HTTP 500）")},
        {"too long", {200, QByteArray(5000, 'x')}, {},
         at + QStringLiteral("的答复太长（超过 1000 字节），不是正常的答复") + unsure + QStringLiteral("请检查服务器的地址。")},
        {"never connected", {}, QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(mute.port()),
         QStringLiteral("没能连接到服务器 127.0.0.1:%1：在限定的时间内没有连上，数据未发送。请检查服务器的地址、端口和网络连接，或稍后再试。")
             .arg(mute.port())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        next = c.response;
        auto request = postTo(c.url.isEmpty() ? server.url(QStringLiteral("/pay/gateway")) : c.url, cert.certFile);
        request.peer.unsureAdvice = QStringLiteral("先查明结果");
        request.connectTimeoutMs = 1000;
        request.readTimeoutMs = 1000;
        request.maxReplyBytes = 1000;
        const auto reply = net::httpsPost(request);
        const QString said = reply.ok ? net::refusedText(request, reply) : reply.error;
        EXPECT_TRUE(said.startsWith(c.text)) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("再试")), !reply.maybeDelivered) << said.toStdString();
    }
}

// The handle both clients start from: an extra CA file that cannot be read stops the transfer
// before any connection, naming the file and where it is set; without one the system's trust
// alone is used.
TEST(Https, TheVerifyingHandleRefusesAnUnreadableCaFile)
{
    QString error;
    EXPECT_FALSE(net::detail::openVerifyingCurl(QStringLiteral("/nonexistent/ca.pem"), net::Peer{}, &error));
    EXPECT_EQ(error, QStringLiteral("无法读取服务器的证书文件 /nonexistent/ca.pem，请检查这个文件是否还在、能否读取。"
                                    "（No such file or directory）"));
    net::Peer gateway;
    gateway.name = QStringLiteral("支付网关");
    gateway.caSetting = QStringLiteral("registry.ini 中的 CAFile");
    EXPECT_FALSE(net::detail::openVerifyingCurl(QStringLiteral("/nonexistent/ca.pem"), gateway, &error));
    EXPECT_EQ(error, QStringLiteral("无法读取支付网关的证书文件 /nonexistent/ca.pem，请检查registry.ini 中的 CAFile是否写对、"
                                    "这个文件是否还在。（No such file or directory）"));
    error.clear();
    EXPECT_TRUE(net::detail::openVerifyingCurl(QString(), net::Peer{}, &error));
    EXPECT_TRUE(error.isEmpty());
}

// Whatever stops a request before it leaves says its own cause, and none of it may have reached
// a server: an address that is not https or is written wrong, a CA file that cannot be read or
// holds no certificate, a name not found, a port refused, a plain web server where an https one
// should be.
TEST(Https, RefusesWhatIsNotHttpsOrCannotConnect)
{
    QTemporaryDir dir;
    const auto cert = test::makeTestCert(dir.path(), {QStringLiteral("127.0.0.1")});
    int closedPort = 0;
    {
        test::LocalListener gone;
        closedPort = gone.port();
    }
    test::PlainHttpServer web;
    const QString garbage = dir.filePath(QStringLiteral("garbage.pem"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a certificate at all\n");
    }
    struct Case {
        QString url;
        QString caFile;
        QString errorPart;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:%1/pay/gateway").arg(closedPort), cert.certFile,
         QStringLiteral("服务器的地址 http://127.0.0.1:%1/pay/gateway 不是https地址：为保护数据，未发送。请改为以 https:// 开头的地址。")
             .arg(closedPort)},
        {QStringLiteral("ftp://127.0.0.1/x"), {},
         QStringLiteral("服务器的地址 ftp://127.0.0.1/x 不是https地址：为保护数据，未发送。请改为以 https:// 开头的地址。")},
        {QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(closedPort), cert.certFile,
         QStringLiteral("无法连接服务器 127.0.0.1:%1，请检查服务器的地址、端口和网络连接。（Failed to connect").arg(closedPort)},
        // A name that never resolves (RFC 6761), as when the network is down.
        {QStringLiteral("https://gateway.invalid/pay/gateway"), cert.certFile,
         QStringLiteral("找不到服务器 gateway.invalid，请检查服务器的地址和网络连接。（")},
        {QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(closedPort), dir.path() + QStringLiteral("/none.crt"),
         QStringLiteral("无法读取服务器的证书文件 %1/none.crt").arg(dir.path())},
        {QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(closedPort), garbage,
         QStringLiteral("服务器的证书文件 %1 不是证书文件，没有连接服务器。请检查这个文件是否是 PEM 格式的证书"
                        "（以 -----BEGIN CERTIFICATE----- 开头的文本）。")
             .arg(garbage)},
        // The wrong port is shown as it was written.
        {QStringLiteral("https://127.0.0.1:99999/pay/gateway"), cert.certFile,
         QStringLiteral("服务器的地址 https://127.0.0.1:99999/pay/gateway 写得不对，请检查。（")},
        // A web server without TLS answers the TLS hello in clear text: no certificate was ever shown.
        {QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(web.port()), cert.certFile,
         QStringLiteral("服务器 127.0.0.1:%1 不是加密（https）服务：它的答复没有加密。为保护数据，未发送。请检查服务器的地址和端口。（")
             .arg(web.port())},
    };
    for (const auto& c : cases) {
        const auto reply = net::httpsPost(postTo(c.url, c.caFile));
        EXPECT_FALSE(reply.ok) << c.url.toStdString();
        EXPECT_EQ(reply.status, 0);
        EXPECT_TRUE(reply.error.startsWith(c.errorPart)) << reply.error.toStdString();
        EXPECT_FALSE(reply.maybeDelivered) << c.url.toStdString();
    }
    EXPECT_EQ(web.connections(), 1);
}

// Reaching the server is bounded apart from the wait for its reply, and the bound takes in the TLS
// handshake: a listener that takes the connection and never speaks TLS ends the request at the
// connection's limit, with nothing sent.
TEST(Https, TheConnectLimitTakesInTheTlsHandshake)
{
    EXPECT_EQ(net::HttpsRequest{}.connectTimeoutMs, 15000);
    EXPECT_EQ(net::HttpsRequest{}.readTimeoutMs, 90000);
    test::LocalListener mute;
    auto request = postTo(QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(mute.port()), {});
    request.connectTimeoutMs = 1000;
    request.readTimeoutMs = 10000;
    QElapsedTimer took;
    took.start();
    const auto reply = net::httpsPost(request);
    EXPECT_GE(took.elapsed(), 900);
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_FALSE(reply.ok);
    EXPECT_FALSE(reply.maybeDelivered);
    EXPECT_TRUE(reply.error.startsWith(
        QStringLiteral("没能连接到服务器 127.0.0.1:%1：在限定的时间内没有连上，数据未发送。请检查服务器的地址、端口和网络连接，"
                       "或稍后再试。（")
            .arg(mute.port())))
        << reply.error.toStdString();
}

// A status other than the one wanted: a redirect says where the server sends the request (when it
// says so) and that the setting must be corrected; any other status is a request not handled
// properly.
TEST(Https, ARedirectIsSaidAsAnotherAddressNotAsARefusal)
{
    QTemporaryDir dir;
    const auto cert = test::makeTestCert(dir.path(), {QStringLiteral("127.0.0.1")});
    test::HttpResponse next;
    test::FakeHttpsServer server(cert, [&](const test::HttpRequest&) { return next; });
    const QString at = QStringLiteral("服务器 127.0.0.1:%1 ").arg(server.port());
    struct Case {
        const char* name;
        test::HttpResponse response;
        QString location;
        QString text;
    } cases[] = {
        {"redirect", {302, "", "text/html", false, false, "https://pay.example.com/new/pay/gateway"},
         QStringLiteral("https://pay.example.com/new/pay/gateway"),
         at + QStringLiteral("没有处理这次请求，而是要求转到另一个地址 https://pay.example.com/new/pay/gateway：请改正服务器的地址"
                             "（可向服务器的服务商确认正确的地址）。（HTTP 302）")},
        {"redirect without a target", {301, ""}, QString(),
         at + QStringLiteral("没有处理这次请求，而是要求转到另一个地址：请改正服务器的地址（可向服务器的服务商确认正确的地址）。（HTTP 301）")},
        {"refusal", {502, "bad gateway"}, QString(),
         at + QStringLiteral("没有正常处理这次请求，请稍后再试；一直如此时，请检查服务器的地址，或联系服务器的服务商。（HTTP 502）")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        next = c.response;
        const auto request = postTo(server.url(QStringLiteral("/pay/gateway")), cert.certFile);
        const auto reply = net::httpsPost(request);
        ASSERT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_EQ(reply.location, c.location);
        EXPECT_EQ(net::refusedText(request, reply), c.text);
    }
}

// What the CA file setting may name: PEM certificates, with text around them or not; anything
// else is no certificate file.
TEST(Https, ACaFileHoldsPemCertificates)
{
    QTemporaryDir dir;
    const auto cert = test::makeTestCert(dir.path(), {QStringLiteral("127.0.0.1")});
    QByteArray base64 = cert.certPem;
    base64.remove(0, base64.indexOf('\n') + 1);
    base64.truncate(base64.indexOf("-----END"));
    const struct {
        const char* what;
        QByteArray bytes;
        bool pem;
    } files[] = {
        {"one certificate", cert.certPem, true},
        {"two, with a comment", "# the gateway's CA\n" + cert.certPem + cert.certPem, true},
        {"text", "not a certificate at all\n", false},
        {"nothing", "", false},
        {"a key", cert.keyPem, false},
        {"the certificate in DER", QByteArray::fromBase64(base64), false},
        {"no base64 in the block", "-----BEGIN CERTIFICATE-----\n%%%%\n-----END CERTIFICATE-----\n", false},
        {"cut short", cert.certPem.left(cert.certPem.size() - 30), false},
        {"a block that is no DER", cert.certPem + "-----BEGIN CERTIFICATE-----\nQUJD\n-----END CERTIFICATE-----\n", false},
    };
    for (const auto& f : files) EXPECT_EQ(net::detail::holdsPemCertificates(f.bytes), f.pem) << f.what;
}
