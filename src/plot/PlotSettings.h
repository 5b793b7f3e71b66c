#pragma once
// The plot view's settings that the plot computations read, one plain record per settings
// dialog, with the dialogs' defaults. The dialogs fill them; the computations only read them,
// except for the FFT size that a too-short size raises.
#include <cmath>

#include "core/FilterSettings.h"
#include "core/FreqDomainSettings.h"
#include "core/TimeWindowSettings.h"
#include "platform/CString.h"
#include "plot/InsulationSettings.h"
#include "plot/SmoothingSettings.h"

// The settings of one time plot type ("Time_..." keys); kind 0 time data, 1 step response,
// 2 energy-time curve, 3 Schroeder curve.
struct TimeDataSettings {
    int kind = 0;
    int xAxis = 1;                           // "Time_XAxis": 0 samples, 1 ms, 2 meters, 3 feet
    int yAxis = 0;                           // "Time_YAxis": 0 dB, 1 linear, 2 squared
    double speedOfSoundInMeterPerSec = 344.0;   // "Time_SpeedOfSoundInMeterPerSec"
    bool removeDC = false;                   // "Time_RemoveDC"
    // "Time_ProcessType": 0 none, 1 integral (step response), 2 double integral, 3 derivative,
    // 4 double derivative, 5 cumulative energy, 6 energy in bins.
    int processType = 0;
    bool filtering = false;                  // "Time_Filtering"
    int schEtcSpecial = 0;                   // "Time_SchEtcSpecial"
    bool etcZeropadding = true;              // "Time_ETCZeropadding" ("Fast")
    int yAxisShiftType = 0;                  // "Time_YAxisShiftType": 0 none, 1 normalise, 2 scale by
    double yAxisShiftFactor = 0.0;           // "Time_YAxisShiftFactor"
    bool displayFFTWin = true;               // "Time_DisplayFFTWin" (time data only)
    bool subtractReference = false;          // "Subtract with ref."
    int speedUnit = 0;                       // the unit the speed is shown in: 0 m/s, 1 ft/s (not stored)
    FilterSettings filter;                   // the embedded filter; time plots use kind 0's

    // The defaults of a kind, with what the view and the dialog force for it.
    static TimeDataSettings ForKind(int kind)
    {
        TimeDataSettings s;
        s.kind = kind;
        if (kind == 1) {
            s.processType = 1;
            s.removeDC = true;
        }
        if (kind == 2 || kind == 3)
            s.yAxis = 0;
        if (kind == 3)
            s.removeDC = true;
        return s;
    }
    bool operator==(const TimeDataSettings&) const = default;
};

// The calculation options and the advanced calculation options of a view.
struct CalculationOptions {
    // Bandwidth: 0 "Octave", 1 "Low-Mid-High", 2 "Broadband", 3 "1/3 Octave (only reverb & strength)".
    int bandwidth = 0;
    // Parameter set, the "last choice" that the calculation repeats: 0 "User defined", 1 "Speech",
    // 2 "Reverb times", 3 "ISO 3382", 4 "Stage", 5 "Strength (level)", 6 "Spaciousness".
    int parameterSet = 0;
    // Microphone type: 0 "Single omni-directional", 1 "Dual omni-directional", 2 "Omni-directional
    // and fig-8", 3 "Closely spaced omni pair", 4 "Binaural pair".
    int microphoneType = 0;
    // "Send result to".
    bool toPopup = false;                    // "&Pop-up window"
    bool toClipboard = false;                // "&Clipboard"
    bool toPrinter = false;                  // "&Printer"
    bool toTextFile = false;                 // "&Text-file"
    bool displayBeforeCalculating = true;    // "Display this before calculating parameters"
    CString noiseFloorMargin;                // "Noise floor margin [dB]:"
    bool autoTruncation = true;              // "RoomAcAdvSettings_bAutoTruncation"
    bool limitUsingUpperTimeWinLimit = false;   // "RoomAcAdvSettings_bLimitUsingUpperTimeWinLimit"
    bool truncationCompensation = true;      // "RoomAcAdvSettings_bTruncationCompensation"
    // "RoomAcAdvSettings_nManualDetectionImpResStart": 0 automatic, 1 the time window's lower limit.
    int manualDetectionImpResStart = 0;
    bool ignoreFirstPart = false;            // "Ignore first part [samples]:"
    CString ignoreFirstPartSamples = "0";
    bool searchAboveLevel = false;           // "Search only above level [dB]:"
    CString searchAboveLevelDB = "30";
    bool operator==(const CalculationOptions&) const = default;
};

