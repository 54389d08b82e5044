#include "platform/net/smtp.h"

#include "platform/net/curlcommon.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <curl/curl.h>

#include <memory>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace jxc::net {

namespace {

bool isPlainAscii(const QString& s)
{
    for (const QChar ch : s)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7e) return false;
    return true;
}

// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

// RFC 2231: UTF-8''name with every byte outside the attribute characters as %XX.
QByteArray extendedParameter(const QString& value)
{
    QByteArray out = "UTF-8''";
    const QByteArray utf8 = value.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '.' || u == '-' || u == '_' || u == '!' || u == '~';
        if (plain) out += c;
        else out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

// An address without anything that could end the SMTP command or header line it goes into.
QByteArray cleanAddress(const QString& address)
{
    QByteArray a = address.trimmed().toUtf8();
    a.replace('\r', "").replace('\n', "").replace('<', "").replace('>', "");
    return a;
}

QByteArray rfc2822Date(const QDateTime& date)
{
    const QLocale c = QLocale::c();
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

QByteArray boundary()
{
    QByteArray b = "=_jxc_";
    for (int i = 0; i < 4; ++i) b += QByteArray::number(QRandomGenerator::global()->generate(), 36);
    return b;
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

size_t onRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const qsizetype n = qMin<qsizetype>(static_cast<qsizetype>(size * count), u->data.size() - u->pos);
    memcpy(buffer, u->data.constData() + u->pos, static_cast<size_t>(n));
    u->pos += n;
    return static_cast<size_t>(n);
}

}  // namespace

void splitHostPort(const QString& text, int defaultPort, QString* host, int* port)
{
    const QString t = text.trimmed();
    *host = t;
    *port = defaultPort;
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || t.indexOf(QLatin1Char(':')) != colon) return;
    bool ok = false;
    const int p = t.mid(colon + 1).toInt(&ok);
    if (!ok || p < 1 || p > 65535) return;
    *host = t.left(colon);
    *port = p;
}

QByteArray encodeHeaderText(const QString& text)
{
    if (isPlainAscii(text)) return text.toLatin1();
    // Each encoded word holds at most 45 bytes of UTF-8 (60 of base64), cut between characters.
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty()) return;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) n = 2;
        const QByteArray ch = text.mid(i, n).toUtf8();
        if (chunk.size() + ch.size() > 45) flush();
        chunk += ch;
        i += n - 1;
    }
    flush();
    return out;
}

QByteArray composeMail(const SmtpAccount& account, const MailMessage& message, const QDateTime& date, QString* error)
{
    const QByteArray b = boundary();
    const QByteArray from = cleanAddress(account.sender);
    QByteArray m;
    m += "Date: " + rfc2822Date(date) + "\r\n";
    m += "From: <" + from + ">\r\n";
    m += "To: <" + cleanAddress(message.to) + ">\r\n";
    m += "Subject: " + encodeHeaderText(message.subject) + "\r\n";
    const qsizetype at = from.indexOf('@');
    m += "Message-ID: <" + QByteArray::number(date.toMSecsSinceEpoch(), 36) + "." +
         QByteArray::number(QRandomGenerator::global()->generate(), 36) + (at >= 0 ? from.mid(at) : "@localhost") +
         ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "X-Priority: 1 (Highest)\r\nX-MSMail-Priority: High\r\nImportance: High\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n";
    m += "This is a multi-part message in MIME format.\r\n";
    m += "--" + b + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(message.text.toUtf8());
    for (const MailAttachment& a : message.attachments) {
        QFile f(a.path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (error) *error = QStringLiteral("附件 %1 无法读取。").arg(a.path);
            return {};
        }
        const QString name = a.name.isEmpty() ? QFileInfo(a.path).fileName() : a.name;
        const QByteArray quoted = encodeHeaderText(name).replace("\r\n ", "");
        const QByteArray type = name.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)
                                    ? QByteArrayLiteral("application/vnd.ms-excel")
                                    : QByteArrayLiteral("application/octet-stream");
        m += "--" + b + "\r\n";
        m += "Content-Type: " + type + "; name=\"" + quoted + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename*=" + extendedParameter(name) + "; filename=\"" + quoted +
             "\"\r\n\r\n";
        m += base64Lines(f.readAll());
    }
    m += "--" + b + "--\r\n";
    return m;
}

