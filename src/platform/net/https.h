#pragma once
// One HTTPS POST, synchronous, through libcurl. The server's certificate chain and host name are
// always checked against the system's trust store; a caller may add one more trusted CA file (a
// private gateway, the tests' own server) but can never switch the checks off. Only https:
// addresses are accepted, redirects are not followed, and the reply is cut off at a size limit.
// Reaching the server (the connection and the TLS handshake together) is bounded apart from the
// wait for the reply, and a failure tells whether the request may have reached the server.

#include "platform/net/peer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace jxc::net {

struct HttpsRequest {
    QString url;                                     // "https://host[:port]/path"
    QByteArray body;                                 // sent as it is
    QList<QPair<QByteArray, QByteArray>> headers;    // name, value
    int connectTimeoutMs = 15000;                    // to establish the connection (TLS included)
    int readTimeoutMs = 90000;                       // longest wait without a byte moving either way
    QString extraCaFile;                             // PEM file trusted besides the system's store
    qint64 maxReplyBytes = 4 * 1024 * 1024;          // a longer reply is an error
    Peer peer;                                       // how a failure names the server
};

struct HttpsReply {
    bool ok = false;     // a complete reply arrived (whatever its status)
    int status = 0;      // the HTTP status, 0 when none arrived
    QByteArray body;     // what arrived, also after an error
    // The reply ran past HttpsRequest::maxReplyBytes: `body` is its beginning only, and how long
    // the whole would have been is not known.
    bool cut = false;
    QString error;       // why not ok, in Chinese with the library's words in brackets; empty when ok
    // The request may have reached the server: the connection and its encryption were up and the
    // request went out (always so when ok). False when nothing left this machine for the server.
    bool maybeDelivered = false;
    QString location;    // where a redirect (3xx) points, when it names a place
};

// Posts `request.body` to `request.url` and waits for the whole reply.
HttpsReply httpsPost(const HttpsRequest& request);

// A complete reply whose HTTP status is not the one the caller wanted: a redirect said as the
// server sending the request to another address (named when the reply names it), which the
// setting must then be corrected to; any other status as the server not handling the request
// properly, which it may still have acted on (the peer's unsure advice, else a retry). The status
// in brackets.
QString refusedText(const HttpsRequest& request, const HttpsReply& reply);

}  // namespace jxc::net
