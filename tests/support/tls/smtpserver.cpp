/*
 * Plays the server's side of an SMTP conversation on its own thread, and takes received mail apart
 * for checking. run() accepts one connection at a time; serve() talks to it through a Channel,
 * which STARTTLS swaps from plain to TLS in mid-session, while a LineReader cuts the incoming
 * bytes into lines. Sessions, commands and mails are shared with the test's thread under mutex_,
 * and the accessors hand out copies. parseMail() stands apart from the server: it splits a
 * message's bytes into headers, text and attachments.
 */
#include "support/tls/smtpserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>


namespace jxc::test {

namespace {

// The connection, in plain text or, after STARTTLS, inside TLS.
class Channel {
public:
    virtual ~Channel() = default;
    virtual QByteArray read(int timeoutMs, bool* closed) = 0;
    virtual bool write(const QByteArray& bytes) = 0;
};

class PlainChannel : public Channel {
public:
    // The descriptor is borrowed: run() closes it, and after STARTTLS the TLS session goes on
    // using it.
    explicit PlainChannel(int fd) : fd_(fd) {}
    QByteArray read(int timeoutMs, bool* closed) override
    {
        pollfd p{fd_, POLLIN, 0};
        // A time-out returns nothing and leaves closed untouched, so the caller can tell a quiet
        // peer from one that has gone.
        if (::poll(&p, 1, timeoutMs) <= 0) return {};
        char buf[8192];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) {
            *closed = true;
            return {};
        }
        return QByteArray(buf, n);
    }
    bool write(const QByteArray& bytes) override
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // send() may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
            // to a closed peer into an error instead of a signal that would end the test program.
            const ssize_t n = ::send(fd_, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += n;
        }
        return true;
    }

private:
    int fd_;
};

class TlsChannel : public Channel {
public:
    explicit TlsChannel(std::unique_ptr<TlsSession> s) : s_(std::move(s)) {}
    QByteArray read(int timeoutMs, bool* closed) override { return s_->read(timeoutMs, closed); }
    bool write(const QByteArray& bytes) override { return s_->write(bytes); }

private:
    std::unique_ptr<TlsSession> s_;
};

// Reads CRLF-ended lines from a channel.
class LineReader {
public:
    explicit LineReader(Channel* ch) : ch_(ch) {}
    void setChannel(Channel* ch)
    {
        ch_ = ch;
        // Bytes left over from the old channel came in plain text. If kept, they would pass for
        // commands sent inside TLS.
        buffer_.clear();
    }
    // The next line without its CRLF; false when the peer closed or nothing came in `timeoutMs`.
    bool line(QByteArray* out, int timeoutMs, const std::atomic<bool>& stop)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            // One read may bring several lines. Of "RSET" and "NOOP" arriving together, the second
            // stays buffered and is returned by the next call without reading.
            const qsizetype end = buffer_.indexOf("\r\n");
            if (end >= 0) {
                *out = buffer_.left(end);
                buffer_.remove(0, end + 2);
                return true;
            }
            // Checked after the buffer, so a line that is already complete is still delivered. The
            // short reads below let a stop take effect without waiting out the whole time-out.
            if (stop || t.elapsed() > timeoutMs) return false;
            bool closed = false;
            buffer_ += ch_->read(100, &closed);
            if (closed) return false;
        }
    }

private:
    Channel* ch_;
    QByteArray buffer_;
};

QByteArray fromBase64(const QByteArray& b) { return QByteArray::fromBase64(b.trimmed()); }

QByteArray bracketed(const QByteArray& arg)
{
    // "FROM:<x> SIZE=100" gives x, and the empty sender "<>" gives an empty result. Without
    // brackets the whole trimmed argument comes back.
    const qsizetype open = arg.indexOf('<');
    const qsizetype close = arg.lastIndexOf('>');
    if (open < 0 || close < open) return arg.trimmed();
    return arg.mid(open + 1, close - open - 1);
}

}  // namespace

namespace {

// One certificate for the whole test run: made on first use, in a folder that lives as long as the
// process.
struct SharedCert {
    // The order of the members matters: the certificate is written into the folder, and the
    // context is built from the certificate.
    QTemporaryDir dir;
    TestCert cert = makeTestCert(dir.path(), {QStringLiteral("127.0.0.1")}, QStringLiteral("smtp"));
    TlsServerContext context{cert};
};

SharedCert& sharedCert()
{
    // A local static is built once, even if several threads ask for it first at the same moment.
    static SharedCert shared;
    return shared;
}

}  // namespace

