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

}  // namespace jxc::test
