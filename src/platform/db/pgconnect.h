#pragma once
// Finding and opening a server: connection strings, server URIs, and a connection refused as a
// clerk reads it. The engine (pgengine.cpp) opens its connections through here.

#include "platform/app/progress.h"
#include "platform/db/engine.h"

#include <libpq-fe.h>

#include <QElapsedTimer>

#include <optional>
#include <utility>

namespace jxc::db::detail {

// One wait for the server (its answer, a connection, the set's writer lock), bounded by
// serverWaits().answer. The program's events go on meanwhile: from `signAfter` a long step shows
// the busy cursor and, after its first seconds, a window with `text` and the seconds waited. Under
// a step already running (an import) that step is kept ticking, and the wait's own words take its
// place after a second.
class ServerWait {
public:
    enum class Kind { Answer, Connect, Writer };
    ServerWait(Kind kind, const QString& host);
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;
    // How long to wait at most before looking again, in ms; 0 once the limit is reached.
    int slice() const;
    // Called as each slice ends: the sign of work begins, counts or ticks.
    void tick();
    qint64 elapsed() const { return clock_.elapsed(); }
    // The limit in whole seconds, as the clerk is told it.
    int limitSeconds() const;

private:
    Kind kind_;
    const QString& host_;
    QElapsedTimer clock_;
    qint64 limit_;
    qint64 signAfter_;
    std::optional<progress::Step> step_;
};

// Waits until `conn` has sent what it holds and has an answer that PQgetResult returns without
// blocking; false when the wait's limit passed first. A connection that broke returns true: the
// result says why.
bool awaitAnswer(PGconn* conn, ServerWait& wait);

// A name as the server quotes it.
QString quoteIdent(const QString& name);
// A URI as a server and a database: "postgresql://user@host:port/db".
std::pair<ServerConfig, QString> parseUri(const QString& uri);
// "<host>:<port>".
QString hostOf(const ServerConfig& s);
// An open connection to `database`, or a DbError whose code tells a missing database, a refused
// login and an unreachable server apart.
PGconn* connectOrThrow(const ServerConfig& s, const QString& database);

}  // namespace jxc::db::detail
