#pragma once
// Finding and opening a server: connection strings, server URIs, and a connection refused as a
// clerk reads it. The engine (pgengine.cpp) opens its connections through here.

#include "platform/db/engine.h"

#include <libpq-fe.h>

#include <utility>

namespace jxc::db::detail {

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