// Matches the servers that were given no context of their own in the options.
QString FakeSmtpServer::caFile() { return sharedCert().cert.certFile; }

FakeSmtpServer::FakeSmtpServer(SmtpServerOptions options) : options_(std::move(options))
{
    // This context serves implicit TLS as well as STARTTLS. It is filled in before the thread
    // starts, because the thread reads the options without a lock.
    if (!options_.startTls) options_.startTls = &sharedCert().context;
    thread_ = std::thread([this] { run(); });
}

FakeSmtpServer::~FakeSmtpServer()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

std::vector<ReceivedMail> FakeSmtpServer::mails() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return mails_;
}

std::vector<SmtpSession> FakeSmtpServer::sessions() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return sessions_;
}

QByteArrayList FakeSmtpServer::commands() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return commands_;
}

void FakeSmtpServer::run()
{
    QElapsedTimer life;
    life.start();
    // The lifetime is looked at between connections, so the loop ends by itself even if nobody
    // sets the stop flag.
    while (!stop_ && life.elapsed() < options_.lifetimeMs) {
        const int fd = listener_.acceptFd(100);
        if (fd < 0) continue;
        ++connections_;
        serve(fd);
        closeSocket(fd);
    }
}

void FakeSmtpServer::serve(int fd)
{
    if (options_.silent) {
        // Holds the connection open and quiet until the client gives up.
        PlainChannel ch(fd);
        bool closed = false;
        QElapsedTimer t;
        t.start();
        while (!stop_ && !closed && t.elapsed() < options_.lifetimeMs) ch.read(100, &closed);
        return;
    }
    std::unique_ptr<Channel> channel = std::make_unique<PlainChannel>(fd);
    SmtpSession session;
    if (options_.implicitTls) {
        std::unique_ptr<TlsSession> tls = TlsSession::accept(*options_.startTls, fd, 5000);
        // A failed handshake leaves no session entry, though the connection has been counted.
        if (!tls) return;
        channel = std::make_unique<TlsChannel>(std::move(tls));
        session.tls = true;
    }
    LineReader reader(channel.get());
    // The index stays valid when the vector grows, which a reference would not. The working copy
    // is the local session, and record() publishes its changes.
    const size_t sessionIndex = [&] {
        std::lock_guard<std::mutex> l(mutex_);
        sessions_.push_back(session);
        return sessions_.size() - 1;
    }();
    const auto record = [&] {
        std::lock_guard<std::mutex> l(mutex_);
        sessions_[sessionIndex] = session;
    };
    // Looks the channel up at each call, so replies after STARTTLS go through TLS without further
    // change.
    const auto say = [&](const QByteArray& reply) { return channel->write(reply + "\r\n"); };
    const int wait = 5000;
    ReceivedMail mail;
    say("220 127.0.0.1 ESMTP test server");
    QByteArray line;
    while (reader.line(&line, wait, stop_)) {
        {
            std::lock_guard<std::mutex> l(mutex_);
            // Lines read inside the AUTH and DATA branches do not pass here, so the command list
            // holds neither the separate credential lines nor the message text.
            commands_ << line;
        }
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray arg = space < 0 ? QByteArray() : line.mid(space + 1);
        if (verb == "EHLO" || verb == "HELO") {
            QByteArrayList lines{"127.0.0.1 hello"};
            // A server set to refuse STARTTLS still advertises it, so that the client tries.
            // Inside TLS it is no longer offered.
            if ((options_.offerStartTls || options_.refuseStartTls) && !session.tls) lines << "STARTTLS";
            if (!options_.authMechanisms.isEmpty()) lines << "AUTH " + options_.authMechanisms.join(' ');
            lines << "8BITMIME";
            // A hyphen after the code announces more lines and a space marks the last:
            // "250-STARTTLS", then "250 8BITMIME".
            for (qsizetype i = 0; i < lines.size(); ++i) say("250" + QByteArray(i + 1 < lines.size() ? "-" : " ") + lines[i]);
        } else if (verb == "STARTTLS" && options_.refuseStartTls) {
            say("454 TLS not available due to temporary reason");
        } else if (verb == "STARTTLS" && options_.offerStartTls && !session.tls) {
            // This reply must leave in plain text, since the client starts its handshake upon it.
            say("220 go ahead");
            std::unique_ptr<TlsSession> tls = TlsSession::accept(*options_.startTls, fd, 5000);
            if (!tls) break;
            channel = std::make_unique<TlsChannel>(std::move(tls));
            // The assignment above destroyed the plain channel the reader was pointing to, so the
            // reader must be switched before its next read.
            reader.setChannel(channel.get());
            session.tls = true;
            record();
        } else if (verb == "AUTH") {
            const QByteArrayList parts = arg.split(' ');
            const QByteArray mech = parts.value(0).toUpper();
            // The client's word is put in upper case first, so the mechanisms in the options must
            // be in upper case to match.
            if (!options_.authMechanisms.contains(mech)) {
                say("504 unrecognised authentication type");
                continue;
            }
            session.authMechanism = mech;
            QByteArray reply;
            if (mech == "PLAIN") {
                QByteArray initial = parts.value(1);
                // The credentials may come with the command itself. If not, an empty challenge
                // asks for them on a line of their own.
                if (initial.isEmpty()) {
                    say("334 ");
                    if (!reader.line(&initial, wait, stop_)) break;
                }
                // The decoded text is three fields parted by zero bytes: an identity, often empty,
                // then the user and the password. That is why the fields taken are 1 and 2.
                const QByteArrayList fields = fromBase64(initial).split('\0');
                session.user = fields.value(1);
                session.password = fields.value(2);
            } else {
                // Each other mechanism on offer is handled as two prompts, user and then password.
                // A user sent along with the command skips the first prompt.
                QByteArray user = parts.value(1);
                if (user.isEmpty()) {
                    say("334 VXNlcm5hbWU6");
                    if (!reader.line(&user, wait, stop_)) break;
                }
                say("334 UGFzc3dvcmQ6");
                QByteArray password;
                if (!reader.line(&password, wait, stop_)) break;
                session.user = fromBase64(user);
                session.password = fromBase64(password);
            }
            // The credentials are recorded but not compared with anything; the option alone
            // decides the outcome.
            session.authenticated = !options_.refuseAuth;
            session.authInsideTls = session.tls;
            // Published before the reply, so a test whose client has its answer already finds the
            // login in sessions().
            record();
            say(options_.refuseAuth ? "535 authentication refused" : "235 authenticated");
        } else if (verb == "MAIL") {
            if (!options_.authMechanisms.isEmpty() && !session.authenticated) {
                say("530 authentication required");
                continue;
            }
            // Starts a fresh envelope, so recipients of an earlier mail on the same connection do
            // not carry over.
            mail = ReceivedMail();
            mail.from = bracketed(arg);
            say("250 ok");
        } else if (verb == "RCPT") {
            if (options_.refuseRecipients) {
                say("550 5.1.1 mailbox unavailable");
                continue;
            }
            mail.to << bracketed(arg);
            say("250 ok");
        } else if (verb == "DATA") {
            say("354 end with <CRLF>.<CRLF>");
            QByteArray body;
            bool complete = false;
            while (reader.line(&line, wait, stop_)) {
                if (line == ".") {
                    complete = true;
                    break;
                }
                // Undoes the sender's dot stuffing: "..x" becomes ".x", while a lone dot has
                // already ended the message. The CRLF removed by the reader is put back.
                body += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
            }
            // A message cut off before its final dot is neither stored nor acknowledged.
            if (!complete) break;
            mail.data = body;
            mail.session = session;
            {
                std::lock_guard<std::mutex> l(mutex_);
                // Stored before the "250 queued", so the mail is there once the client reports
                // success.
                mails_.push_back(mail);
            }
            say("250 queued");
        } else if (verb == "RSET" || verb == "NOOP") {
            say("250 ok");
        } else if (verb == "QUIT") {
            say("221 bye");
            break;
        } else {
            say("502 command not implemented");
        }
    }
}

