#pragma once
// TEMPORARY: stand-ins for the window hand-over values that other issues bring; removed as soon
// as those land on main.

#include <QString>

namespace jxc {

extern QString fromMenuFlag, toThDjh, toBmlyDjh;

}  // namespace jxc
