#pragma once
// How a frequency curve is smoothed: the values of one smoothing dialog ("Smoothing_..." keys),
// with its check, so that a computation can refuse bad settings without the dialog.
#include "mlib/M.h"
#include "platform/CString.h"

class SmoothingSettings {
public:
    enum : int { OCTAVE = 0, CONSTANT = 1, CONSTANT_THEN_OCTAVE = 2 };

    CString fraction = "1";              // "Smoothing_FractionBandwidth", an octave fraction
    CString pointsPerBandwidth = "4";    // "Smoothing_PointsPerBandwidth"
    CString startOctaveHz = "0";         // "Smoothing_StartWithOctave"
    CString constantHz = "100";          // "Smoothing_ConstantBandwidth"
    int interpolate = 1;                 // "Interpolate back to original data points"
    int powerSmoothing = 0;              // "Power Smoothing"
    int stopAtLowFreq = 0;               // "Don't smooth at low freq. if too few points"
    int integration = 0;                 // "Integration"
    int bandwidthType = OCTAVE;          // "Smoothing_BandwidthType"

    bool operator==(const SmoothingSettings&) const = default;

    // The values in order; the first bad one is reported and false returned. A bandwidth type
    // outside 0..2 is set to octave smoothing.
    bool Validate();
    // The message Validate shows for these values, or null when they are valid.
    const char* Problem() const;
    int GetBandwidthType() const { return bandwidthType >= 0 && bandwidthType < 3 ? bandwidthType : OCTAVE; }
    // [bandwidth type, stop at low frequencies, interpolate, power smoothing, 0, 0].
    mlib::M<double> GetParamVector() const;
    // The numbers of the texts, valid after Validate passed.
    double OctaveFraction() const;
    double ConstantBandwidth() const;
    double PointsPerBandwidth() const;
    double StartOctaveFrequency() const;

    // freqsmooth of H over f at fs with these settings and the option vector `options`
    // (GetParamVector, possibly with a band code and level flag); f receives the new axis.
    mlib::M<double> Smooth(const mlib::M<double>& H, mlib::M<double>& f, double fs, const mlib::M<double>& options) const;
};
