#pragma once
// Sending one mail over SMTP, synchronously, through libcurl. The message is standard MIME: a
// multipart/mixed body with the text as UTF-8 and each attachment as a base64 part, the subject
// and the file names encoded for non-ASCII text (RFC 2047 and RFC 2231), marked high priority.
// A server on port 465 is spoken to in TLS from the first byte; elsewhere the connection turns to
// TLS whenever the server offers STARTTLS, and a login (which sends the password) is made only
// inside TLS: a server without STARTTLS gets no login and no mail. The server's certificate and
// host name are always checked (a server that offers STARTTLS and then refuses it gets neither
// the login nor the mail); the login uses the method the server offers (LOGIN or PLAIN). Time-outs are bounded. A network failure is a result, never an exception, and
// no password or mail text is logged.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace jxc::net {

// Where the clerk finds each value of an account, as a failure's advice names it: the fields of
// the settings window, or the installation's file for a mailbox the window does not show.
struct SmtpSettingNames {
    QString host = QStringLiteral("SMTP邮件服务器");                // "请把<host>写成 smtp.x.com:465"
    QString hostAddress = QStringLiteral("SMTP邮件服务器");         // "请检查<hostAddress>的地址、端口…"
    QString login = QStringLiteral("邮箱完整地址和邮箱授权密码");     // checked when the login is refused
    QString sender = QStringLiteral("邮箱完整地址");                 // checked when the sender is refused
};

struct SmtpAccount {
    QString host;      // "host", or "host:port" (the port then wins over `port`)
    int port = 25;
    QString user;      // empty: no login
    QString password;
    QString sender;    // the From address
    SmtpSettingNames names;
};

struct MailAttachment {
    QString path;  // the file sent
    QString name;  // the name the receiver sees; empty: the file's own name
};

struct MailMessage {
    QString to;
    QString subject;
    QString text;
    QList<MailAttachment> attachments;
};

struct SmtpOptions {
    int connectTimeoutMs = 15000;  // to reach the server
    int totalTimeoutMs = 60000;    // for the whole exchange
    QString extraCaFile;           // a PEM file trusted besides the system's store (tests' own server)
    int implicitTlsPort = 465;     // the port spoken to in TLS from the first byte
};

struct SmtpResult {
    bool ok = false;
    QString error;  // why not, when not ok
};

SmtpResult sendMail(const SmtpAccount& account, const MailMessage& message, const SmtpOptions& options = {});

// The message as it goes over the wire (CRLF line ends), dated `date`. Fails (empty, with
// `error`) when an attachment cannot be read.
QByteArray composeMail(const SmtpAccount& account, const MailMessage& message, const QDateTime& date,
                       QString* error = nullptr);

// "host:port" split; a text without a port (or with one that is not a number from 1 to 65535)
// gives `defaultPort`.
void splitHostPort(const QString& text, int defaultPort, QString* host, int* port);

// An RFC 2047 header value: ASCII stays as it is, anything else becomes UTF-8 base64 encoded
// words of at most 75 characters, folded onto continuation lines.
QByteArray encodeHeaderText(const QString& text);

}  // namespace jxc::net
