#pragma once

namespace jxc::ui {
// The property a window carries while its show handlers run (its depth of shows in progress).
inline constexpr char kInShowProperty[] = "jxcInShow";
}  // namespace jxc::ui
