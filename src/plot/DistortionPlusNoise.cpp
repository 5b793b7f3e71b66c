/*
 * Computes THD+N from two BandRmsLevel calls on the same processed samples: one for the band
 * around f0 and one for the total.
 */
#include "plot/DistortionPlusNoise.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CMeasurement.h"
#include "dsp/FilterBank.h"
#include "engine/Emphasis.h"
#include "mlib/mlib.h"
#include "plot/PlotViewServices.h"

using namespace mlib;

double DistortionPlusNoise(int channel, CMeasurement* measurement, PlotViewServices* view, float f0)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    M<double> x;
    if (!measurement || !view || !view->GetProcessedTimeData(measurement, channel, x) || x.isempty())
        return nan;
    const double fs = measurement->GetChannelInfo(channel).samplingFrequency;
    const int order = f0 < 63 ? 4 : 6;
    const int n = x.numel();
    // The skip is 20 % of the samples, capped at 5000: 10000 samples skip 2000, and 100000 skip
    // 5000.
    const int skip = static_cast<int>(0.2 * n) < 5000 ? static_cast<int>(0.2 * n) : 5000;
    const double band = BandRmsLevel(x, fs, f0, 0.33, order, skip);
    const double total = BandRmsLevel(std::move(x), fs, f0, 0, order, skip);
    if (!(total > 0))
        return nan;   // silence has no distortion ratio
    // A filter that overshoots can leave more in the band than in total.
    return 100.0 * std::sqrt(std::max(total * total - band * band, 0.0)) / total;
}
