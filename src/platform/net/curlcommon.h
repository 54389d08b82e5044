#pragma once
// What the HTTPS and SMTP clients share about libcurl: its one-time start, and the trust store a
// caller's extra CA file is added to.

#include <QByteArray>
#include <QString>

namespace jxc::net::detail {

void initCurlOnce();

// The system's bundle followed by the caller's extra file: libcurl takes one CA source, and
// giving it only the extra file would drop the system's trust. False (with `error`) when the
// extra file cannot be read.
bool readCaBundle(const QString& extraFile, QByteArray* out, QString* error);

}  // namespace jxc::net::detail
