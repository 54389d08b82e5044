#pragma once
// The versioned upgrade of an account set's schema, run after each login.

namespace jxc {

// Brings the connected account set's tables up to the current layout.
void upgradeDatabase();

}  // namespace jxc
