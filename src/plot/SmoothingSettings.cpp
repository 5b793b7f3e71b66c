/*
 * Checks the smoothing dialog's texts and turns them into the numbers freqsmooth takes. Problem
 * tests the values in a fixed order and returns the first failing message. Validate shows that
 * message and repairs only the bandwidth type, which it recognises by comparing the returned
 * pointer with kInvalidType. The numeric getters parse the texts again on every call, and Smooth
 * passes their values with the caller's option vector to freqsmooth, which writes the new axis
 * into f.
 */
#include "plot/SmoothingSettings.h"

#include "core/OctaveFraction.h"
#include "dsp/BandSmoothing.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"

namespace {
// Validate compares pointers against this constant, so Problem must return this very object and
// not an equal text.
const char* const kInvalidType = "The type of smoothing is not valid. It is now set to octave band smoothing.";
}

const char* SmoothingSettings::Problem() const
{
    // A fraction the parser cannot read (no number, a zero divisor) is as wrong as one out of
    // range.
    double value = 0;
    try {
        value = ParseOctaveFraction(fraction);
    } catch (int) {
        value = 0;
    }
    // The negated form also rejects NaN. For example, a fraction of 5 passes and 6 fails.
    if (!(value > 0 && value <= 5))
        return "Smoothing Error. The Octave Fraction Bandwidth does not have a correct value.";
    if (bandwidthType < 0 || bandwidthType > 2)
        return kInvalidType;
    const double points = AfxAtof(pointsPerBandwidth);
    if (!(points > 0 && points <= 1000))
        return "Smoothing Error. The number of points per bandwidth is not correct.";
    const double start = AfxAtof(startOctaveHz);
    if (!(start >= 0 && start <= 100000))
        return "Smoothing Error. The start octave division value is invalid.";
    const double constant = AfxAtof(constantHz);
    if (!(constant >= 0.1 && constant <= 10000))
        return "Smoothing Error. The constant bandwidth value is invalid.";
    return nullptr;
}

bool SmoothingSettings::Validate()
{
    const char* problem = Problem();
    if (!problem)
        return true;
    AfxMessageBox(problem);
    // Only the type is repaired; any other bad value stays as entered, so Validate keeps failing
    // until the user changes it.
    if (problem == kInvalidType)
        bandwidthType = OCTAVE;
    return false;
}

mlib::M<double> SmoothingSettings::GetParamVector() const
{
    return mlib::M<double>::fromRow({static_cast<double>(GetBandwidthType()), static_cast<double>(stopAtLowFreq),
                                     static_cast<double>(interpolate), static_cast<double>(powerSmoothing), 0.0, 0.0});
}

double SmoothingSettings::OctaveFraction() const
{
    // Unlike Problem, an unreadable fraction falls back to a whole octave (1.0) here instead of
    // failing.
    try {
        return ParseOctaveFraction(fraction);
    } catch (int) {
        return 1.0;
    }
}

double SmoothingSettings::ConstantBandwidth() const { return AfxAtof(constantHz); }
double SmoothingSettings::PointsPerBandwidth() const { return AfxAtof(pointsPerBandwidth); }
double SmoothingSettings::StartOctaveFrequency() const { return AfxAtof(startOctaveHz); }

mlib::M<double> SmoothingSettings::Smooth(const mlib::M<double>& H, mlib::M<double>& f, double fs,
                                          const mlib::M<double>& options) const
{
    // f is the axis in and out: interpolated back, it stays as it is (no copy of a long axis).
    return freqsmooth(H, f, mlib::M<double>(fs), options, mlib::M<double>(OctaveFraction()),
                      mlib::M<double>(ConstantBandwidth()), mlib::M<double>(PointsPerBandwidth()),
                      mlib::M<double>(StartOctaveFrequency()), integration != 0, f);
}
