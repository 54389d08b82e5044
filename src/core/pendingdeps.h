#pragma once
// TEMPORARY: stand-ins for the password check and the window hand-over values that other issues
// bring; removed as soon as those land on main.

#include "core/handover.h"

#include <QString>

namespace jxc {

bool verifyPassword(const QString& adminName, const QString& typed);

}  // namespace jxc
