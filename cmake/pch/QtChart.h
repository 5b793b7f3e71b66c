// Precompiled for the Qt layers that draw charts: QCustomPlot's header includes every Qt module it
// uses (Core, Gui, Widgets, PrintSupport), more headers than all of our own that a file reaches.
#pragma once
#include "Qt.h"

#include <qcustomplot.h>