// The frequency-response plot type ("FreqResponse_..." keys and the post-processing keys).
struct FreqResponseSettings {
    int xAxis = 0;                           // "FreqResponse_XAxisScaling": 0 linear, 1 logarithmic
    int yAxis = 0;                           // "FreqResponse_YAxisScaling": 0 dB, 1 linear, 2 squared
    // "FreqResponse_Type": 0 magnitude, 1 real, 2 imaginary, 3 octaves, 4 third octaves,
    // 5/6 specific loudness (diffuse/free), 7 airborne, 8 reflection, 9 absorption, 10 impact.
    int type = 0;
    bool useSmoothing = false;               // "FreqResponse_UseSmoothing"
    SmoothingSettings smoothing;
    bool micCompensation = false;            // "FreqResponse_MicrophoneCompensation"
    CString micFile = "test";                // "FreqResponse_MicrophoneCompensationFile"
    bool tuneEQ = false;                     // "TuneEQ_Compensation"
    CString tuneEQFile;                      // "TuneEQ_CompensationFile"
    // "FreqResponse_MagnitudeCorrection": 0 none, 1 maximum to 0 dB, 2 fix frequency to level,
    // 3 shift, 4 average to 0 dB.
    int shiftType = 0;
    float fixAtFrequency = 0;                // "FreqResponse_MagCorrect_FixAtFrequency"
    float fixMagnitude = 0;                  // "FreqResponse_MagCorrect_FixMagnitude"
    float shiftMagnitude = 0;                // "FreqResponse_MagCorrect_ShiftMagnitude"
    float shiftMagnLin = 8.0f;               // "FreqResponse_ShiftMagnLin"
    bool guidelines = false;                 // "FreqResponse_AddGuidelines"
    bool addMarks = false;                   // "FreqResponse_AddMarks"
    int markDecimals = 0;                    // "FreqResponse_MarkDecimals"
    bool distortion = false;                 // "FreqResponse_Distortion"
    int distortionType = 1;                  // "FreqResponse_DistortionType": 0 separate, 1 power sum
    int typeFast = 1;                        // "FreqResponse_TypeFast": 0 IEC, 1 Fast

    // The vertical type in force: 0 dB, 1 linear, 2 squared (an index outside the table is dB).
    int GetYAxisType() const { return yAxis >= 0 && yAxis <= 2 ? yAxis : 0; }
    // The shift in dB: the dB value, or the linear factor as dB for linear and squared output.
    double GetShiftInDB() const
    {
        switch (yAxis) {
        case 0: return shiftMagnitude;
        case 1: return 20.0 * std::log10(shiftMagnLin);
        case 2: return 10.0 * std::log10(shiftMagnLin);
        default: return 0.0;
        }
    }
    // 0..15; anything else is reset to 1.
    int GetMarkDecimals()
    {
        if (markDecimals < 0 || markDecimals > 15)
            markDecimals = 1;
        return markDecimals;
    }
    bool operator==(const FreqResponseSettings&) const = default;
};

// The harmonic distortion settings (orders 2 to 49).
struct HarmonicDistortionSettings {
    bool orderSelected[52] = {false, false, true};   // by order; order 2 alone by default
    int weight[52];                          // percent, by order
    bool useWeights = false;                 // "Weights"
    int winLenPercent = 30;                  // "Frequency resolution [%]:"
    int freqRangePercent = 100;              // "Upper frequency [%]:"
    bool sweepInverted = false;              // "Sweep is inverted"
    int interpType = 0;                      // 0 straight line, 1 spline
    bool divWithFundamental = true;          // "Divide with fundamental"
    bool plotFundamental = false;            // "Plot fundamental"
    int plotFundamentalOption = 0;

    HarmonicDistortionSettings()
    {
        for (int& w : weight)
            w = 100;
    }
    bool operator==(const HarmonicDistortionSettings&) const = default;
};

// The phase plot type ("PhaseResponse_..." keys).
struct PhaseSettings {
    bool useSmoothing = false;               // "PhaseResponse_UseSmoothing"
    SmoothingSettings smoothing;
    int xAxis = 0;                           // "PhaseResponse_XAxisScaling"
    int yAxis = 1;                           // "PhaseResponse_YAxisScaling": 0 radians, 1 degrees
    int phaseType = 0;                       // "PhaseResponse_PhaseType": wrapped, unwrapped, minimum, excess
    bool removeDelay = false;                // "PhaseResponse_RemoveDelay"
    float removeDelayTo = 10000;             // "PhaseResponse_RemoveDelay_To"
    float removeDelayFrom = 50;              // "PhaseResponse_RemoveDelay_From"
    bool subtractDelay = false;              // "PhaseResponse_SubtractDelay"
    float subtractDelayMs = 100;             // "PhaseResponse_SubtractDelay_Value"
    bool operator==(const PhaseSettings&) const = default;
};

