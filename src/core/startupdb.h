#pragma once
// A new install has no databases yet: the start-up account set data/jxc.mdb and the account-set
// list data/codeinfo.dll are created when missing, so the program starts instead of failing.

namespace jxc {

// Creates data/ and each missing file. Returns false when a file could not be created (the
// connect that follows then reports it).
bool ensureStartupDatabases();

}  // namespace jxc
