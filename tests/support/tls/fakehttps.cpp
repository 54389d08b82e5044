/*
 * Runs two small servers, one speaking HTTPS and one answering in clear text, each on its own
 * thread with one connection at a time. For HTTPS, run() accepts a socket and serve() does the
 * handshake, gathers head and body, stores the request and sends what the handler returns. The
 * handler therefore runs on the server's thread. Counters are atomic, the last request is guarded
 * by a mutex, and the destructors stop the loops through a flag.
 */
#include "support/tls/fakehttps.h"

#include <QElapsedTimer>
#include <QList>

#include <poll.h>
#include <sys/socket.h>

namespace jxc::test {

namespace {

const char* reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    default: return "Status";
    }
}

// Splits off the head once it is complete; fills `r` and returns the Content-Length.
qsizetype parseHead(const QByteArray& head, HttpRequest* r)
{
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r->method = first.value(0);
    r->path = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A repeated header keeps its last value.
        r->headers.insert(name, value);
        if (name == "content-length") length = value.toLongLong();
    }
    return length;
}

}  // namespace

// The thread is the last member declared, so the listener, the context, the handler and the
// counters exist before run() uses them.
FakeHttpsServer::FakeHttpsServer(const TestCert& cert, Handler handler)
    : ctx_(cert), handler_(std::move(handler)), thread_([this] { run(); })
{
}

FakeHttpsServer::~FakeHttpsServer()
{
    // Must be set before the join, which would otherwise wait for a loop that has no reason to
    // end.
    stop_ = true;
    thread_.join();
}

QString FakeHttpsServer::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(port()) + path;
}

HttpRequest FakeHttpsServer::lastRequest() const
{
    std::lock_guard lock(mutex_);
    return last_;
}

void FakeHttpsServer::run()
{
    while (!stop_) {
        const int fd = listener_.acceptFd(50);
        if (fd < 0) continue;
        ++connections_;
        serve(fd);
        // serve() has returned by now, so its TLS session is gone before the socket closes.
        closeSocket(fd);
    }
}

void FakeHttpsServer::serve(int fd)
{
    auto tls = TlsSession::accept(ctx_, fd, 5000);
    // A client that rejects the certificate can end here: counted as a connection but not as a
    // handshake.
    if (!tls) return;
    ++handshakes_;

    HttpRequest request;
    QByteArray data;
    qsizetype headEnd = -1;
    qsizetype length = 0;
    QElapsedTimer waited;
    waited.start();
    // A request must arrive within a few seconds; every read polls the stop flag.
    while (!stop_ && waited.elapsed() < 5000) {
        bool closed = false;
        data += tls->read(50, &closed);
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) length = parseHead(data.left(headEnd), &request);
        // The 4 is the blank line's CRLFCRLF. With the head ending at 100 and a length of 20, 124
        // bytes complete the request.
        if (headEnd >= 0 && data.size() - headEnd - 4 >= length) break;
        // Tested after completeness, so a client that closes right behind its last byte is still
        // served.
        if (closed) return;
    }
    if (headEnd < 0) return;
    request.body = data.mid(headEnd + 4, length);
    {
        // Stored before the handler runs, so the request can be inspected even when the reply is
        // silence or a hang-up.
        std::lock_guard lock(mutex_);
        last_ = request;
    }
    ++requests_;

    const HttpResponse response = handler_(request);
    if (response.hangUp) return;
    if (response.silent) {
        // Hold the connection without a byte until the client gives up (or the test ends).
        for (bool closed = false; !stop_ && !closed;) tls->read(50, &closed);
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    if (!response.location.isEmpty()) out += "Location: " + response.location + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    tls->write(out);
}

PlainHttpServer::PlainHttpServer() : thread_([this] { run(); }) {}

PlainHttpServer::~PlainHttpServer()
{
    stop_ = true;
    thread_.join();
}

void PlainHttpServer::run()
{
    while (!stop_) {
        const int fd = listener_.acceptFd(50);
        if (fd < 0) continue;
        ++connections_;
        pollfd p{fd, POLLIN, 0};
        // A client that waits for a greeting sends nothing, so after 300 ms the answer goes out
        // anyway.
        if (::poll(&p, 1, 300) > 0) {
            char buffer[4096];
            (void)::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        }
        static const QByteArray answer =
            "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: 11\r\nConnection: close\r\n\r\n"
            "Bad Request";
        (void)::send(fd, answer.constData(), static_cast<size_t>(answer.size()), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_RDWR);
        closeSocket(fd);
    }
}

}  // namespace jxc::test
