#pragma once
// The server engine: one PostgreSQL database per account set, for several workstations.

#include "platform/db/engine.h"

namespace jxc::db::detail {

std::unique_ptr<Engine> openPg(const ServerConfig& server, const QString& database);
std::unique_ptr<Engine> openPgUri(const QString& uri);
// "<host>:<port>/<database>", never the password.
QString pgDisplayName(const ServerConfig& server, const QString& database);
QString pgDisplayName(const QString& uri);

// Creates the database with what the schema needs (case-insensitive text, the numbering's
// isnumeric, round of a real); fails if it exists. A database whose set-up fails is dropped again.
void createPgDatabase(const ServerConfig& server, const QString& database);
void createPgDatabaseUri(const QString& uri);
bool pgDatabaseExists(const ServerConfig& server, const QString& database);
bool pgDatabaseExistsUri(const QString& uri);
void pingPg(const ServerConfig& server);
void dropPgDatabases(const ServerConfig& server);
// Drops one database; fails while another connection uses it.
void dropPgDatabase(const ServerConfig& server, const QString& database);
// The kind of a failed connection (kServerDatabaseMissing, kServerLoginRefused,
// kServerTooManyConnections or kServerUnreachable) from libpq's verbose message, by the server's SQLSTATE, whatever language
// the server speaks; `needsPassword` is libpq's own "a password was asked and none given".
int connectFailureCode(const QString& message, bool needsPassword);
void copyPgDatabase(const ServerConfig& server, const QString& source, const QString& target);
// A login refused with `refused` on the server that is set: the user and password its settings
// name now, when they were changed since (see setServerSettingsReader); nullopt otherwise.
std::optional<ServerConfig> credentialsReadAgain(const ServerConfig& refused);
// The user and password of `taken` kept for the server that is set: they were let in.
void keepCredentials(const ServerConfig& taken);

}  // namespace jxc::db::detail
