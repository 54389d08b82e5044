// The SMTP sender against the tests' own mail server on 127.0.0.1: the exchange, the message as a
// receiver takes it apart, the login methods, the password only ever inside TLS, and every failure
// coming back as a result in time.

#include "platform/net/smtp.h"
#include "support/tls/fakehttps.h"
#include "support/tls/smtpserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Sends mail through net::sendMail to a FakeSmtpServer in the same process and checks both ends:
// the SmtpResult on the client side, and the sessions, commands and mails the server recorded. The
// fixture supplies a matching account, message and options, and the parameterized subclasses reuse
// them to vary what the server offers or refuses. A test normally starts its server first, because
// the account takes its address from the running server. The two SmtpText tests at the end need no
// server and call the header encoding and address splitting directly.
class Smtp : public ::testing::Test {
protected:
    // Builds the login for a running server. The password is a fixed literal that later tests
    // search for in error texts and in the commands received, in clear and in base64, so changing
    // it here means changing those literals too.
    net::SmtpAccount account(const test::FakeSmtpServer& s) const
    {
        net::SmtpAccount a;
        a.host = s.hostPort();
        a.user = QStringLiteral("manager@example.org");
        a.password = QStringLiteral("ABCDEFGHIJKLMNOP");
        a.sender = QStringLiteral("manager@example.org");
        return a;
    }
    net::MailMessage message() const
    {
        net::MailMessage m;
        m.to = QStringLiteral("boss@example.org");
        m.subject = QStringLiteral("2024-07-09 日数据报表");
        m.text = QStringLiteral("2024-07-09 日数据报表，详见附件。");
        return m;
    }
    // Trusting the tests' servers' certificate.
    static net::SmtpOptions trusting()
    {
        net::SmtpOptions o;
        o.extraCaFile = test::FakeSmtpServer::caFile();
        return o;
    }
    // Short limits for sends that are expected to fail. The tests allow 5000 ms against the 1500
    // ms total, which leaves slack for a loaded machine while still catching a send that hangs.
    static net::SmtpOptions quick()
    {
        net::SmtpOptions o = trusting();
        o.connectTimeoutMs = 1000;
        o.totalTimeoutMs = 1500;
        return o;
    }
    // Writes a file into the fixture's folder and returns its path. QFile closes and flushes as it
    // goes out of scope, so the content is on disk before the caller attaches it. EXPECT is used
    // because ASSERT only works in functions returning void.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // Removed with the fixture. GoogleTest builds a new fixture for each test, so file names
    // cannot clash between tests.
    QTemporaryDir dir;
};

TEST_F(Smtp, SendsAMessageAReceiverTakesApart)
{
    test::FakeSmtpServer server;
    net::MailMessage m = message();
    QByteArray sheet(5000, '\0');
    // 7 and 256 have no common factor, so each run of 256 bytes holds every byte value once: 0, 7,
    // 14 and so on, wrapping at i = 37 to 3. NUL, CR, LF and bytes above 0x7F must therefore all
    // survive the transfer.
    for (int i = 0; i < sheet.size(); ++i) sheet[i] = char(i * 7 % 256);
    // The first attachment leaves its name empty, so the receiver must see the file's own name,
    // space and Chinese included. The second has an explicit name that must replace "b.bin", and
    // its content has a line with a single dot, which is how SMTP marks the end of a message.
    m.attachments << net::MailAttachment{file(QStringLiteral("入库统计表 .xls"), sheet), {}}
                  << net::MailAttachment{file(QStringLiteral("b.bin"), "line\r\n.\r\nafter a dot"), QStringLiteral("出库统计表.xls")};
    const net::SmtpResult r = net::sendMail(account(server), m, trusting());
    // Stops here on failure, since the checks below index into what the server received.
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, QByteArray("manager@example.org"));
    EXPECT_EQ(mails[0].to, QByteArrayList{"boss@example.org"});
    EXPECT_EQ(mails[0].session.user, QByteArray("manager@example.org"));
    EXPECT_EQ(mails[0].session.password, QByteArray("ABCDEFGHIJKLMNOP"));
    const test::ParsedMail p = test::parseMail(mails[0].data);
    EXPECT_EQ(p.subject, QStringLiteral("2024-07-09 日数据报表"));
    EXPECT_EQ(p.text, QStringLiteral("2024-07-09 日数据报表，详见附件。"));
    // message() sets no priority, so this header has to come from the mail code itself.
    EXPECT_EQ(p.header("X-Priority"), QStringLiteral("1 (Highest)"));
    // Only the start is compared because a multipart type carries its boundary as a parameter
    // after it.
    EXPECT_TRUE(p.header("Content-Type").startsWith(QStringLiteral("multipart/mixed")));
    ASSERT_EQ(p.attachments.size(), 2);
    EXPECT_EQ(p.attachments[0].name, QStringLiteral("入库统计表 .xls"));
    EXPECT_EQ(p.attachments[0].content, sheet);
    EXPECT_EQ(p.attachments[1].name, QStringLiteral("出库统计表.xls"));
    EXPECT_EQ(p.attachments[1].content, QByteArray("line\r\n.\r\nafter a dot"));
    // Nothing but ASCII in the header block.
    for (const char c : p.headers) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

