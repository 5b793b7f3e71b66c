#pragma once
// The values of a plot view's time window that the computations read: the limits as sample
// indices (the window's own dialog converts them from its time unit and clamps them to the
// data), the window type and the optional short high-frequency window with its texts.
#include "platform/CString.h"

struct TimeWindowSettings {
    int windowLowerLimitSamples = 0;      // "WindowLowerLimit", 0-based first sample
    int windowUpperLimitSamples = 1000;   // "WindowUpperLimit", 0-based last sample
    // "WindowType": 0 "Rectangular", 1 "Blackman-Harris (full)", 2 "Hann(ing)/Cosine (full)",
    // 3 "Hamming (full)", 4 "Kaiser-Bessel (full)", 5 to 8 the half windows of 1 to 4.
    int windowType = 0;
    bool adaptiveWin = false;             // "..._bAdaptiveWin": "Use short window, length [ms]:"
    CString adaptiveWinLen = "10";        // "..._strAdaptiveWinLen", milliseconds
    CString adaptiveFreqStart = "70";     // "..._strAdaptiveFreqStart", crossfade start in Hz
    CString adaptiveFreqEnd = "900";      // "..._strAdaptiveFreqEnd", crossfade stop in Hz

    // The shape code 0 to 4 that the window functions know, and whether it is the falling half.
    int WindowShape() const { return windowType > 4 ? windowType - 4 : (windowType < 0 ? 0 : windowType); }
    bool IsHalfWindow() const { return windowType > 4; }
};
