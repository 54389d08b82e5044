#pragma once
// TEMPORARY: what used to stand in for other issues' work; everything has landed, so this only
// passes on the hand-over values until the includes are changed.

#include "core/handover.h"