namespace {

// "=?UTF-8?B?...?=" words decoded; other text kept.
QString decodeWords(const QByteArray& value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    QString out;
    const QString v = QString::fromLatin1(value);
    qsizetype pos = 0;
    QByteArray pending;
    auto it = word.globalMatch(v);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = v.mid(pos, m.capturedStart() - pos);
        // Blank space between two encoded words is dropped, while other text flushes what was
        // gathered. Bytes are joined before the UTF-8 decoding because a character may be split:
        // two of its three bytes in one word, the last in the next.
        if (!between.trimmed().isEmpty()) {
            out += QString::fromUtf8(pending) + between;
            pending.clear();
        }
        pending += QByteArray::fromBase64(m.captured(3).toLatin1());
        pos = m.capturedEnd();
    }
    out += QString::fromUtf8(pending) + v.mid(pos);
    return out;
}

struct Part {
    QByteArray headers;
    QByteArray body;
};

QString headerOf(const QByteArray& block, const QByteArray& name)
{
    QByteArray unfolded = block;
    // A header line that begins with a space or tab continues the one before it, so both are
    // joined before the search.
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray& l : unfolded.split('\n')) {
        const QByteArray line = l.endsWith('\r') ? l.chopped(1) : l;
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return QString::fromLatin1(line.mid(colon + 1).trimmed());
    }
    return {};
}

