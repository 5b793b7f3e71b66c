#pragma once
// The smoothing section of a post-processing setup (frequency response, phase, group delay,
// waterfall): its five lines bound to one smoothing record of the plot settings. The three
// options live on the window's own lines.
#include "plot/SmoothingSettings.h"
#include "view/PostProcTable.h"

PostProcTable SmoothingSectionTable(SmoothingSettings& s);
