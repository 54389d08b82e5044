#pragma once
// The goods and partner windows, reachable by other modules only through the window registry:
// registerMasterdataWindows() enters every window of this module once, at start-up.

namespace jxc {

void registerMasterdataWindows();

}  // namespace jxc
