#include "platform/net/curlcommon.h"

#include <QFile>

#include <curl/curl.h>

#include <mutex>

namespace jxc::net::detail {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool readCaBundle(const QString& extraFile, QByteArray* out, QString* error)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info && info->cainfo) {
        QFile system(QString::fromLocal8Bit(info->cainfo));
        if (system.open(QIODevice::ReadOnly)) *out = system.readAll() + '\n';
    }
    QFile extra(extraFile);
    if (!extra.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the CA file %1").arg(extraFile);
        return false;
    }
    *out += extra.readAll();
    return true;
}

}  // namespace jxc::net::detail
