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
// of failureCause) when the extra file cannot be read.
bool readCaBundle(const QString& extraFile, const Peer& peer, QByteArray* out, QString* error);

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// A transfer handle that verifies the server's certificate and name against the system's trust,
// and the caller's extra CA file where one is named. Null (with `error`) when that file cannot be
// read or the library cannot start.
CurlHandle openVerifyingCurl(const QString& extraCaFile, const Peer& peer, QString* error);

// What went wrong with a transfer that ended with `rc`, and what to do, in the clerk's words: the
// name not found (or no network), the server not reached, no answer in time, a certificate that
// does not check out, the address written wrong; any other code is a connection broken off.
QString failureCause(CURLcode rc, const Peer& peer);
// The server that stopped answering mid-way (also after the connection was made).
QString timedOutCause(const Peer& peer);

// `what` with the library's (or the server's) own words in brackets after it, for support.
QString withWords(const QString& what, const QString& words);

}  // namespace jxc::net::detail