QString parameter(const QString& header, const QString& name)
{
    // The name must follow the start or a semicolon, so "name" is not found inside "filename".
    // Escaping keeps the star of "filename*" literal. A quoted value may contain semicolons.
    const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*(\"([^\"]*)\"|[^;]*)").arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(header);
    if (!m.hasMatch()) return {};
    return m.captured(2).isNull() ? m.captured(1).trimmed() : m.captured(2);
}

}  // namespace

QString ParsedMail::header(const QByteArray& name) const { return headerOf(headers, name); }

ParsedMail parseMail(const QByteArray& data)
{
    ParsedMail m;
    const qsizetype end = data.indexOf("\r\n\r\n");
    m.headers = data.left(end);
    const QByteArray body = data.mid(end + 4);
    m.from = m.header("From");
    m.to = m.header("To");
    m.subject = decodeWords(m.header("Subject").toLatin1());
    const QString boundary = parameter(m.header("Content-Type"), QStringLiteral("boundary"));
    const QByteArray sep = "--" + boundary.toLatin1();
    const QByteArrayList chunks = body.split('\n');
    QList<Part> parts;
    Part* cur = nullptr;
    bool inHeaders = false;
    for (QByteArray l : chunks) {
        if (l.endsWith('\r')) l.chop(1);
        if (l == sep || l == sep + "--") {
            if (l == sep + "--") break;
            parts.append(Part());
            // Taken anew after each append, because growing the list may move its elements.
            cur = &parts.last();
            inHeaders = true;
            continue;
        }
        // Text ahead of the first separator belongs to no part and is skipped.
        if (!cur) continue;
        if (inHeaders) {
            if (l.isEmpty()) inHeaders = false;
            else cur->headers += l + "\r\n";
        } else {
            cur->body += l + "\r\n";
        }
    }
    for (const Part& p : parts) {
        const QString type = headerOf(p.headers, "Content-Type");
        const QString disposition = headerOf(p.headers, "Content-Disposition");
        // Decoding passes over the line breaks inside the base64 text. A body with another
        // encoding is kept as it came.
        const QByteArray content = headerOf(p.headers, "Content-Transfer-Encoding").toLower() == QLatin1String("base64")
                                       ? QByteArray::fromBase64(p.body)
                                       : p.body;
        if (disposition.startsWith(QStringLiteral("attachment"), Qt::CaseInsensitive)) {
            ParsedMail::Attachment a;
            const QString extended = parameter(disposition, QStringLiteral("filename*"));
            // The extended form wins over the plain file name. The 7 skips the prefix "UTF-8''",
            // and the rest is percent-decoded.
            if (extended.startsWith(QStringLiteral("UTF-8''"), Qt::CaseInsensitive))
                a.name = QUrl::fromPercentEncoding(extended.mid(7).toLatin1());
            else a.name = decodeWords(parameter(disposition, QStringLiteral("filename")).toLatin1());
            a.content = content;
            m.attachments.append(a);
        } else if (type.startsWith(QStringLiteral("text/plain"), Qt::CaseInsensitive)) {
            // If several plain text parts come, the last one stays.
            m.text = QString::fromUtf8(content);
        }
    }
    return m;
}

}  // namespace jxc::test
