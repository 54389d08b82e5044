/*
 * Prepares libcurl handles that verify the server, watches the start of the TLS exchange, and
 * turns a failed transfer into a message for the user. openVerifyingCurl joins the extra CA file
 * to the system's bundle before it creates the handle. During the transfer watchTls fills a
 * TlsWatch, and failureCause later reads it together with the result code and how far the transfer
 * got. The smaller message functions share their wording with it.
 */
#include "platform/net/curlcommon.h"

#include <QFile>

#include <curl/curl.h>

#include <mutex>

namespace jxc::net::detail {

void initCurlOnce()
{
    static std::once_flag once;
    // Global start-up must not run twice at once; threads that arrive during the first call wait
    // until it is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool holdsPemCertificates(const QByteArray& bytes)
{
    static const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    static const QByteArray end = "-----END CERTIFICATE-----";
    int blocks = 0;
    // Goes from one BEGIN line to the next, skipping any text between blocks. A BEGIN without an
    // END rejects the whole file, and a file with no block, such as a lone key, ends with a count
    // of 0 and fails too.
    for (qsizetype at = bytes.indexOf(begin); at >= 0; at = bytes.indexOf(begin, at)) {
        const qsizetype stop = bytes.indexOf(end, at);
        if (stop < 0) return false;
        QByteArray base64;
        // Line breaks are taken out first, because the strict decoding below stops at any
        // character outside base64.
        for (qsizetype i = at + begin.size(); i < stop; ++i)
            if (!QChar::isSpace(static_cast<unsigned char>(bytes.at(i)))) base64 += bytes.at(i);
        const auto der = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        // A certificate is one DER SEQUENCE.
        if (!der || der.decoded.isEmpty() || static_cast<unsigned char>(der.decoded.at(0)) != 0x30) return false;
        ++blocks;
        at = stop + end.size();
    }
    return blocks > 0;
}

bool readCaBundle(const QString& extraFile, const Peer& peer, QByteArray* out, QString* error)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // The path of the bundle libcurl was built with; it can be null. If it is null or the file
    // cannot be opened, `out` gets nothing from the system.
    if (info && info->cainfo) {
        QFile system(QString::fromLocal8Bit(info->cainfo));
        // The added line break keeps the bundle's last line apart from the first BEGIN line of the
        // extra file.
        if (system.open(QIODevice::ReadOnly)) *out = system.readAll() + '\n';
    }
    // From here a failure returns with the system's bundle possibly already in `out`, so the
    // caller must not use `out` after false.
    QFile extra(extraFile);
    if (!extra.open(QIODevice::ReadOnly)) {
        const QString check = peer.caSetting.isEmpty()
                                  ? QStringLiteral("请检查这个文件是否还在、能否读取。")
                                  : QStringLiteral("请检查%1是否写对、这个文件是否还在。").arg(peer.caSetting);
        *error = withWords(QStringLiteral("无法读取%1的证书文件 %2，%3").arg(peer.name, extraFile, check),
                           extra.errorString());
        return false;
    }
    const QByteArray extraBytes = extra.readAll();
    // Added to the bundle, a file that is no certificate would only show later as every server's
    // certificate failing to check out.
    if (!holdsPemCertificates(extraBytes)) {
        const QString which = peer.caSetting.isEmpty() ? QStringLiteral("%1的证书文件").arg(peer.name)
                                                       : QStringLiteral("%1所指的文件").arg(peer.caSetting);
        *error = QStringLiteral("%1 %2 不是证书文件，没有连接%3。请检查这个文件是否是 PEM 格式的证书"
                                "（以 -----BEGIN CERTIFICATE----- 开头的文本）。")
                     .arg(which, extraFile, peer.name);
        return false;
    }
    *out += extraBytes;
    return true;
}

CurlHandle openVerifyingCurl(const QString& extraCaFile, const Peer& peer, QString* error)
{
    // An empty handle still needs its cleanup function, as the deleter is a plain function
    // pointer; it is not run on null.
    CurlHandle none(nullptr, &curl_easy_cleanup);
    QByteArray caBundle;
    // Without an extra file the bundle stays empty and libcurl keeps its own default trust.
    if (!extraCaFile.isEmpty() && !readCaBundle(extraCaFile, peer, &caBundle, error)) return none;
    // Must precede curl_easy_init, which would otherwise do the global start-up itself, outside
    // the once flag.
    initCurlOnce();
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        *error = QStringLiteral("网络组件无法启动，没有连接%1。请关闭一些程序，或重新启动电脑后再试。").arg(peer.name);
        return none;
    }
    // The first option checks the certificate's chain; the second, at 2, checks that it was issued
    // for the host name asked for.
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.isEmpty()) {
        // Copied by the library: the bundle need not outlive this call.
        curl_blob blob{caBundle.data(), static_cast<size_t>(caBundle.size()), CURL_BLOB_COPY};
        curl_easy_setopt(curl.get(), CURLOPT_CAINFO_BLOB, &blob);
    }
    return curl;
}