// The parameter is the list of login methods the server announces.
class SmtpLogin : public Smtp, public ::testing::WithParamInterface<QByteArrayList> {};

TEST_P(SmtpLogin, UsesTheMethodTheServerOffers)
{
    test::SmtpServerOptions o;
    o.authMechanisms = GetParam();
    test::FakeSmtpServer server(o);
    const net::SmtpResult r = net::sendMail(account(server), message(), trusting());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(sessions[0].authInsideTls);
    // Where both PLAIN and LOGIN are offered either one passes, so the test does not pin down
    // which the client prefers.
    EXPECT_TRUE(GetParam().contains(sessions[0].authMechanism)) << sessions[0].authMechanism.toStdString();
    EXPECT_EQ(sessions[0].user, QByteArray("manager@example.org"));
    EXPECT_EQ(sessions[0].password, QByteArray("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(server.mails().size(), 1u);
}

// The name generator joins the methods with an underscore, giving "PLAIN_LOGIN", because
// GoogleTest accepts only ASCII letters, digits and underscores in a test name.
INSTANTIATE_TEST_SUITE_P(Methods, SmtpLogin,
                         ::testing::Values(QByteArrayList{"LOGIN"}, QByteArrayList{"PLAIN"},
                                           QByteArrayList{"PLAIN", "LOGIN"}),
                         [](const auto& i) { return i.param.join('_').toStdString(); });

TEST_F(Smtp, FailuresAreResultsInBoundedTime)
{
    // The local variable hides the fixture's function of the same name, hence the qualified call.
    const net::SmtpOptions quick = Smtp::quick();
    QElapsedTimer t;

    {
        test::SmtpServerOptions o;
        o.refuseAuth = true;
        test::FakeSmtpServer server(o);
        const net::SmtpResult r = net::sendMail(account(server), message(), quick);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(server.mails().empty());
        EXPECT_FALSE(r.error.contains(QStringLiteral("ABCDEFGHIJKLMNOP"))) << "no password in a reason";
    }
    {
        // A port nobody listens on: the server's port once it has gone.
        int port = 0;
        {
            test::FakeSmtpServer gone;
            // The port has to be read while the server lives; the closing brace then stops it and
            // leaves the number pointing at nothing.
            port = gone.port();
        }
        net::SmtpAccount a;
        a.host = QStringLiteral("127.0.0.1:%1").arg(port);
        a.sender = QStringLiteral("manager@example.org");
        t.start();
        const net::SmtpResult r = net::sendMail(a, message(), quick);
        EXPECT_FALSE(r.ok);
        EXPECT_LT(t.elapsed(), 5000);
    }
    {
        test::SmtpServerOptions o;
        o.silent = true;
        test::FakeSmtpServer server(o);
        t.start();
        const net::SmtpResult r = net::sendMail(account(server), message(), quick);
        EXPECT_FALSE(r.ok);
        EXPECT_LT(t.elapsed(), 5000) << "the whole send is bounded";
        // One connection shows that the send did reach the silent server, and that it was not
        // tried again after the time ran out.
        EXPECT_EQ(server.connections(), 1);
    }
    {
        // An attachment that cannot be read stops before any connection.
        test::FakeSmtpServer server;
        net::MailMessage m = message();
        // The path lies in the fixture's folder but nothing was written there, so reading it must
        // fail.
        m.attachments << net::MailAttachment{dir.filePath(QStringLiteral("missing.xls")), {}};
        const net::SmtpResult r = net::sendMail(account(server), m, quick);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(server.connections(), 0);
    }
}

TEST_F(Smtp, StartTlsWhenOfferedAndTheCertificateIsChecked)
{
    const test::TestCert cert = test::makeTestCert(dir.path(), {QStringLiteral("127.0.0.1")});
    const test::TlsServerContext ctx(cert);
    test::SmtpServerOptions o;
    // Only a pointer is stored, so ctx must outlive both servers started from these options.
    o.startTls = &ctx;
    net::SmtpOptions ownCa;
    ownCa.extraCaFile = cert.certFile;
    {
        test::FakeSmtpServer server(o);
        const net::SmtpResult r = net::sendMail(account(server), message(), ownCa);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto sessions = server.sessions();
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_TRUE(sessions[0].tls);
        EXPECT_TRUE(sessions[0].authInsideTls);
        EXPECT_EQ(server.mails().size(), 1u);
    }
    {
        // A certificate nobody vouches for: the send fails before the password leaves.
        test::FakeSmtpServer server(o);
        // Default options: without extraCaFile the test certificate has no trusted issuer, though
        // the server is the same as in the block above.
        const net::SmtpResult r = net::sendMail(account(server), message());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(server.mails().empty());
        for (const QByteArray& line : server.commands()) EXPECT_FALSE(line.startsWith("AUTH")) << line.toStdString();
    }
}

// Each failure names its cause in the settings window's words, with the server's own answer or
// the network's words after it; never the password.
struct FailureCase {
    // Becomes the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    test::SmtpServerOptions server;
    bool serverGone = false;  // the server's port once it has stopped
    const char* reason;       // "%1" stands for the server's port
    const char* support;      // the server's or the network's words, in the brackets after it
};

class SmtpFailure : public Smtp, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SmtpFailure, SaysWhy)
{
    const FailureCase& k = GetParam();
    // Held by pointer so that one case can stop the server before the send while the others keep
    // it running.
    auto server = std::make_unique<test::FakeSmtpServer>(k.server);
    // The account and the port are taken before the reset below, after which there is no server
    // left to ask.
    const net::SmtpAccount a = account(*server);
    const int port = server->port();
    if (k.serverGone) server.reset();
    const net::SmtpResult r = net::sendMail(a, message(), quick());
    EXPECT_FALSE(r.ok);
    // Reasons without "%1" come through arg() unchanged, so one comparison serves both kinds; Qt
    // merely logs a warning for them.
    EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(k.reason).arg(port))) << r.error.toStdString();
    // An empty support text still requires the opening full-width bracket, so the reason must be
    // followed by some detail even where its wording is not fixed.
    EXPECT_TRUE(r.error.contains(QStringLiteral("（") + QString::fromUtf8(k.support))) << r.error.toStdString();
    EXPECT_FALSE(r.error.contains(QStringLiteral("ABCDEFGHIJKLMNOP")));
    // The password in base64 without its padding. LOGIN sends it encoded by itself; PLAIN puts
    // NUL, the 19-character user and NUL before it, 21 bytes in all. As 21 is a multiple of 3, the
    // password encodes to the same characters there, and this one search covers both methods.
    EXPECT_FALSE(r.error.contains(QStringLiteral("QUJDREVGR0hJSktMTU5PUA"))) << "nor the password as it went";
    if (server) {
        EXPECT_TRUE(server->mails().empty());
    }
}

