// Precompiled for the test programs of the Qt layers that draw charts.
#pragma once
#include "QtChart.h"

#include <gtest/gtest.h>
