/*
 * Computes the maximum, minimum and mean of a plotted curve over the guideline band, clipped to
 * half the sampling frequency, adds four user offsets to the mean, and always adds seven named
 * series, hiding those that are off.
 */
#include "plot/FrequencyGuidelines.h"

#include <algorithm>

#include "mlib/mlib.h"
#include "platform/PromptService.h"
#include "plot/FrequencyAxis.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"

using namespace mlib;

void AddFrequencyGuidelines(PlotViewServices& view, PlotTarget& plot, const M<double>& H, const M<double>& f, double fs)
{
    static const char* const kNames[7] = {"GuidelineMaxGain",        "GuidelineMinGain",        "GuidelineAvgGain",
                                          "GuidelineAvgGainOffset1", "GuidelineAvgGainOffset2", "GuidelineAvgGainOffset3",
                                          "GuidelineAvgGainOffset4"};
    const PlotViewSettings& settings = view.Settings();
    const GuidelinesSettings& g = settings.guidelines;
    const bool on = settings.freqResponse.guidelines;
    // With guidelines on but no curve plotted, the function returns before adding any series.
    if (plot.GetLastCurveIndex() == -1 && on) {
        AfxMessageBox("Could not plot guidelines.");
        return;
    }
    const float fmin = static_cast<float>(g.freqMin);
    float fmax = static_cast<float>(g.freqMax);
    // For example, freqMax 30000 with fs = 44100 becomes 22050.
    if (fmax > fs * 0.5)
        fmax = static_cast<float>(fs / 2.0);

    // The levels stay 0 when guidelines are off or H and f differ in length; the series are still
    // added.
    double levels[7] = {};
    if (on && !H.isempty() && H.numel() == f.numel()) {
        int i1 = 1, i2 = 1;
        FreqIndexRange(i1, i2, f, fmin, fmax);
        double mx = H(i1), mn = H(i1), sum = 0.0;
        for (int i = i1; i <= i2; ++i) {
            mx = std::max(mx, H(i));
            mn = std::min(mn, H(i));
            sum += H(i);
        }
        const double avg = sum / (i2 - i1 + 1);
        levels[0] = mx;
        levels[1] = mn;
        levels[2] = avg;
        for (int k = 0; k < 4; ++k)
            levels[3 + k] = avg + g.userVal[k];
    }
    // A line is hidden when guidelines are off or that line is disabled.
    for (int k = 0; k < 7; ++k)
        plot.AddGuidelineSeries(kNames[k], fmin, fmax, levels[k], g.color[k], g.lineWidth[k], g.lineStyle[k],
                                !on || !g.enabled[k]);
}
