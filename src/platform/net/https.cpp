/*
 * Sends one HTTPS POST through libcurl and turns the outcome into a reply or a worded failure.
 * httpsPost refuses a URL without the https scheme, opens a handle, sets the options and blocks in
 * curl_easy_perform, during which libcurl calls onData and onProgress. Those two share one
 * Transfer with httpsPost, and the flags they set there later decide which error text is built.
 * refusedText is a separate step for a reply that did arrive but with an unwanted status.
 */
#include "platform/net/https.h"

#include "platform/format/shownpart.h"
#include "platform/net/curlcommon.h"

#include <QElapsedTimer>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace jxc::net {

namespace {

// Lives on httpsPost's stack and is handed to libcurl as a raw pointer, so it must outlast
// curl_easy_perform.
struct Transfer {
    CURL* curl = nullptr;
    QByteArray body;
    qint64 limit = 0;
    bool tooLong = false;
    int idleLimitMs = 0;
    QElapsedTimer idle;  // restarted whenever a byte moves, and while the connection is being made
    // No real byte count is -1, so the first comparison always sees a change.
    curl_off_t lastDown = -1;
    curl_off_t lastUp = -1;
    bool idleTimedOut = false;
};

// A chunk that would pass the limit is dropped whole, so body never exceeds it: with a limit of
// 100 and 90 bytes held, a chunk of 10 is kept and a chunk of 11 ends the transfer with body still
// at 90.
size_t onData(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qint64 n = static_cast<qint64>(size * count);
    if (t->body.size() + n > t->limit) {
        t->tooLong = true;
        return 0;  // makes libcurl stop with a write error
    }
    t->body.append(data, n);
    return static_cast<size_t>(n);
}

// libcurl calls this also while nothing moves, which is what lets a silent server be noticed.
// Bytes in either direction count, so a slow upload is not taken for silence.
int onProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
{
    auto* t = static_cast<Transfer*>(user);
    curl_off_t connected = 0;
    curl_easy_getinfo(t->curl, CURLINFO_APPCONNECT_TIME_T, &connected);
    // Until the TLS handshake is done the connect time-out applies, not the idle one.
    if (connected == 0 || down != t->lastDown || up != t->lastUp) {
        t->lastDown = down;
        t->lastUp = up;
        t->idle.restart();
        return 0;
    }
    if (t->idle.elapsed() > t->idleLimitMs) {
        t->idleTimedOut = true;
        return 1;  // abort the transfer
    }
    return 0;
}

// The request's peer, its address taken from the URL when the caller named none, and the URL as
// the address written when the caller gave none.
Peer peerOf(const HttpsRequest& request)
{
    Peer p = request.peer;
    if (p.address.isEmpty()) {
        const QUrl url(request.url);
        // A URL that names port 8443 is shown as host:8443; without a port QUrl::port() gives -1
        // and the host stands alone. Text that does not parse is shown as it is.
        p.address = !url.isValid() || url.host().isEmpty() ? request.url : url.host();
        if (url.isValid() && !url.host().isEmpty() && url.port() > 0) p.address += QLatin1Char(':') + QString::number(url.port());
    }
    if (p.written.isEmpty()) p.written = request.url;
    return p;
}

}  // namespace

QString refusedText(const HttpsRequest& request, const HttpsReply& reply)
{
    const Peer p = peerOf(request);
    const QString status = QStringLiteral("HTTP %1").arg(reply.status);
    // Integer division: 301, 302 and 307 all give 3.
    if (reply.status / 100 == 3) {
        // The server's own words: bounded, as a box shows them.
        const QString elsewhere = reply.location.isEmpty()
                                      ? QStringLiteral("另一个地址")
                                      : QStringLiteral("另一个地址 %1").arg(fmt::shownPart(reply.location, fmt::kShownInBox));
        return detail::withWords(QStringLiteral("%1 %2 没有处理这次请求，而是要求转到%3：请改正%4的地址"
                                                "（可向%1的服务商确认正确的地址）。")
                                     .arg(p.name, p.address, elsewhere, p.setting),
                                 status);
    }
    // Any other status came after the request went in: what the server did with it is not known.
    const QString stillSo = QStringLiteral("一直如此时，请检查%1的地址，或联系%2的服务商。").arg(p.setting, p.name);
    return detail::withWords(detail::afterSending(QStringLiteral("%1 %2 没有正常处理这次请求").arg(p.name, p.address), p, true,
                                                  QStringLiteral("请稍后再试；") + stillSo, stillSo),
                             status);
}

