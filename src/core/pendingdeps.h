#pragma once
// TEMPORARY: stand-ins for the password check and the window hand-over values that the login and
// shared-helper work bring; removed as soon as those land on main.

#include <QString>

namespace jxc {

extern QString fromMenuFlag, toThDjh, toBmlyDjh;

bool operatorPasswordMatches(const QString& operatorName, const QString& typed);

}  // namespace jxc
