#include "platform/net/https.h"

#include "platform/net/curlcommon.h"

#include "support/tls/fakehttps.h"

#include <QElapsedTimer>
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
}

INSTANTIATE_TEST_SUITE_P(
    All, HttpsServerCases,
    ::testing::Values(
        ServerCase{"ServerError", "127.0.0.1", true, {500, "oops"}, 5000, 1 << 20, true, 500, "", 1},
        ServerCase{"RedirectNotFollowed", "127.0.0.1", true, {302, ""}, 5000, 1 << 20, true, 302, "", 1},
        ServerCase{"UntrustedCertificate", "127.0.0.1", false, {200, "x"}, 5000, 1 << 20, false, 0,
                   "服务器 127.0.0.1:%1 的加密证书无法验证：为保护数据，未发送。", 0},
        ServerCase{"CertificateForAnotherHost", "gateway.invalid", true, {200, "x"}, 5000, 1 << 20, false, 0,
                   "的加密证书无法验证：为保护数据，未发送。请检查电脑的日期和时间，以及服务器的地址。（", 0},
        ServerCase{"NoAnswerWithinTheIdleLimit", "127.0.0.1", true, {200, "", "", true}, 1000, 1 << 20, false, 0,
                   "服务器 127.0.0.1:%1 没有及时答复，请检查服务器的地址和端口，或稍后再试。（no data for 1000 ms）", 1},
        ServerCase{"ReplyTooLong", "127.0.0.1", true, {200, QByteArray(5000, 'x')}, 5000, 1000, false, 200,
                   "服务器 127.0.0.1:%1 的答复太长（超过 1000 字节），不是正常的答复，请检查服务器的地址。", 1}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST(Https, RefusesWhatIsNotHttpsOrCannotConnect)
{
    QTemporaryDir dir;
    const auto cert = test::makeTestCert(dir.path(), {QStringLiteral("127.0.0.1")});
    int closedPort = 0;
    {
        test::LocalListener gone;
        closedPort = gone.port();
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
    };
    for (const auto& c : cases) {
        const auto reply = net::httpsPost(postTo(c.url, c.caFile));
        EXPECT_FALSE(reply.ok) << c.url.toStdString();
        EXPECT_EQ(reply.status, 0);
        EXPECT_TRUE(reply.error.startsWith(c.errorPart)) << reply.error.toStdString();
    }
}
