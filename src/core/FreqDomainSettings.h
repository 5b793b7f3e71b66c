#pragma once
// A plot view's general frequency-domain settings as the computations read them: the FFT size,
// the reference measurement's operation, inversion, the scope-mode choices and the two time
// windows (the general one and the reference's own).
#include "core/ScopeSettings.h"
#include "core/TimeWindowSettings.h"
#include "platform/CString.h"

struct FreqDomainSettings {
    // "DivideUsingRefMeasAsDivisor": 0 "No operation", 1 "Divide (complex)", 2 "Multiply (conjugate)".
    int divideUsingRefMeasAsDivisor = 0;
    bool invertFrequencyResponse = false;      // "InvertFrequencyResponse"
    CString fftSizeFixed = "16384";            // "FFTSizeFixed", the size of FFT mode 2
    // "FFTSize": 0 zero-pad to the lowest power of two, 1 exactly the window, 2 the fixed size.
    int fftSizeMode = 0;
    CString referenceMeasFilename;             // "ReferenceMeasFilename"
    bool useTimeDataProcessing = false;        // "UseTimeDataProcessing"
    bool addLineIndicatingFreqResolution = false;   // "AddLineIndicatingFreqResolution"
    bool updateRefMeasInMemoryOnMeas = false;  // "UpdateRefMeasInMemoryOnMeas"
    int divisionMeasurementFromFile = 0;       // "DivisionMeasurementFromFile": 0 memory, 1 file
    bool divideUsingSpecialRefMeasTimeWindow = false;   // "FFTsettings_DivideUsingSpecialRefMeasTimeWindow"
    bool useTimeConstant = false;              // "FrequencyDomain_UseTimeConstant"
    CString timeConstantSeconds = "1.0 (Slow)";   // "FrequencyDomain_TimeConstantSeconds"
    bool divideFreqRefMeas = false;            // "DivideFreqRefMeas"
    // "FrequencyResponseMode" and the "Plot transfer function in Scope mode" check box.
    CScopeSettings scope;

    // The FFT size in force (computed from the mode and the windows; raised by a computation
    // that finds it smaller than its window, and then kept).
    int fftSize = 16384;

    TimeWindowSettings timeWindow;             // the general window ("Window..." keys)
    TimeWindowSettings refTimeWindow;          // the reference's unique window

    // The window the reference measurement is cut with.
    const TimeWindowSettings& RefTimeWindow() const
    {
        return divideUsingSpecialRefMeasTimeWindow ? refTimeWindow : timeWindow;
    }
};
