#pragma once
// Registers the windows of roles, operators, password change, the log viewer and the notepad.

namespace jxc {

void registerAccessWindows();

}  // namespace jxc
