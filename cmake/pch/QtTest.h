// Precompiled for the test programs of the Qt layers.
#pragma once
#include "Qt.h"

#include <gtest/gtest.h>
