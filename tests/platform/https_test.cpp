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
    const char* errorPart;    // a piece of the error text ("" when ok)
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
    EXPECT_TRUE(reply.error.contains(QString::fromUtf8(c.errorPart), Qt::CaseInsensitive)) << reply.error.toStdString();
    EXPECT_EQ(reply.error.isEmpty(), c.ok);
    EXPECT_LT(took.elapsed(), 4000);
    EXPECT_EQ(server.requests(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    All, HttpsServerCases,
    ::testing::Values(
        ServerCase{"ServerError", "127.0.0.1", true, {500, "oops"}, 5000, 1 << 20, true, 500, "", 1},
        ServerCase{"RedirectNotFollowed", "127.0.0.1", true, {302, ""}, 5000, 1 << 20, true, 302, "", 1},
        ServerCase{"UntrustedCertificate", "127.0.0.1", false, {200, "x"}, 5000, 1 << 20, false, 0, "certificate", 0},
        ServerCase{"CertificateForAnotherHost", "gateway.invalid", true, {200, "x"}, 5000, 1 << 20, false, 0, "127.0.0.1", 0},
        ServerCase{"NoAnswerWithinTheIdleLimit", "127.0.0.1", true, {200, "", "", true}, 1000, 1 << 20, false, 0, "timed out", 1},
        ServerCase{"ReplyTooLong", "127.0.0.1", true, {200, QByteArray(5000, 'x')}, 5000, 1000, false, 200, "longer than 1000", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The handle both clients start from: an extra CA file that cannot be read stops the transfer
// before any connection, naming the file; without one the system's trust alone is used.
TEST(Https, TheVerifyingHandleRefusesAnUnreadableCaFile)
{
    QString error;
    EXPECT_FALSE(net::detail::openVerifyingCurl(QStringLiteral("/nonexistent/ca.pem"), &error));
    EXPECT_EQ(error, QStringLiteral("Cannot read the CA file /nonexistent/ca.pem"));
    error.clear();
    EXPECT_TRUE(net::detail::openVerifyingCurl(QString(), &error));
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
        {QStringLiteral("http://127.0.0.1:%1/pay/gateway").arg(closedPort), cert.certFile, QStringLiteral("Only https")},
        {QStringLiteral("ftp://127.0.0.1/x"), {}, QStringLiteral("Only https")},
        {QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(closedPort), cert.certFile, QStringLiteral("connect")},
        {QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(closedPort), dir.path() + QStringLiteral("/none.crt"),
         QStringLiteral("CA file")},
    };
    for (const auto& c : cases) {
        const auto reply = net::httpsPost(postTo(c.url, c.caFile));
        EXPECT_FALSE(reply.ok) << c.url.toStdString();
        EXPECT_EQ(reply.status, 0);
        EXPECT_TRUE(reply.error.contains(c.errorPart, Qt::CaseInsensitive)) << reply.error.toStdString();
    }
}
