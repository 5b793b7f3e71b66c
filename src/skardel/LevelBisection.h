#pragma once
// The level search the decay and speech kernels share with the room-acoustic kernels.
#include "mlib/LevelBisection.h"

namespace skardel {
using mlib::lastReached;
}  // namespace skardel
