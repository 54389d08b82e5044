#pragma once
// Where the account sets live. Without data/server.ini they are SQLite files in data/, as always.
// With it, the start-up set, the account-set list and every account set are databases on a
// PostgreSQL server (<prefix>jxc, <prefix>codeinfo, <prefix>jxc_<code>), so several workstations
// on a network share them:
//
//   [server]
//   host=192.168.1.10
//   port=5432
//   user=jxc
//   prefix=shop_
//   password=...        (optional: else the user's libpq password file, ~/.pgpass)

#include "platform/db/connection.h"

#include <QString>

namespace jxc {

// Reads data/server.ini of the program folder and points the data layer at the server it names
// (or at the files when there is none), then makes sure the server answers. Returns false with a
// message for the user when the file is unusable or the server cannot be reached; the program
// then ends, and never falls back to local files. The file is read again when the server refuses
// a login later on: a user or password fixed there counts from then on (host, port and prefix
// only from the next start).
bool loadServerConfig(QString* error);

// Reads the server.ini at `path` (a missing or unusable file: false with a message for the user
// naming what is wrong: a section or key the program does not know, no host, a port that is no
// port number).
bool readServerConfig(const QString& path, db::ServerConfig* server, QString* error);

// Writes a server.ini readable by its owner only (it may hold a password).
bool writeServerConfig(const QString& path, const db::ServerConfig& server);

}  // namespace jxc