void noteTlsTrace(curl_infotype type, const char* data, size_t size, TlsWatch* watch)
{
    // Only the first incoming TLS data is judged; later records leave the verdict alone.
    if (type != CURLINFO_SSL_DATA_IN || watch->serverSpoke) return;
    watch->serverSpoke = true;
    // A TLS record starts with its content type (20 to 24) and the major version 3; "HTTP/" or
    // "220 m" does not.
    const auto byte = [&](size_t i) { return i < size ? static_cast<unsigned char>(data[i]) : 0u; };
    // Bytes 22 and 3 are a TLS handshake record. "HTTP/" starts with 72 and "220 m" with 50, both
    // outside 20 to 24, so they count as clear text. A single byte in the range passes as TLS,
    // since there is no version to check yet, and an empty chunk is not counted as clear text.
    watch->answeredInClear = size > 0 && !(byte(0) >= 20 && byte(0) <= 24 && (size < 2 || byte(1) == 3));
}

namespace {
int onTrace(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    noteTlsTrace(type, data, size, static_cast<TlsWatch*>(user));
    // libcurl requires a debug function to return 0.
    return 0;
}
}  // namespace

void watchTls(CURL* curl, TlsWatch* watch)
{
    // The TLS library's trace reaches the debug function only in verbose mode; nothing else is
    // written anywhere.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &onTrace);
    // Only the pointer is stored, so `watch` must live until the transfer has ended.
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, watch);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
}

QString failureCause(CURLcode rc, const Peer& p, Reach reach, const TlsWatch& tls)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("找不到%1 %2，请检查%3的地址和网络连接。").arg(p.name, p.address, p.setting);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("无法连接%1 %2，请检查%3的地址、端口和网络连接。").arg(p.name, p.address, p.setting);
    case CURLE_OPERATION_TIMEDOUT:
        // The code is the same for a slow connection and a slow answer; `reach` tells them apart,
        // and only the second can mean the request has arrived.
        return reach.connected ? timedOutCause(p, reach.sent) : notReachedCause(p);
    case CURLE_SSL_CONNECT_ERROR:
        // A server speaking clear text also ends in this code, so the trace decides whether the
        // address is blamed for being another kind of service.
        if (tls.answeredInClear)
            return QStringLiteral("%1 %2 不是%3：它的答复没有加密。为保护%4，未发送。请检查%5的地址和端口。")
                .arg(p.name, p.address, p.secureKind, p.guarded, p.setting);
        return QStringLiteral("没能与%1 %2 建立加密连接：为保护%3，未发送。请检查%4的地址和端口，或稍后再试。")
            .arg(p.name, p.address, p.guarded, p.setting);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE: {
        const QString what = QStringLiteral("%1 %2 的加密证书无法验证：为保护%3，未发送。请检查电脑的日期和时间，以及%4的地址。")
                                 .arg(p.name, p.address, p.guarded, p.setting);
        // A server of one's own (a private gateway) often has its certificate from a CA of its
        // own, which the system does not know: the one way to trust it is the peer's CA setting.
        if (p.caSetting.isEmpty()) return what;
        return what + QStringLiteral("若%1的证书由私有的 CA 签发，请用%2指明这个 CA 的 PEM 证书文件。").arg(p.name, p.caSetting);
    }
    case CURLE_WEIRD_SERVER_REPLY:
        return notItsKindCause(p);
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Shows the address as the user wrote it where that is known, which is easier to find
        // again in the setting.
        return QStringLiteral("%1的地址 %2 写得不对，请检查。").arg(p.setting, p.written.isEmpty() ? p.address : p.written);
    // The request may already be with the server, so reach.sent decides between advice and retry
    // in afterSending.
    default:
        return afterSending(QStringLiteral("与%1 %2 的连接中断").arg(p.name, p.address), p, reach.sent,
                            QStringLiteral("请检查网络连接后再试。"));
    }
}

QString notReachedCause(const Peer& p)
{
    return QStringLiteral("没能连接到%1 %2：在限定的时间内没有连上，%3未发送。请检查%4的地址、端口和网络连接，或稍后再试。")
        .arg(p.name, p.address, p.guarded, p.setting);
}

QString timedOutCause(const Peer& p, bool sent)
{
    return afterSending(QStringLiteral("%1 %2 没有及时答复").arg(p.name, p.address), p, sent,
                        QStringLiteral("请检查%1的地址和端口，或稍后再试。").arg(p.setting));
}

// With `sent` true and advice present, the result is `what`, the advice and `check`, and `retry`
// is left out. If either is lacking, it is `what` and `retry`, and `check` is left out.
QString afterSending(const QString& what, const Peer& p, bool sent, const QString& retry, const QString& check)
{
    // Sent again blindly, a charge that did go through would be made twice.
    if (sent && !p.unsureAdvice.isEmpty()) return what + QStringLiteral("：") + p.unsureAdvice + QStringLiteral("。") + check;
    return what + QStringLiteral("，") + retry;
}

QString notItsKindCause(const Peer& p)
{
    return QStringLiteral("%1 %2 没有像%1那样答复，这个地址和端口上可能是别的服务。请检查%3的地址和端口。")
        .arg(p.name, p.address, p.setting);
}

QString withWords(const QString& what, const QString& words)
{
    // Words that are empty or only blanks add no brackets.
    const QString w = words.trimmed();
    return w.isEmpty() ? what : what + QStringLiteral("（") + w + QStringLiteral("）");
}

}  // namespace jxc::net::detail