HttpsReply httpsPost(const HttpsRequest& request)
{
    HttpsReply reply;
    const Peer peer = peerOf(request);
    // Checked before a handle exists, so a refused address causes no network traffic.
    if (!request.url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        reply.error = QStringLiteral("%1的地址 %2 不是https地址：为保护%3，未发送。请改为以 https:// 开头的地址。")
                          .arg(peer.setting, peer.written, peer.guarded);
        return reply;
    }
    const detail::CurlHandle curl = detail::openVerifyingCurl(request.extraCaFile, peer, &reply.error);
    if (!curl) return reply;
    Transfer t;
    t.curl = curl.get();
    t.limit = request.maxReplyBytes;
    t.idleLimitMs = request.readTimeoutMs;
    t.idle.start();

    struct curl_slist* headers = nullptr;
    // curl_slist_append copies the string, so the temporary may go at once.
    for (const auto& h : request.headers) headers = curl_slist_append(headers, (h.first + ": " + h.second).constData());
    // No "Expect: 100-continue" round trip before a longer body.
    headers = curl_slist_append(headers, "Expect:");
    // libcurl keeps only the pointer to the list, so it has to stay alive until the transfer is
    // over.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);

    const QByteArray url = request.url.toUtf8();
    // Zeroed so that an empty first byte later means libcurl wrote no text of its own.
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect therefore ends as a complete 3xx reply, and the body is not posted to a second
    // address.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // The body is not copied and must stay unchanged during the transfer. Its size is given apart,
    // so zero bytes inside it do not cut it short.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default; without this line onProgress would not run and the idle
    // limit would have no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    detail::TlsWatch tls;
    detail::watchTls(c, &tls);

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    reply.body = t.body;
    reply.cut = t.tooLong;
    // Once the encrypted connection was up, the request goes out at once: from then on the server
    // may have it, whatever happens to the reply.
    curl_off_t tlsUp = 0;
    long requestBytes = 0;
    curl_easy_getinfo(c, CURLINFO_APPCONNECT_TIME_T, &tlsUp);
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestBytes);
    // A refused connection leaves tlsUp at 0 and gives false; silence after the request went out
    // gives true.
    reply.maybeDelivered = rc == CURLE_OK || (tlsUp > 0 && requestBytes > 0);
    char* location = nullptr;
    // The string belongs to the handle, so it is copied before the handle is released.
    if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        reply.location = QString::fromUtf8(location);
    if (rc == CURLE_OK) {
        // A 404 or 500 lands here too, since libcurl does not treat a status as a failure by
        // default.
        reply.ok = true;
    } else if (t.idleTimedOut) {
        // The callbacks' own flags are tested before rc, which would only report an aborted
        // callback or a write error and hide the cause.
        reply.error = detail::withWords(detail::timedOutCause(peer, reply.maybeDelivered),
                                        QStringLiteral("no data for %1 ms").arg(request.readTimeoutMs));
    } else if (t.tooLong) {
        const QString check = QStringLiteral("请检查%1的地址。").arg(peer.setting);
        reply.error = detail::afterSending(QStringLiteral("%1 %2 的答复太长（超过 %3 字节），不是正常的答复")
                                               .arg(peer.name, peer.address)
                                               .arg(request.maxReplyBytes),
                                           peer, reply.maybeDelivered, check, check);
    } else {
        reply.error = detail::withWords(detail::failureCause(rc, peer, {tlsUp > 0, reply.maybeDelivered}, tls),
                                        QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc)));
    }
    return reply;
}

}  // namespace jxc::net
