#include "platform/db/pgconnect.h"

#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/db/pgengine.h"

#include <QRegularExpression>
#include <QUrl>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace jxc::db::detail {

namespace {

// Keepalives find a peer that is gone without a word (power, cable) within about 30 s: after
// 10 s of silence, 4 probes 5 s apart; data left unacknowledged gives up after 30 s. The server
// end sets its own (see the engine's set-up).
constexpr const char* kClientKeepalives =
    " keepalives=1 keepalives_idle=10 keepalives_interval=5 keepalives_count=4 tcp_user_timeout=30000";

QByteArray quoteConnValue(const QString& v)
{
    QByteArray b = v.toUtf8();
    b.replace("\\", "\\\\").replace("'", "\\'");
    return "'" + b + "'";
}

QByteArray conninfo(const ServerConfig& s, const QString& database)
{
    QByteArray ci = "host=" + quoteConnValue(s.host) + " port=" + QByteArray::number(s.port) + " dbname=" +
                    quoteConnValue(database) + " connect_timeout=5 client_encoding=UTF8 application_name=jxc" +
                    kClientKeepalives;
    if (!s.user.isEmpty()) ci += " user=" + quoteConnValue(s.user);
    if (!s.password.isEmpty()) ci += " password=" + quoteConnValue(s.password);
    return ci;
}

// A connection is given up after 10 s at most (a name may give two addresses, IPv6 and IPv4, each
// tried in turn), or sooner when the wait for an answer is set shorter.
constexpr qint64 kConnectLimitMs = 10000;

// Connects as PQconnectdb does, but with the server's error codes written into the message: a
// refused start-up has no result to read its SQLSTATE from, and the text around the code is in
// the server's language. The wait shows itself as any wait on the server does.
PGconn* connectVerbose(const QByteArray& info, const QString& host)
{
    PGconn* conn = PQconnectStart(info.constData());
    if (!conn || PQstatus(conn) == CONNECTION_BAD) return conn;
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    ServerWait wait(ServerWait::Kind::Connect, host);
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    while (st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        const qint64 ms = std::min<qint64>(wait.slice(), kConnectLimitMs - wait.elapsed());
        if (ms <= 0) break;
        pollfd p{PQsocket(conn), static_cast<short>(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (p.fd < 0) break;
        const int ready = ::poll(&p, 1, static_cast<int>(ms));
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) st = PQconnectPoll(conn);
        wait.tick();
    }
    return conn;
}

// The message as a person reads it: without the codes and the server's source location.
QString readableConnectError(QString message)
{
    static const QRegularExpression code(QStringLiteral("(:\\s+)[0-9A-Z]{5}:\\s(?!\\s)"));
    static const QRegularExpression location(QStringLiteral("\\n?\\s*LOCATION:[^\\n]*"));
    message.replace(code, QStringLiteral("\\1"));
    message.remove(location);
    return message.trimmed();
}

// How long a wait goes on without a sign: most answers come within it, and a sign that came and
// went at every statement would flicker.
constexpr qint64 kSignAfterMs = 100;
// Under a step of its own (an import), the wait keeps that step's words for so long first.
constexpr qint64 kOwnWordsAfterMs = 1000;
// How often a wait looks at the clock and lets the program's events run.
constexpr qint64 kLookMs = 100;
// The server's own limit on the writer lock ends that wait; the program gives up a while later.
constexpr qint64 kWriterMarginMs = 5000;

}  // namespace

ServerWait::ServerWait(Kind kind, const QString& host)
    : kind_(kind), host_(host), limit_(serverWaits().answer.count()), signAfter_(kSignAfterMs)
{
    clock_.start();
    if (kind == Kind::Writer) {
        limit_ = std::max<qint64>(limit_, serverWaits().writer.count() + kWriterMarginMs);
        // Another workstation's command holds the set: that is known at once.
        signAfter_ = 0;
        tick();
    }
}

ServerWait::~ServerWait() = default;

int ServerWait::limitSeconds() const { return static_cast<int>((limit_ + 999) / 1000); }

int ServerWait::slice() const
{
    const qint64 now = clock_.elapsed();
    const qint64 left = limit_ - now;
    if (left <= 0) return 0;
    // Nothing to show or tick before the sign begins: the answer is simply awaited.
    qint64 next = !step_ && !progress::current() && now < signAfter_ ? signAfter_ - now : kLookMs;
    return static_cast<int>(std::max<qint64>(1, std::min(left, next)));
}

void ServerWait::tick()
{
    if (step_) {
        step_->countSeconds();
        return;
    }
    const qint64 now = clock_.elapsed();
    // The writer lock's wait says at once what it waits for.
    const qint64 ownWordsAfter = kind_ == Kind::Writer ? 0 : std::max(signAfter_, kOwnWordsAfterMs);
    if (progress::Step* outer = progress::current(); outer && now < ownWordsAfter) {
        outer->tick();
        return;
    }
    if (now < signAfter_) return;
    QString text;
    switch (kind_) {
    case Kind::Answer: text = serverAnswerWaitText(host_); break;
    case Kind::Connect: text = serverConnectWaitText(host_); break;
    case Kind::Writer: text = writerWaitText(); break;
    }
    step_.emplace(text, progress::kSecondsWaited, progress::Counts::Seconds);
}

bool awaitAnswer(PGconn* conn, ServerWait& wait)
{
    int pending = PQflush(conn);
    for (;;) {
        // A broken connection has its error ready for PQgetResult.
        if (pending < 0 || !PQisBusy(conn)) return true;
        const int ms = wait.slice();
        if (ms <= 0) return false;
        pollfd p{PQsocket(conn), static_cast<short>(POLLIN | (pending > 0 ? POLLOUT : 0)), 0};
        if (p.fd < 0) return true;
        const int ready = ::poll(&p, 1, ms);
        if (ready < 0 && errno != EINTR) return true;
        if (ready > 0) {
            if (!PQconsumeInput(conn)) return true;
            pending = PQflush(conn);
        }
        wait.tick();
    }
}

QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A URI as a server and a database: "postgresql://user@host:port/db".
std::pair<ServerConfig, QString> parseUri(const QString& uri)
{
    const QUrl u(uri);
    ServerConfig s;
    s.host = u.host().isEmpty() ? QStringLiteral("localhost") : u.host();
    s.port = u.port(5432);
    s.user = u.userName();
    s.password = u.password();
    QString db = u.path();
    if (db.startsWith(QLatin1Char('/'))) db.remove(0, 1);
    return {s, db};
}

QString hostOf(const ServerConfig& s) { return QStringLiteral("%1:%2").arg(s.host).arg(s.port); }

int connectFailureCode(const QString& message, bool needsPassword)
{
    // "<severity>:  <SQLSTATE>: <text>" as the verbose form writes a server's refusal; the last
    // one is the address tried last.
    // The severity may itself be five capitals ("FATAL"): the colon after a match stays unread.
    static const QRegularExpression code(QStringLiteral(":\\s+([0-9A-Z]{5})(?=:\\s)"));
    QString state;
    for (auto it = code.globalMatch(message); it.hasNext();) state = it.next().captured(1);
    if (state == QLatin1String("3D000")) return kServerDatabaseMissing;
    if (state == QLatin1String("53300")) return kServerTooManyConnections;
    // 28000 (no such role, no entry for this client), 28P01 (wrong password), 42501 (no right to
    // connect to this database).
    if (state.startsWith(QLatin1String("28")) || state == QLatin1String("42501") || needsPassword)
        return kServerLoginRefused;
    return kServerUnreachable;
}

PGconn* connectOrThrow(const ServerConfig& s, const QString& database)
{
    PGconn* conn = connectVerbose(conninfo(s, database), hostOf(s));
    if (conn && PQstatus(conn) == CONNECTION_OK) {
        PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
        return conn;
    }
    const QString raw = conn ? QString::fromUtf8(PQerrorMessage(conn)) : QStringLiteral("out of memory");
    const bool needsPassword = conn && PQconnectionNeedsPassword(conn);
    if (conn) PQfinish(conn);
    QString detail = readableConnectError(raw);
    if (detail.isEmpty()) detail = QStringLiteral("连接超时");
    const QString display = pgDisplayName(s, database);
    const int failure = connectFailureCode(raw, needsPassword);
    if (failure == kServerLoginRefused) {
        // The password changed on the server and then in the settings file while the program ran:
        // the settings are what the clerk fixes, and they count from now on, not from a restart.
        if (const std::optional<ServerConfig> fresh = credentialsReadAgain(s)) {
            PGconn* conn = connectOrThrow(*fresh, database);
            keepCredentials(*fresh);
            return conn;
        }
    }
    switch (failure) {
    case kServerDatabaseMissing:
        throw DbError(QStringLiteral("数据库服务器 %1 上没有数据库 %2").arg(hostOf(s), database), display,
                      kServerDatabaseMissing);
    case kServerLoginRefused:
        throw DbError(QStringLiteral("数据库服务器 %1 拒绝了用户 %2 的登录，请检查用户名和密码（%3）")
                          .arg(hostOf(s), s.user, detail),
                      display, kServerLoginRefused);
    case kServerTooManyConnections:
        throw DbError(serverFailureText("53300", detail, hostOf(s)), display, kServerTooManyConnections);
    default:
        throw DbError(QStringLiteral("无法连接数据库服务器 %1，请确认服务器已启动、网络畅通（%2）").arg(hostOf(s), detail), display,
                      kServerUnreachable);
    }
}

}  // namespace jxc::db::detail