// Default options with a single switch changed, named by a pointer to member so the case table
// stays one expression per row. The value is needed for switches that are on by default, as in
// serverWith(&test::SmtpServerOptions::offerStartTls, false).
test::SmtpServerOptions serverWith(bool test::SmtpServerOptions::*flag, bool value = true)
{
    test::SmtpServerOptions o;
    o.*flag = value;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SmtpFailure,
    ::testing::Values(
        FailureCase{"refusedLogin", serverWith(&test::SmtpServerOptions::refuseAuth), false,
                    "邮件服务器拒绝登录，请检查邮箱完整地址和邮箱授权密码。", "535 authentication refused"},
        FailureCase{"refusedRecipient", serverWith(&test::SmtpServerOptions::refuseRecipients), false,
                    "邮件服务器拒绝了收件人 boss@example.org，请检查邮箱完整地址。", "550 5.1.1 mailbox unavailable"},
        FailureCase{"refusedStartTls", serverWith(&test::SmtpServerOptions::refuseStartTls), false,
                    "邮件服务器提供了加密连接（STARTTLS），却没有完成加密", "454"},
        FailureCase{"noStartTls", serverWith(&test::SmtpServerOptions::offerStartTls, false), false,
                    "邮件服务器不支持加密连接，为保护邮箱授权密码，邮件未发送。", "STARTTLS"},
        FailureCase{"unreachable", {}, true, "无法连接邮件服务器 127.0.0.1:%1，请检查SMTP邮件服务器的地址、端口和网络连接。", ""},
        FailureCase{"silent", serverWith(&test::SmtpServerOptions::silent), false,
                    "邮件服务器 127.0.0.1:%1 没有及时答复", ""}),
    [](const auto& i) { return std::string(i.param.name); });

