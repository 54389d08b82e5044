#pragma once
// A small SMTP server on 127.0.0.1 for the mail tests: its own thread, a port of the system's
// choice, one connection at a time. It speaks EHLO, STARTTLS, AUTH LOGIN and PLAIN, MAIL, RCPT,
// DATA, RSET, NOOP and QUIT, records every exchange, and stops by itself after `lifetimeMs` (or
// when it is destroyed), so a test that forgets it never hangs. Like a real provider it offers
// STARTTLS unless told not to, with a certificate the client trusts through `caFile()`: the
// sender logs in only inside TLS.
//
//   test::FakeSmtpServer server;                    // accepts any login
//   account.host = server.hostPort();               // "127.0.0.1:<port>"
//   options.extraCaFile = test::FakeSmtpServer::caFile();
//   ... send ...
//   ASSERT_EQ(server.mails().size(), 1u);
//   test::ParsedMail m = test::parseMail(server.mails()[0].data);

#include "support/tls/testcert.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace jxc::test {

struct SmtpServerOptions {
    QByteArrayList authMechanisms = {"LOGIN", "PLAIN"};  // offered after EHLO
    bool refuseAuth = false;   // every login is answered 535
    bool refuseRecipients = false;  // every RCPT is answered 550
    bool silent = false;       // accepts connections and never says a word (the client's time-out)
    int lifetimeMs = 20000;    // the server stops by itself after this
    // STARTTLS offered after EHLO; false: the server speaks only in clear.
    bool offerStartTls = true;
    // The certificate of the TLS sessions; nullptr: the tests' shared one, trusted through caFile().
    const TlsServerContext* startTls = nullptr;
    // Offers STARTTLS and answers it "454", as a server whose TLS is out of order does.
    bool refuseStartTls = false;
    // TLS from the first byte (as on port 465): no STARTTLS, the greeting inside TLS.
    bool implicitTls = false;
};

struct SmtpSession {
    QByteArray authMechanism;  // "LOGIN", "PLAIN" or empty
    QByteArray user, password;
    bool authenticated = false;
    bool authInsideTls = false;
    bool tls = false;
};

struct ReceivedMail {
    QByteArray from;          // the MAIL FROM address, without the brackets
    QByteArrayList to;        // the RCPT TO addresses
    QByteArray data;          // the message, dot-unstuffed, without the final "."
    SmtpSession session;      // how the connection that sent it was authenticated
};

class FakeSmtpServer {
public:
    explicit FakeSmtpServer(SmtpServerOptions options = {});
    ~FakeSmtpServer();
    FakeSmtpServer(const FakeSmtpServer&) = delete;
    FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

    int port() const { return listener_.port(); }
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    // What has happened so far (safe while the server runs).
    std::vector<ReceivedMail> mails() const;
    std::vector<SmtpSession> sessions() const;  // one per connection, in order
    QByteArrayList commands() const;            // every command line received, in order
    int connections() const { return connections_; }

    // The PEM file that makes a client trust the shared certificate of every server that has no
    // certificate of its own.
    static QString caFile();

private:
    void run();
    void serve(int fd);

    SmtpServerOptions options_;
    LocalListener listener_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> mails_;
    std::vector<SmtpSession> sessions_;
    QByteArrayList commands_;
    std::thread thread_;
};

// A received message taken apart: the decoded subject, the text part and the attachments.
struct ParsedMail {
    QByteArray headers;  // the header block as sent
    QString from, to, subject;
    QString text;
    struct Attachment {
        QString name;       // from filename* (RFC 2231), else the encoded name
        QByteArray content;
    };
    QList<Attachment> attachments;
    QString header(const QByteArray& name) const;  // a top-level header's value, unfolded
};
ParsedMail parseMail(const QByteArray& data);

}  // namespace jxc::test
