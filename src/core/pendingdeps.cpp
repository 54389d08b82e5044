#include "core/pendingdeps.h"
