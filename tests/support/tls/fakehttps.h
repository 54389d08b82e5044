#pragma once
// A small HTTPS server on 127.0.0.1 for the client tests: its own thread, a port of the system's
// choice, one connection at a time, each answered by the test's handler. Stopped (and joined) by
// its destructor.
//
//   test::FakeHttpsServer server(cert, [](const test::HttpRequest& r) {
//       return test::HttpResponse{200, "<xml>...</xml>"};
//   });
//   request.url = server.url("/pay/gateway");

#include "support/tls/testcert.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace jxc::test {

struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

struct HttpResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=UTF-8";
    bool silent = false;  // read the request and never answer (the client's time-out is tested)
    bool hangUp = false;  // read the request and close the connection without a word
    QByteArray location{};  // a Location header (a redirect's target); empty: none
};

class FakeHttpsServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    FakeHttpsServer(const TestCert& cert, Handler handler);
    ~FakeHttpsServer();

    int port() const { return listener_.port(); }
    QString url(const QString& path) const;  // "https://127.0.0.1:<port>" + path

    // What has happened so far (safe to read while the server runs).
    int connections() const { return connections_; }  // TCP connections accepted
    int handshakes() const { return handshakes_; }     // TLS sessions established
    int requests() const { return requests_; }         // complete requests handed to the handler
    HttpRequest lastRequest() const;

private:
    void run();
    void serve(int fd);

    LocalListener listener_;
    TlsServerContext ctx_;
    Handler handler_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> handshakes_{0};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    HttpRequest last_;
    std::thread thread_;
};

// A plain web server on 127.0.0.1, without TLS: to whatever arrives within a moment (a TLS hello,
// a request, or nothing at all) it answers "400 Bad Request" in clear text and closes, as a web
// server answers a client that speaks TLS, or waits for a greeting, on its port.
class PlainHttpServer {
public:
    PlainHttpServer();
    ~PlainHttpServer();

    int port() const { return listener_.port(); }
    int connections() const { return connections_; }

private:
    void run();

    LocalListener listener_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace jxc::test
