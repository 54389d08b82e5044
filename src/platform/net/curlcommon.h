#pragma once
// What the HTTPS and SMTP clients share about libcurl: its one-time start, the trust store a
// caller's extra CA file is added to, and the words of the failures they have in common.

#include "platform/net/peer.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace jxc::net::detail {

void initCurlOnce();

// The system's bundle followed by the caller's extra file: libcurl takes one CA source, and
// giving it only the extra file would drop the system's trust. False (with `error`, in the words
// of failureCause) when the extra file cannot be read or holds no PEM certificate.
bool readCaBundle(const QString& extraFile, const Peer& peer, QByteArray* out, QString* error);

// A file's bytes hold PEM certificates: at least one "-----BEGIN CERTIFICATE-----" block, and
// every such block base64 that reads as a DER structure. A DER file, a key or any other text is not.
bool holdsPemCertificates(const QByteArray& bytes);

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// A transfer handle that verifies the server's certificate and name against the system's trust,
// and the caller's extra CA file where one is named. Null (with `error`) when that file cannot be
// read or the library cannot start.
CurlHandle openVerifyingCurl(const QString& extraCaFile, const Peer& peer, QString* error);

// What the server sent back to our TLS hello, as the TLS library's trace shows it (libcurl's
// CURLINFO_SSL_DATA_IN; OpenSSL hands each record's header there first). A server that answers
// the hello in clear text (a plain HTTP server, a mail server without TLS on the TLS port) sends
// a first record that is no TLS record. A TLS library that traces nothing leaves both false.
struct TlsWatch {
    bool serverSpoke = false;
    bool answeredInClear = false;
};
// Feeds a transfer's trace to `watch`; for a debug function that also does other work.
void noteTlsTrace(curl_infotype type, const char* data, size_t size, TlsWatch* watch);
// Has the transfer's trace go to `watch` only (a transfer that traces nothing else).
void watchTls(CURL* curl, TlsWatch* watch);

// How far a failed transfer got: the connection made (its TLS handshake included where TLS comes
// first), and the request sent on it (the server may have it).
struct Reach {
    bool connected = false;
    bool sent = false;
};

// What went wrong with a transfer that ended with `rc`, and what to do, in the clerk's words: the
// name not found (or no network), the server not reached (refused, or not connected within the
// limit), no answer in time, a server that answered in clear text, no encrypted connection made, a
// certificate that does not check out, a server that does not answer as one of its kind, the
// address written wrong; any other code is a connection broken off.
QString failureCause(CURLcode rc, const Peer& peer, Reach reach, const TlsWatch& tls = {});
// The connection (with its TLS handshake where TLS comes first) not made within its limit: the
// server was never reached and nothing was sent.
QString notReachedCause(const Peer& peer);
// The server that stopped answering once the connection was made; `sent`: after the request went out.
QString timedOutCause(const Peer& peer, bool sent);
// `what` went wrong and then what to do. Once the request went out to a peer with an
// Peer::unsureAdvice (a charge), that advice and `check`, never a retry; otherwise `retry`.
QString afterSending(const QString& what, const Peer& peer, bool sent, const QString& retry, const QString& check = {});
// The server at the address answered, but not as a server of its kind does (another service on
// that port).
QString notItsKindCause(const Peer& peer);

// `what` with the library's (or the server's) own words in brackets after it, for support.
QString withWords(const QString& what, const QString& words);

}  // namespace jxc::net::detail
