#include "core/pendingdeps.h"

namespace jxc {

QString fromMenuFlag, toThDjh, toBmlyDjh;

}  // namespace jxc
