#pragma once
// The level search the room-acoustic kernels share with the speech and decay kernels.
#include "mlib/LevelBisection.h"

using mlib::lastReached;