// What stands at the address written is said as what it is, not as the network failing: another
// service on the mail port, a mail server without TLS on the port spoken to in TLS, a port that
// cannot be (shown as written); and a listener that never answers the TLS hello as a server not
// reached, not as one that kept its reply back (the silent server above).
TEST_F(Smtp, SaysWhatStandsAtTheAddress)
{
    // All three listeners stay up for the whole loop, because the table below has their port
    // numbers written into its hosts and reasons.
    test::PlainHttpServer web;
    test::FakeSmtpServer clearOnly;
    test::LocalListener mute;
    struct Case {
        const char* name;
        QString host;
        // Selects how the client opens: where it equals the port in host, TLS starts with the
        // first byte; with 465 the test ports are spoken to in clear at first.
        int implicitTlsPort;
        QString reason;
        QString words;  // in the brackets at the end
    } cases[] = {
        {"a web server on the mail port", QStringLiteral("127.0.0.1:%1").arg(web.port()), 465,
         QStringLiteral("邮件服务器 127.0.0.1:%1 没有像邮件服务器那样答复，这个地址和端口上可能是别的服务。"
                        "请检查SMTP邮件服务器的地址和端口。")
             .arg(web.port()),
         QStringLiteral("HTTP/1.1 400 Bad Request")},
        {"a mail server in clear on the TLS port", clearOnly.hostPort(), clearOnly.port(),
         QStringLiteral("邮件服务器 127.0.0.1:%1 不是加密的邮件服务：它的答复没有加密。为保护密码和邮件，未发送。"
                        "请检查SMTP邮件服务器的地址和端口。")
             .arg(clearOnly.port()),
         QStringLiteral("wrong version number")},
        {"a port past 65535", QStringLiteral("127.0.0.1:99999"), 465,
         QStringLiteral("SMTP邮件服务器的地址 127.0.0.1:99999 写得不对，请检查。"), QStringLiteral("URL")},
        {"a TLS hello never answered", QStringLiteral("127.0.0.1:%1").arg(mute.port()), mute.port(),
         QStringLiteral("没能连接到邮件服务器 127.0.0.1:%1：在限定的时间内没有连上，密码和邮件未发送。"
                        "请检查SMTP邮件服务器的地址、端口和网络连接，或稍后再试。")
             .arg(mute.port()),
         QStringLiteral("timeout")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Supplies the user and password only; the host is replaced by the case's own.
        net::SmtpAccount a = account(clearOnly);
        a.host = c.host;
        net::SmtpOptions o = quick();
        o.implicitTlsPort = c.implicitTlsPort;
        const net::SmtpResult r = net::sendMail(a, message(), o);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(c.reason)) << r.error.toStdString();
        EXPECT_TRUE(r.error.endsWith(QStringLiteral("）")));
        // Looks only from the last opening bracket onwards, so the technical words must stand in
        // the closing brackets and not merely somewhere in the sentence.
        EXPECT_TRUE(r.error.mid(r.error.lastIndexOf(QStringLiteral("（"))).contains(c.words)) << r.error.toStdString();
    }
    EXPECT_EQ(web.connections(), 1);
    EXPECT_TRUE(clearOnly.mails().empty());
}

