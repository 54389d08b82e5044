#pragma once
// What must hold of an account set after every command, whatever failed, crashed or raced:
// the stock ledger, goods stock, partner balances, posted documents and FIFO layers agree with
// each other; and a checksum of the whole database, to assert "exactly as before".
//
// Everything here reads through quiet statements of the data layer, so that neither the statement
// hook of a fault-injection run nor the statement cache sees these reads.

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace jxc::test {

// One hash per table (its rows in id order, every value rendered by its column's type, as both
// engines give it alike) and one over the schema (tables, columns with their types, indexes), so a
// set and its copy on the other engine have the same checksum. On SQLite one more over the last id
// each table handed out ("(last ids)"), which a rollback restores there; the server's sequences
// keep what a rolled-back transaction drew. Columns named in `ignoredColumns` are left out
// everywhere (for example a schema key that a step writes on its own).
using Checksum = std::map<QString, QByteArray>;
Checksum databaseChecksum(db::Connection& c, const QStringList& ignoredColumns = {});
// The tables whose hashes differ (missing on either side counts), for a readable failure.
QStringList checksumDifferences(const Checksum& before, const Checksum& after);

// Every broken invariant, one readable line each; empty when all hold:
// - each goods item's running ledger columns equal a full recompute from its first row, its stock
//   equals the sum of its movements, and its stock and average equal its last ledger row;
// - each partner's running balances equal a full re-chain from 0 and its balance equals the last;
// - every ledger row of a goods document (stock or partner) belongs to an audited header under
//   its number, an audited document has its partner row exactly once and no more stock rows than
//   lines (nothing posted twice);
// - every FIFO layer keeps 0 <= remaining <= received, and received = remaining + what the
//   consumption rows hold of it.
// Amounts are compared at 8 decimals, as the engine does; the decimals are the settings cache's.
QStringList invariantFaults(db::Connection& c);

// The link between FIFO layers and their consumption: what the layers of one receipt line lack is
// what the consumption rows hold of them, and every consumption row names a layer that exists.
// Not part of invariantFaults: a receipt cancelled after a sale took from its layers breaks it
// today (see FifoLinks in the property test).
QStringList fifoLinkFaults(db::Connection& c);

// The engine's consistency check ("ok" for a sound database; on SQLite PRAGMA integrity_check).
QString integrityCheck(db::Connection& c);

}  // namespace jxc::test
