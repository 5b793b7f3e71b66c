#pragma once
#include "mlib/M.h"

namespace mlib {
}  // namespace mlib