namespace {

// Watches the exchange for the server's answer to STARTTLS. libcurl's "TLS when offered" goes on in
// clear text when the server refuses the STARTTLS it offered, and would send the login and the mail
// next: the connection is shut here, before that next command leaves.
struct TlsGuard {
    curl_socket_t socket = CURL_SOCKET_BAD;
    bool asked = false;
    bool refused = false;
    QByteArray answer;  // the server's reply to STARTTLS when it was not "220"
    // The exchange as far as a failure needs it: the verb of the command in hand (never its
    // argument, which may carry the login), the last line the server answered, and the first
    // refusal (4xx, 5xx) with the verb it answered; the QUIT of a closing connection changes
    // nothing of that.
    QByteArray lastVerb;
    QByteArray lastReply;
    QByteArray refusedVerb;
    QByteArray refusal;
    // The first line the server sent, and whether any line read as a mail server's reply ("220 ...").
    QByteArray firstLine;
    bool spokeSmtp = false;
    detail::TlsWatch tls;
};

// "250 OK", "250-SIZE": three digits, then a space, a dash or nothing.
bool isReplyLine(const QByteArray& line)
{
    if (line.size() < 3) return false;
    for (int i = 0; i < 3; ++i)
        if (line.at(i) < '0' || line.at(i) > '9') return false;
    return line.size() == 3 || line.at(3) == ' ' || line.at(3) == '-';
}

// The last line of a reply ("550 ...", not "550-...") in `data`, or empty.
QByteArray finalReplyLine(const char* data, size_t size)
{
    QByteArray last;
    for (const QByteArray& raw : QByteArray(data, static_cast<qsizetype>(size)).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || (line.size() > 3 && line.at(3) == '-')) continue;
        last = line;
    }
    return last;
}

int onSocket(void* clientp, curl_socket_t fd, curlsocktype)
{
    static_cast<TlsGuard*>(clientp)->socket = fd;
    return CURL_SOCKOPT_OK;
}

int onExchange(CURL*, curl_infotype type, char* data, size_t size, void* clientp)
{
    auto* g = static_cast<TlsGuard*>(clientp);
    detail::noteTlsTrace(type, data, size, &g->tls);
    if (type == CURLINFO_HEADER_OUT) {
        const QByteArray command = QByteArray(data, static_cast<qsizetype>(size)).trimmed().toUpper();
        g->asked = command == "STARTTLS";
        // A line of an AUTH exchange after the verb is the login itself: it names no verb.
        if (!command.isEmpty() && g->lastReply.startsWith("334")) return 0;
        g->lastVerb = command.left(command.indexOf(' ') < 0 ? command.size() : command.indexOf(' '));
        return 0;
    }
    if (type != CURLINFO_HEADER_IN) return 0;
    const QByteArray in(data, static_cast<qsizetype>(size));
    if (g->firstLine.isEmpty()) g->firstLine = in.split('\n').value(0).trimmed().left(120);
    if (isReplyLine(in.trimmed())) g->spokeSmtp = true;
    // Only the last line of a reply ("454 ...", not "454-...") decides.
    const QByteArray line = finalReplyLine(data, size);
    if (line.isEmpty()) return 0;
    g->lastReply = line.left(120);
    // An EHLO refused is no failure: the exchange goes on with HELO.
    if (g->refusal.isEmpty() && g->lastVerb != "EHLO" && (line.startsWith('4') || line.startsWith('5'))) {
        g->refusal = g->lastReply;
        g->refusedVerb = g->lastVerb;
    }
    if (!g->asked) return 0;
    g->asked = false;
    if (line.startsWith("220")) return 0;
    g->refused = true;
    g->answer = line.left(120);
    if (g->socket != CURL_SOCKET_BAD) {
#ifdef _WIN32
        shutdown(g->socket, SD_BOTH);
#else
        shutdown(g->socket, SHUT_RDWR);
#endif
    }
    return 0;
}

// Why a send failed, in the words of the settings window: what happened and what to check, with
// the server's own answer (or the network library's words) after it for support. The causes the
// mail shares with every connection (not found, not reached, silent, a certificate, no TLS where
// TLS was due) read as the payment gateway's do. A server that broke off without a line a mail
// server says is another service on that port, not a network fault.
QString failureReason(CURLcode rc, const TlsGuard& g, const Peer& peer, detail::Reach reach, const QString& host,
                      const QString& to, const SmtpSettingNames& names, const QString& engineText)
{
    const bool refusedReply = !g.refusal.isEmpty();
    QString words = refusedReply ? QString::fromLatin1(g.refusal) : engineText;
    QString what;
    switch (rc) {
    case CURLE_USE_SSL_FAILED:
        what = QStringLiteral("邮件服务器不支持加密连接，为保护邮箱授权密码，邮件未发送。"
                              "如果邮箱服务商提供加密端口，请把%1写成 %2:465。")
                   .arg(names.host, host);
        break;
    case CURLE_LOGIN_DENIED:
        what = QStringLiteral("邮件服务器拒绝登录，请检查%1。").arg(names.login);
        break;
    default:
        if (refusedReply && g.refusedVerb == "RCPT")
            what = QStringLiteral("邮件服务器拒绝了收件人 %1，请检查邮箱完整地址。").arg(to);
        else if (refusedReply && g.refusedVerb == "MAIL")
            what = QStringLiteral("邮件服务器拒绝了发件人，请检查%1，以及邮箱是否已开通SMTP服务。").arg(names.sender);
        else if (refusedReply && g.refusedVerb == "AUTH")
            what = QStringLiteral("邮件服务器拒绝登录，请检查%1。").arg(names.login);
        else if (refusedReply)
            what = QStringLiteral("邮件服务器拒绝了这封邮件。");
        else if (!g.spokeSmtp && (rc == CURLE_RECV_ERROR || rc == CURLE_GOT_NOTHING || rc == CURLE_WEIRD_SERVER_REPLY)) {
            what = detail::notItsKindCause(peer);
            if (!g.firstLine.isEmpty()) words = QString::fromLatin1(g.firstLine);
        } else {
            what = detail::failureCause(rc, peer, reach, g.tls);
        }
    }
    return detail::withWords(what, words);
}

}  // namespace

