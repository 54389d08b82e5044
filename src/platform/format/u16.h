#pragma once

#include <QString>

namespace jxc {

// A text of a table of captions, written as a u"" literal.
inline QString s(const char16_t* t) { return QString::fromUtf16(t); }

}  // namespace jxc
