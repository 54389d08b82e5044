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

bool readCaBundle(const QString& extraFile, const Peer& peer, QByteArray* out, QString* error)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info && info->cainfo) {
        QFile system(QString::fromLocal8Bit(info->cainfo));
        if (system.open(QIODevice::ReadOnly)) *out = system.readAll() + '\n';
    }
    QFile extra(extraFile);
    if (!extra.open(QIODevice::ReadOnly)) {
        const QString check = peer.caSetting.isEmpty()
                                  ? QStringLiteral("请检查这个文件是否还在、能否读取。")
                                  : QStringLiteral("请检查%1是否写对、这个文件是否还在。").arg(peer.caSetting);
        *error = withWords(QStringLiteral("无法读取%1的证书文件 %2，%3").arg(peer.name, extraFile, check),
                           extra.errorString());
        return false;
    }
    *out += extra.readAll();
    return true;
}

CurlHandle openVerifyingCurl(const QString& extraCaFile, const Peer& peer, QString* error)
{
    CurlHandle none(nullptr, &curl_easy_cleanup);
    QByteArray caBundle;
    if (!extraCaFile.isEmpty() && !readCaBundle(extraCaFile, peer, &caBundle, error)) return none;
    initCurlOnce();
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        *error = QStringLiteral("网络组件无法启动，没有连接%1。请关闭一些程序，或重新启动电脑后再试。").arg(peer.name);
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

QString failureCause(CURLcode rc, const Peer& p)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("找不到%1 %2，请检查%3的地址和网络连接。").arg(p.name, p.address, p.setting);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("无法连接%1 %2，请检查%3的地址、端口和网络连接。").arg(p.name, p.address, p.setting);
    case CURLE_OPERATION_TIMEDOUT:
        return timedOutCause(p);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("%1 %2 的加密证书无法验证：为保护%3，未发送。请检查电脑的日期和时间，以及%4的地址。")
            .arg(p.name, p.address, p.guarded, p.setting);
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("%1的地址 %2 写得不对，请检查。").arg(p.setting, p.address);
    default:
        return QStringLiteral("与%1 %2 的连接中断，请检查网络连接后再试。").arg(p.name, p.address);
    }
}

QString timedOutCause(const Peer& p)
{
    return QStringLiteral("%1 %2 没有及时答复，请检查%3的地址和端口，或稍后再试。").arg(p.name, p.address, p.setting);
}

QString withWords(const QString& what, const QString& words)
{
    const QString w = words.trimmed();
    return w.isEmpty() ? what : what + QStringLiteral("（") + w + QStringLiteral("）");
}

}  // namespace jxc::net::detail