SmtpResult sendMail(const SmtpAccount& account, const MailMessage& message, const SmtpOptions& options)
{
    SmtpResult r;
    QString host;
    int port = 25;
    splitHostPort(account.host, account.port, &host, &port);
    if (host.isEmpty()) {
        r.error = QStringLiteral("没有设置%1。").arg(account.names.host);
        return r;
    }
    if (cleanAddress(message.to).isEmpty() || cleanAddress(account.sender).isEmpty()) {
        r.error = cleanAddress(message.to).isEmpty() ? QStringLiteral("邮箱地址不对，请检查邮箱完整地址。")
                                                     : QStringLiteral("发件的邮箱地址不对，请检查%1。").arg(account.names.sender);
        return r;
    }
    Upload upload;
    upload.data = composeMail(account, message, QDateTime::currentDateTime(), &r.error);
    if (upload.data.isEmpty()) return r;
    Peer peer;
    peer.name = QStringLiteral("邮件服务器");
    peer.address = QStringLiteral("%1:%2").arg(host).arg(port);
    peer.written = account.host.trimmed();
    peer.setting = account.names.hostAddress;
    peer.guarded = QStringLiteral("密码和邮件");
    peer.secureKind = QStringLiteral("加密的邮件服务");
    const detail::CurlHandle curl = detail::openVerifyingCurl(options.extraCaFile, peer, &r.error);
    if (!curl) return r;
    CURL* c = curl.get();
    // Port 465 speaks TLS from the first byte (RFC 8314), as the mail providers offer it; any
    // other port starts in clear and turns to TLS with STARTTLS.
    const bool implicitTls = port == options.implicitTlsPort;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                               .arg(port)
                               .toUtf8();
    const QByteArray from = "<" + cleanAddress(account.sender) + ">";
    const QByteArray to = "<" + cleanAddress(message.to) + ">";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcpt(curl_slist_append(nullptr, to.constData()),
                                                                      &curl_slist_free_all);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, implicitTls ? "smtps" : "smtp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    // A login sends the mailbox's password: then TLS or nothing, and a server (or anyone in between
    // who strikes STARTTLS from its answer) that offers no STARTTLS ends the send before any login
    // line. Without a login TLS is taken whenever the server offers it. Either way a certificate
    // that does not check out ends the send, and so does a refused STARTTLS (the guard), so that
    // nothing leaves in clear once TLS was offered.
    const bool login = !user.isEmpty();
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(login ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    TlsGuard guard;
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &onSocket);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &guard);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &onExchange);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &guard);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    if (login) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &onRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));

    const CURLcode rc = curl_easy_perform(c);
    if (guard.refused) {
        r.error = QStringLiteral("邮件服务器提供了加密连接（STARTTLS），却没有完成加密（%1）：为保护密码和邮件，未发送。")
                      .arg(QString::fromLatin1(guard.answer));
        return r;
    }
    if (rc == CURLE_OK) {
        r.ok = true;
        return r;
    }
    // Reached: the connection made, and on the TLS port its handshake done too. A mail is sent
    // again as it stands, so whether its data went out changes no word.
    curl_off_t tcpUp = 0;
    curl_off_t tlsUp = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &tcpUp);
    curl_easy_getinfo(c, CURLINFO_APPCONNECT_TIME_T, &tlsUp);
    const detail::Reach reach{tcpUp > 0 && (!implicitTls || tlsUp > 0), false};
    r.error = failureReason(rc, guard, peer, reach, host, QString::fromUtf8(cleanAddress(message.to)), account.names,
                            QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc)));
    return r;
}

}  // namespace jxc::net
