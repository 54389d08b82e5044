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

CurlHandle openVerifyingCurl(const QString& extraCaFile, QString* error)
{
    CurlHandle none(nullptr, &curl_easy_cleanup);
    QByteArray caBundle;
    if (!extraCaFile.isEmpty() && !readCaBundle(extraCaFile, &caBundle, error)) return none;
    initCurlOnce();
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        *error = QStringLiteral("The network library could not start");
        return none;
    }
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.isEmpty()) {
        // Copied by the library: the bundle need not outlive this call.
        curl_blob blob{caBundle.data(), static_cast<size_t>(caBundle.size()), CURL_BLOB_COPY};
        curl_easy_setopt(curl.get(), CURLOPT_CAINFO_BLOB, &blob);
    }
    return curl;
}

}  // namespace jxc::net::detail
