#pragma once
// TLS for the tests' own servers (payment gateway, mail server) on 127.0.0.1: a fresh key and a
// self-signed certificate made through OpenSSL's library, and the server side of a TLS session on
// a socket the test already holds (accepted, or after a plain-text "STARTTLS" exchange).
//
//   test::TestCert cert = test::makeTestCert(dir.path(), {"127.0.0.1"});
//   test::TlsServerContext ctx(cert);
//   auto tls = test::TlsSession::accept(ctx, fd, 5000);  // nullptr when the client refused us
//   request.extraCaFile = cert.certFile;                  // the client under test trusts it
//
// Only the tests link OpenSSL; the program talks TLS through libcurl.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace jxc::test {

struct TestCert {
    QString certFile;   // PEM certificate, also the CA file a client adds to trust it
    QString keyFile;    // PEM private key
    QByteArray certPem;
    QByteArray keyPem;
};

// A new EC key and a certificate for `names` (IP addresses become IP entries, others DNS entries
// of the subject alternative names; the first is also the common name), valid from a day ago for
// a year, written as <dir>/<baseName>.crt and .key. Throws std::runtime_error when OpenSSL fails.
TestCert makeTestCert(const QString& dir, const QStringList& names, const QString& baseName = QStringLiteral("server"));

// A server-side TLS context holding the certificate and key.
class TlsServerContext {
public:
    explicit TlsServerContext(const TestCert& cert);
    ~TlsServerContext();
    TlsServerContext(const TlsServerContext&) = delete;
    TlsServerContext& operator=(const TlsServerContext&) = delete;
    void* native() const { return ctx_; }  // SSL_CTX*

private:
    void* ctx_ = nullptr;
};

// One TLS session over a connected socket. The socket stays the caller's: it is not closed here.
class TlsSession {
public:
    // Runs the server's handshake on `fd`, waiting at most `timeoutMs`; nullptr when it fails
    // (the client did not trust the certificate, closed, or said nothing).
    static std::unique_ptr<TlsSession> accept(const TlsServerContext& ctx, int fd, int timeoutMs);
    ~TlsSession();

    // Reads what is there (up to `max` bytes), waiting at most `timeoutMs` for the first byte.
    // Empty on time-out; `closed` (when given) is set once the peer has closed the session.
    QByteArray read(int timeoutMs, bool* closed = nullptr, int max = 65536);
    bool write(const QByteArray& bytes);

private:
    TlsSession(void* ssl, int fd) : ssl_(ssl), fd_(fd) {}
    void* ssl_;
    int fd_;
};

// A listening TCP socket on 127.0.0.1 with a port of the system's choice.
class LocalListener {
public:
    LocalListener();  // throws std::runtime_error when no socket can be opened
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;
    int port() const { return port_; }
    // The next connection's socket (the caller closes it with closeSocket), or -1 after `timeoutMs`.
    int acceptFd(int timeoutMs);

private:
    int fd_ = -1;
    int port_ = 0;
};

void closeSocket(int fd);

}  // namespace jxc::test
