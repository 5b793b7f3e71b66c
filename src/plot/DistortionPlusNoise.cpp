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

double BandRmsLevel(M<double> x, double fs, double fc, double frac, int order, int skip)
{
    MLIB_FUNCTION("BandRmsLevel");
    if (frac > 0) {
        M<double> a;
        const M<double> b = desoctfb(M<double>(fs), M<double>(fc), M<double>(frac), M<double>(order), a);
        x = FilterPrePostPad(b, a, transpose(x), 1000);
    }
    skip = std::max(skip, 1);
    const int n = x.numel();
    const int first = skip, last = n - skip;   // 1-based, inclusive
    if (last < first)
        return std::numeric_limits<double>::quiet_NaN();
    const double* p = x.re();
    double sum = 0.0;
    for (int k = first; k <= last; ++k)
        sum += p[k - 1] * p[k - 1];
    return std::sqrt(sum / (last - first + 1));
}

double DistortionPlusNoise(int channel, CMeasurement* measurement, PlotViewServices* view, float f0)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    M<double> x;
    if (!measurement || !view || !view->GetProcessedTimeData(measurement, channel, x) || x.isempty())
        return nan;
    const double fs = measurement->GetChannelInfo(channel).samplingFrequency;
    const int order = f0 < 63 ? 4 : 6;
    const int n = x.numel();
    const int skip = static_cast<int>(0.2 * n) < 5000 ? static_cast<int>(0.2 * n) : 5000;
    const double band = BandRmsLevel(x, fs, f0, 0.33, order, skip);
    const double total = BandRmsLevel(std::move(x), fs, f0, 0, order, skip);
    if (!(total > 0))
        return nan;   // silence has no distortion ratio
    // A filter that overshoots can leave more in the band than in total.
    return 100.0 * std::sqrt(std::max(total * total - band * band, 0.0)) / total;
}
