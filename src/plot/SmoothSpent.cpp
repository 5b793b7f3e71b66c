/*
 * Moves the given-up spectrum H into freqsmooth, with the numbers read from the settings' texts on
 * each call. f serves as both the input axis and the output axis, as in SmoothingSettings::Smooth.
 */
#include "plot/SmoothSpent.h"

#include <utility>

#include "dsp/BandSmoothing.h"
#include "plot/SmoothingSettings.h"

mlib::M<double> SmoothSpent(const SmoothingSettings& settings, mlib::M<double>&& H, mlib::M<double>& f, double fs,
                            const mlib::M<double>& options)
{
    return freqsmooth(std::move(H), f, mlib::M<double>(fs), options, mlib::M<double>(settings.OctaveFraction()),
                      mlib::M<double>(settings.ConstantBandwidth()), mlib::M<double>(settings.PointsPerBandwidth()),
                      mlib::M<double>(settings.StartOctaveFrequency()), settings.integration != 0, f);
}