TEST_F(Smtp, AStartTlsOfferedAndRefusedEndsTheSendBeforeTheLogin)
{
    test::SmtpServerOptions o;
    o.refuseStartTls = true;
    test::FakeSmtpServer server(o);
    const net::SmtpResult r = net::sendMail(account(server), message(), trusting());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("未发送"))) << r.error.toStdString();
    EXPECT_TRUE(server.mails().empty());
    const QByteArrayList commands = server.commands();
    // Must hold before last() is called, which needs a list that is not empty.
    ASSERT_TRUE(commands.contains("STARTTLS"));
    // Nothing after the refused STARTTLS: no login, no sender, no mail.
    EXPECT_EQ(commands.last(), QByteArray("STARTTLS"));
    // The check above rules out anything after STARTTLS; this loop rules out a login or sender
    // given before it.
    for (const QByteArray& line : commands) {
        EXPECT_FALSE(line.startsWith("AUTH")) << line.toStdString();
        EXPECT_FALSE(line.startsWith("MAIL")) << line.toStdString();
    }
}

// A server that offers no STARTTLS (or whose offer someone in between struck out) gets nothing of
// the login: not the verb, not the user, not the password; a server without login still gets the
// mail in clear.
TEST_F(Smtp, ThePasswordNeverGoesInClear)
{
    // Shared by both blocks: the first offers login without encryption, the second then removes
    // the login methods as well.
    test::SmtpServerOptions clear;
    clear.offerStartTls = false;
    {
        test::FakeSmtpServer server(clear);
        const net::SmtpResult r = net::sendMail(account(server), message(), quick());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("邮件服务器不支持加密连接，为保护邮箱授权密码，邮件未发送。")))
            << r.error.toStdString();
        EXPECT_EQ(server.connections(), 1);
        const QByteArrayList commands = server.commands();
        EXPECT_FALSE(commands.isEmpty());
        for (const QByteArray& line : commands) {
            EXPECT_TRUE(line.startsWith("EHLO") || line.startsWith("QUIT")) << line.toStdString();
            // "QUJD" is how the password begins in base64, so an encoded copy is caught as well as
            // the user name in clear.
            EXPECT_FALSE(line.contains("manager") || line.contains("QUJD")) << line.toStdString();
        }
        ASSERT_EQ(server.sessions().size(), 1u);
        EXPECT_TRUE(server.sessions()[0].password.isEmpty());
        EXPECT_TRUE(server.mails().empty());
    }
    {
        clear.authMechanisms.clear();
        test::FakeSmtpServer server(clear);
        net::SmtpAccount a = account(server);
        // User and password are both emptied, so there is nothing to protect and the mail may go
        // unencrypted.
        a.user.clear();
        a.password.clear();
        const net::SmtpResult r = net::sendMail(a, message(), quick());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(server.mails().size(), 1u);
        EXPECT_FALSE(server.mails()[0].session.tls);
    }
}

