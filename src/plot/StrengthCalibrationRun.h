#pragma once
// The octave-band corrections of the calibrated strength G from reference measurements of the
// loudspeaker: each file's response is scaled to pressure, its reference energy per octave band
// at 10 m computed, the energies averaged over the files read, and the user asked before the
// corrections change. ISO 3382 asks for 29 reference measurements; fewer or more are allowed
// after a question.
#include <functional>
#include <vector>

#include "platform/CString.h"
#include "plot/PlotSettings.h"

class StrengthCalibrationRun {
public:
    // One reference measurement as read: its first channel's samples, sampling frequency, the
    // calibration factor that makes them calibrated (taken with level calibration applied) and
    // the channel's unit text.
    struct Reference {
        std::vector<double> samples;
        double fs = 0;
        double factor = 1;
        CString unit;
    };
    // Reads a file; false when it cannot be read.
    using Reader = std::function<bool(const CString& path, Reference& reference)>;

    // The standard's number of reference measurements.
    static constexpr int kStandardCount = 29;

    // The reader of measurement files: the first channel, its calibration factor asked with the
    // transfer function held in scope mode so that level calibration applies.
    static Reader FileReader(const CScopeSettings& scope);

    // Runs the computation over the files in order with the calibration's window, temperature and
    // distance (mode 0 sets the distance to 0 first: taken from the delay) and the start
    // detection of `start`. Every stop reports its message and leaves the corrections as they
    // were; true when the user accepted new corrections, which are then in `calibration`.
    // `finished` tells whether the run went through every file (a failed start detection
    // included) rather than stopping early: only then is the run reported as finished.
    static bool Run(const std::vector<CString>& paths, StrengthCalibration& calibration,
                    const CalculationOptions& start, const Reader& read, bool* finished = nullptr);

    // The correction of a mean band energy: 10 log10 of it, truncated toward zero to 0.1 dB.
    static double Correction(double meanEnergy);
};
