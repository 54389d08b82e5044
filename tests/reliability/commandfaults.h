#pragma once
// The whole-command fault run the goods, partner and import tests share: every statement of a
// command fails once in turn; each time the error reaches the caller, no transaction is left open
// and the database equals its checksum from before; then the command runs once cleanly and the
// books hold.

#include "platform/db/connection.h"

#include <functional>
#include <string>

namespace jxc::test {

// `runIt` runs the command and asserts it was done. `afterCount` puts back what the counting run
// left outside the database (files); `checkEach` adds the caller's checks after each failure,
// given the failing statement's description.
void everyStatementLeavesNothing(db::Connection& c, const std::function<void()>& runIt,
                                 const std::function<void()>& afterCount = {},
                                 const std::function<void(const std::string& where)>& checkEach = {});

}  // namespace jxc::test