// On the port of implicit TLS (465 unless the options name another) the client speaks TLS from the
// first byte, the certificate checked; the login and the mail go inside it.
TEST_F(Smtp, TheImplicitTlsPortSpeaksTlsFromTheFirstByte)
{
    test::SmtpServerOptions o;
    o.implicitTls = true;
    {
        test::FakeSmtpServer server(o);
        net::SmtpOptions tls = quick();
        // The server's port is not 465, so the option is pointed at it; otherwise the client would
        // open in clear to a server that expects TLS.
        tls.implicitTlsPort = server.port();
        const net::SmtpResult r = net::sendMail(account(server), message(), tls);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(server.mails().size(), 1u);
        EXPECT_TRUE(server.mails()[0].session.tls);
        EXPECT_TRUE(server.mails()[0].session.authInsideTls);
        EXPECT_EQ(server.mails()[0].session.password, QByteArray("ABCDEFGHIJKLMNOP"));
        EXPECT_FALSE(server.commands().contains("STARTTLS"));
    }
    {
        // A certificate nobody vouches for: no login, no mail.
        test::FakeSmtpServer server(o);
        net::SmtpOptions untrusting;
        untrusting.implicitTlsPort = server.port();
        const net::SmtpResult r = net::sendMail(account(server), message(), untrusting);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("加密证书无法验证"))) << r.error.toStdString();
        // The handshake fails before any SMTP is spoken, so not even an EHLO arrives.
        EXPECT_TRUE(server.commands().isEmpty());
        EXPECT_TRUE(server.mails().empty());
    }
    EXPECT_EQ(net::SmtpOptions().implicitTlsPort, 465);
}

TEST(SmtpText, LongSubjectsBecomeShortEncodedWords)
{
    // Forty Chinese characters take 120 bytes in UTF-8, or 160 in base64, far more than one
    // encoded word may hold. Of its 75 characters the wrapper takes 12, leaving room for 60 of
    // base64, which is 45 bytes or 15 such characters.
    const QString subject = QString(40, QChar(0x6570)) + QStringLiteral(" 日数据报表 ") + QString(3, QChar(0x1F4CA));
    const QByteArray encoded = net::encodeHeaderText(subject);
    for (const QByteArray& line : encoded.split('\n')) {
        // Trimming drops the CR and the leading space that folds a header onto the next line,
        // leaving the bare encoded word.
        const QByteArray word = line.trimmed();
        EXPECT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.toStdString();
        EXPECT_LE(word.size(), 75);
    }
    // Decoding must give back the exact subject, including its inner spaces, so a split between
    // words may neither lose nor add anything.
    const test::ParsedMail p = test::parseMail("Subject: " + encoded + "\r\n\r\n");
    EXPECT_EQ(p.subject, subject);
    EXPECT_EQ(net::encodeHeaderText(QStringLiteral("plain text")), QByteArray("plain text"));
}

TEST(SmtpText, HostAndPort)
{
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    // A port that is zero or not a number is not split off: the whole text stays as the host and
    // the default of 25 applies. Spaces around the address are dropped.
    for (const Case& c : {Case{"smtp.163.com", "smtp.163.com", 25}, Case{" 127.0.0.1:2525 ", "127.0.0.1", 2525},
                          Case{"mail.example.org:0", "mail.example.org:0", 25},
                          Case{"mail.example.org:x", "mail.example.org:x", 25}, Case{"", "", 25}}) {
        QString host;
        // Starts at 0, which no case expects, so a call that left the port unset would be noticed.
        int port = 0;
        net::splitHostPort(QString::fromLatin1(c.text), 25, &host, &port);
        EXPECT_EQ(host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

}  // namespace
