// Precompiled for the test programs of the layers without Qt.
#pragma once
#include "Std.h"

#include <gtest/gtest.h>
