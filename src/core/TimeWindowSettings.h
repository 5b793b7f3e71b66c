#pragma once
// A plot view's time window: the limits as the user keeps them (values in a time unit, which
// follow the data when a new measurement arrives) and, derived from them, the sample indices the
// computations read. The sample indices are filled by TimeWindowLimits against the data in hand
// before each computation; the window type and the optional short high-frequency window with its
// texts travel beside them.
#include "platform/CString.h"

struct TimeWindowSettings {
    int windowLowerLimitSamples = 0;      // 0-based first sample, derived from lowerLimit
    int windowUpperLimitSamples = 1000;   // 0-based last sample, derived from upperLimit
    // "WindowType": 0 "Rectangular", 1 "Blackman-Harris (full)", 2 "Hann(ing)/Cosine (full)",
    // 3 "Hamming (full)", 4 "Kaiser-Bessel (full)", 5 to 8 the half windows of 1 to 4.
    int windowType = 0;
    bool adaptiveWin = false;             // "..._bAdaptiveWin": "Use short window, length [ms]:"
    CString adaptiveWinLen = "10";        // "..._strAdaptiveWinLen", milliseconds
    CString adaptiveFreqStart = "70";     // "..._strAdaptiveFreqStart", crossfade start in Hz
    CString adaptiveFreqEnd = "900";      // "..._strAdaptiveFreqEnd", crossfade stop in Hz

    // The stored limits, in valuesUnit (0 samples, 1 ms, 2 metres, 3 feet): after OK and after a
    // setup is read that is the time-data plot's horizontal unit.
    double lowerLimit = 0.0;              // "WindowLowerLimit"
    double upperLimit = 1000.0;           // "WindowUpperLimit"
    double fixedLength = 200.0;           // "Window..._FixedLimit"
    int valuesUnit = 1;
    int useFixedSize = 0;                 // 0 "Upper limit:", 1 "Fixed length:"
    int fixedLengthSamples = 0;           // derived from fixedLength
    bool setEndAsUpper = true;            // "UseWholeSizeOnNewMeas": "Se&t end as upper limit"
    bool detectStart = false;             // "Window_DetectAutoStart"
    int detectStartNotUsed = 1;           // "DisplayWindowInTimeDataPlot_NOTUSED", kept as read
    bool displayText = true;              // "Display text" beside the window lines
    int textInside = 0;                   // "WindowActive_nTextInside": 0 "Outside", 1 "Inside"
    bool earlyReflectionPicture = false;  // "WindowAddEarlyReflectionPicture"
    CString measurementName;              // the measurement the window was last set for

    // Window types beyond the table (an edited setup) read as rectangular, as a negative one does.
    int ValidType() const { return windowType < 0 || windowType > 8 ? 0 : windowType; }
    // The shape code 0 to 4 that the window functions know, and whether it is the falling half.
    int WindowShape() const { return ValidType() > 4 ? ValidType() - 4 : ValidType(); }
    bool IsHalfWindow() const { return ValidType() > 4; }
};
