#pragma once
// The horizontal guidelines of a frequency-response curve over the guideline band: maximum,
// minimum and mean of the curve there, and the mean plus four user offsets.
#include "mlib/M.h"

class PlotTarget;
class PlotViewServices;

// Draws the enabled lines of the guideline settings on the plot and removes the others (all of
// them when guidelines are off). H: the curve just plotted over f; fs: its sampling frequency.
void AddFrequencyGuidelines(PlotViewServices& view, PlotTarget& plot, const mlib::M<double>& H,
                            const mlib::M<double>& f, double fs);
