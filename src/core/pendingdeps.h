#pragma once
// TEMPORARY: a stand-in for the login's password check; removed as soon as it lands on main.

#include <QString>

namespace jxc {

bool operatorPasswordMatches(const QString& operatorName, const QString& typed);

}  // namespace jxc