// The group-delay plot type ("GroupDelay_..." keys).
struct GroupDelaySettings {
    bool useSmoothing = false;               // "GroupDelay_Smoothing"
    SmoothingSettings smoothing;
    int xAxis = 0;                           // "GroupDelay_XAxisScaling"
    int yAxis = 0;                           // "GroupDelay_YAxisScaling": 0 linear, 1 logarithmic ms
    int processingType = 0;                  // "GroupDelay_ProcessingType": none, minimum, excess
    bool operator==(const GroupDelaySettings&) const = default;
};

// The frequency-response guidelines ("GuideLinesOpt_..." keys).
struct GuidelinesSettings {
    double freqMax = 20000.0;                // "GuideLinesOpt_FreqMax"
    double freqMin = 20.0;                   // "GuideLinesOpt_FreqMin"
    // "GuideLinesOpt_GainMax", "..GainMin", "..GainAvg", "..GainUser1" to "..GainUser4".
    bool enabled[7] = {true, true, true, true, true, false, false};
    double userVal[4] = {2.5, -2.5, 5.0, -5.0};   // "GuideLinesOpt_UserVal1" to 4
    int lineStyle[7] = {-1, -1, -1, -1, -1, -1, -1};   // "GuideLinesOpt_LineStyle<k>"
    int lineWidth[7] = {-1, -1, -1, -1, -1, -1, -1};   // "GuideLinesOpt_LineWidth<k>"
    // The colours of the rows (RGB as 0x00BBGGRR), by row.
    int color[7] = {0xFF0000, 0xFF2424, 0xFF4848, 0xFF6D6D, 0xFF9191, 0xFFB6B6, 0xFFDADA};
    bool operator==(const GuidelinesSettings&) const = default;
};

// The waterfall plot type ("Waterfall_..." keys).
struct WaterfallSettings {
    int mode = 0;                            // "Waterfall_nMode": 0 ETF, 1 CSD
    CString fftSize = "1024";                // "Waterfall_strFFTSize"
    CString shiftSlices = "1024";            // "Waterfall_strShiftSlices"
    int cyclesCSD = 10;                      // "Waterfall_nCyclesCSD"
    bool constantFFTSize = false;            // "Waterfall_bConstantFFTsize"
    int windowType = 0;                      // "Waterfall_nWindowType": rectangular, B-H, Hann, Hamming
    int layoutMode = 0;                      // "Waterfall_LayoutMode": lines, waterfall, surface, spectrogram
    int xAxis = 1;                           // "Waterfall_nXAxis": 0 linear, 1 logarithmic
    int zAxis = 1;                           // "Waterfall_nZAxis": samples, ms, meters, feet
    bool perspective = false;                // "Waterfall_bPerspective"
    bool displayEachSlice = true;            // "Waterfall_DisplayEachSlice"
    bool reference = true;                   // "Waterfall_bReference"
    int refSliceNr = 1;                      // "Waterfall_nRefSliceNr", 1-based
    int shiftType = -1;                      // "Waterfall_bShiftMagn": 0 none, 1 maximum to 0 dB, 2 shift
    double shiftMagn = 0.0;                  // "Waterfall_dShiftMagn"
    int floorType = -1;                      // "Waterfall_nFloorType": 0 none, 1 fixed, 2 auto
    double floor = -60.0;                    // "Waterfall_dFloor"
    int autoFloorPercentage = 5;             // "Waterfall_nAutoFloorPercentage"
    bool smoothingOn = false;                // "Waterfall_bSmoothing"
    SmoothingSettings smoothing;
    bool micComp = false;                    // "Waterfall_bMicComp"
    bool operator==(const WaterfallSettings&) const = default;
};

// The band-sum types of the parameter plot ("LevelsPlotType_..." keys).
struct BandSumSettings {
    // "LevelsPlotType_nType": 0 RMS, 1 energy, 2 linear sum, 3 dBA, 4 dBB, 5 dBC (third-octave sums).
    int type = 0;
    CString octStart = "31.5";               // "LevelsPlotType_strOctStart", Hz
    CString octEnd = "5000";                 // "LevelsPlotType_strOctEnd", Hz
    bool operator==(const BandSumSettings&) const = default;
};

// Everything one plot view holds for the computations.
struct PlotViewSettings {
    TimeDataSettings timeData[4] = {TimeDataSettings::ForKind(0), TimeDataSettings::ForKind(1),
                                    TimeDataSettings::ForKind(2), TimeDataSettings::ForKind(3)};
    FreqDomainSettings freqDomain;
    CalculationOptions calculation;
    FreqResponseSettings freqResponse;
    HarmonicDistortionSettings harmonics;
    PhaseSettings phase;
    GroupDelaySettings groupDelay;
    GuidelinesSettings guidelines;
    WaterfallSettings waterfall;
    BandSumSettings bandSum;
    AirborneSettings airborne;
    ImpactSettings impact;

    // All four time types filter with the time-data plot's filter.
    const FilterSettings& TimeFilter() const { return timeData[0].filter; }
};
