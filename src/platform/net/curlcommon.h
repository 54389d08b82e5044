#pragma once
// What the HTTPS and SMTP clients share about libcurl: its one-time start, and the trust store a
// caller's extra CA file is added to.

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace jxc::net::detail {

void initCurlOnce();

// The system's bundle followed by the caller's extra file: libcurl takes one CA source, and
// giving it only the extra file would drop the system's trust. False (with `error`) when the
// extra file cannot be read.
bool readCaBundle(const QString& extraFile, QByteArray* out, QString* error);

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// A transfer handle that verifies the server's certificate and name against the system's trust,
// and the caller's extra CA file where one is named. Null (with `error`) when that file cannot be
// read or the library cannot start.
CurlHandle openVerifyingCurl(const QString& extraCaFile, QString* error);

}  // namespace jxc::net::detail
