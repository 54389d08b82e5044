#pragma once
// The versioned schema upgrade, run after every successful login: brings an account set made by an
// earlier release to the current layout, step by step in a fixed order, keyed on the settings
// row's cs_employdate.
//
// Guarantees: each step first records its key, then does its changes in one transaction, so a
// step either happens whole or not at all; a step that failed is not tried again (its key stays),
// and the error reaches the caller. A database that already has the whole current layout is never
// altered by the steps that rewrite old-form data (a lowered key re-runs the steps harmlessly).

#include "platform/db/connection.h"

#include <QString>

#include <vector>

namespace jxc {

// The upgrade of the current account set: the steps, then the missing indexes.
void upgradeDatabase();

// Whether the set on `c` was made by an earlier release, so that the upgrade's steps will rewrite it.
bool upgradeDue(db::Connection& c);

// The same on a given connection; returns the numbers of the steps that ran, in order.
std::vector<int> runUpgradeSteps(db::Connection& c);

// The key a complete run leaves.
inline const QString kSchemaKey = QStringLiteral("2026-12-15");

// Creates the catalogue's indexes that an account set made by an earlier release lacks and drops
// the ones a wider index replaced; run with the upgrade at every login. Tables the set does not
// have are left out. One transaction.
void createMissingIndexes(db::Connection& c);

// Every line of a line table takes its goods item's current unit name and barcode.
void copyGoodsUnitToLines(db::Connection& c, const QString& table);

}  // namespace jxc
