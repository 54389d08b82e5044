/*
 * Builds a throwaway certificate and key on disk, then serves TLS with them over sockets accepted
 * on the loopback address. makeTestCert writes the PEM files, TlsServerContext loads them back by
 * path, and TlsSession::accept makes one session from that context and a socket, which
 * LocalListener can supply. Failures while setting up throw, while those on a live connection come
 * back as nullptr, an empty read, false or -1. The session only borrows its socket, so destroy it
 * first and call closeSocket afterwards.
 */
#include "support/tls/testcert.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace jxc::test {

namespace {

// Takes the oldest entry of OpenSSL's error queue for the message, so call it before anything
// clears that queue.
[[noreturn]] void fail(const char* what)
{
    char buf[256] = {};
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    throw std::runtime_error(std::string(what) + ": " + buf);
}

// The pointer leads into the BIO's own buffer; the QByteArray copies the bytes, so the BIO can be
// freed afterwards.
QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<int>(n));
}

// The certificate stands as both issuer and subject because it signs itself. Its public key must
// already be set: the "hash" value of the subject key identifier is computed from it.
void addExtension(X509* cert, int nid, const QByteArray& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
    if (!ext) fail("certificate extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stored a duplicate, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// False on a time-out and also when poll itself fails. A hang-up or socket error counts as ready,
// so the call that follows meets it instead of waiting.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

}  // namespace

TestCert makeTestCert(const QString& dir, const QStringList& names, const QString& baseName)
{
    if (names.isEmpty()) throw std::invalid_argument("makeTestCert needs a name");
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) fail("key");
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    // Process 4321 at a time ending in 005 gives serial 4321005.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(::getpid()) * 1000 + (::time(nullptr) % 1000));
    X509_gmtime_adj(X509_getm_notBefore(cert), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 365L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* subject = X509_get_subject_name(cert);
    const QByteArray cn = names.first().toUtf8();
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    X509_set_issuer_name(cert, subject);  // self-signed

    QStringList alt;
    for (const QString& n : names) alt << (QHostAddress(n).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + n;
    // Marked as a CA because clients load this same certificate as their trust anchor.
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert, NID_ext_key_usage, "serverAuth");
    addExtension(cert, NID_subject_key_identifier, "hash");
    addExtension(cert, NID_subject_alt_name, alt.join(QLatin1Char(',')).toUtf8());
    // Signing comes last, since the signature covers every field and extension set above. The
    // result is the signature's length, 0 on failure.
    if (X509_sign(cert, key, EVP_sha256()) == 0) fail("signing");

    TestCert out;
    BIO* certBio = BIO_new(BIO_s_mem());
    BIO* keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.certPem = bioText(certBio);
    out.keyPem = bioText(keyBio);
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(cert);
    EVP_PKEY_free(key);

    QDir().mkpath(dir);
    out.certFile = dir + QLatin1Char('/') + baseName + QStringLiteral(".crt");
    out.keyFile = dir + QLatin1Char('/') + baseName + QStringLiteral(".key");
    if (!writeFile(out.certFile, out.certPem) || !writeFile(out.keyFile, out.keyPem))
        throw std::runtime_error("cannot write the test certificate files");
    return out;
}

TlsServerContext::TlsServerContext(const TestCert& cert)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) fail("TLS context");
    const QByteArray certFile = QFile::encodeName(cert.certFile);
    const QByteArray keyFile = QFile::encodeName(cert.keyFile);
    // With the certificate loaded first, loading the key also checks that the two belong together.
    if (SSL_CTX_use_certificate_file(ctx, certFile.constData(), SSL_FILETYPE_PEM) != 1
        || SSL_CTX_use_PrivateKey_file(ctx, keyFile.constData(), SSL_FILETYPE_PEM) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here.
        SSL_CTX_free(ctx);
        fail("loading the test certificate");
    }
    ctx_ = ctx;
}

TlsServerContext::~TlsServerContext()
{
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::unique_ptr<TlsSession> TlsSession::accept(const TlsServerContext& ctx, int fd, int timeoutMs)
{
    // A client that hangs up early must not end the test process with SIGPIPE on our next write.
    ::signal(SIGPIPE, SIG_IGN);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx.native()));
    if (!ssl) return nullptr;
    SSL_set_fd(ssl, fd);
    // A blocking handshake bounded by the socket's receive time-out, so a silent client cannot
    // hold the server's thread.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const int rc = SSL_accept(ssl);
    // A zero time-out means none: later reads are timed by poll in read().
    timeval none{0, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
    ERR_clear_error();
    if (rc != 1) {
        SSL_free(ssl);
        return nullptr;
    }
    return std::unique_ptr<TlsSession>(new TlsSession(ssl, fd));
}

TlsSession::~TlsSession()
{
    SSL* ssl = static_cast<SSL*>(ssl_);
    // Sends the closing notice without waiting for the peer's, so the socket must still be open
    // here.
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

QByteArray TlsSession::read(int timeoutMs, bool* closed, int max)
{
    SSL* ssl = static_cast<SSL*>(ssl_);
    if (closed) *closed = false;
    // Bytes already decrypted no longer show on the socket. After a 100-byte record is read with
    // `max` 40, 60 wait inside OpenSSL, and poll alone could time out over them.
    if (SSL_pending(ssl) == 0 && !waitFor(fd_, POLLIN, timeoutMs)) return {};
    QByteArray buf(max, '\0');
    const int n = SSL_read(ssl, buf.data(), max);
    if (n <= 0) {
        const int err = SSL_get_error(ssl, n);
        ERR_clear_error();
        // Any error other than a wish to retry ends the session for the caller, a broken
        // connection as much as an orderly close.
        if (closed && err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) *closed = true;
        return {};
    }
    buf.truncate(n);
    return buf;
}

// Continues after a partial write until all is sent. Empty input returns true without calling
// SSL_write, and false may mean that part of the bytes went out.
bool TlsSession::write(const QByteArray& bytes)
{
    SSL* ssl = static_cast<SSL*>(ssl_);
    int done = 0;
    while (done < bytes.size()) {
        const int n = SSL_write(ssl, bytes.constData() + done, static_cast<int>(bytes.size() - done));
        if (n <= 0) {
            ERR_clear_error();
            return false;
        }
        done += n;
    }
    return true;
}

LocalListener::LocalListener()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0
        || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd_);
        throw std::runtime_error("listening on 127.0.0.1");
    }
    // The system picked the port at bind, because 0 was asked for; getsockname put it into `addr`
    // in network byte order.
    port_ = ntohs(addr.sin_port);
}

LocalListener::~LocalListener()
{
    if (fd_ >= 0) ::close(fd_);
}

// A failed accept gives -1 too, just like a time-out.
int LocalListener::acceptFd(int timeoutMs)
{
    if (!waitFor(fd_, POLLIN, timeoutMs)) return -1;
    return ::accept(fd_, nullptr, nullptr);
}

// Ignores negative descriptors, so the -1 of acceptFd may be passed straight in.
void closeSocket(int fd)
{
    if (fd >= 0) ::close(fd);
}

}  // namespace jxc::test
