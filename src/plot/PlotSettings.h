#pragma once
// The plot view's settings that the plot computations read, one plain record per settings
// dialog, with the dialogs' defaults. The dialogs fill them; the computations only read them,
// except for the FFT size that a too-short size raises.
#include <array>
#include <cmath>
#include <vector>

#include "core/FilterSettings.h"
#include "core/FreqDomainSettings.h"
#include "core/TimeWindowSettings.h"
#include "platform/CString.h"
#include "plot/CPlotInfo.h"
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

    // The axis titles of the type: the time-axis unit below, the channel's unit label with the
    // level scale on the left. False when a stored axis index lies outside its table (the
    // caller warns); the title of such an axis stays empty.
    bool GetAxisTitles(const CString& unitLabel, CString& x, CString& y) const;
    bool IsXAxisValid() const { return xAxis >= 0 && xAxis <= 3; }
    bool IsYAxisValid() const { return yAxis >= 0 && yAxis <= 2; }
    // "Normalized " / "Scaled ", "Filtered ", "Integrated " ...: the words of what is done to the
    // data, each ending in a blank.
    CString GetProcessingPrefix(bool withScaling) const;
    // The processing words and "Time Data" (kind 0) or the plot type's own name (kinds 1 to 3).
    CString GetPlotTitle(const CString& plotInfoName) const;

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
    // "FreqResponse_XAxisScaling": 0 linear, 1 logarithmic. A response is read over the audible
    // decades: on a linear axis everything below 1 kHz is squeezed into the first pixels.
    int xAxis = 1;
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
    int smoothType = 0;                      // "FreqResponse_SmoothType": 0 "Smoothing", the only entry

    // The axis titles by response type; the level types take the channel's unit label, the
    // ratings their result label. False for a level scale outside its table.
    struct TitleContext {
        CString unitLabel;               // the routed channel's unit label
        CString airborneLabel, impactLabel;
        bool divWithFundamental = true;  // of the harmonic-distortion settings
        bool plotFundamental = false;
    };
    bool GetAxisTitles(const TitleContext& c, CString& x, CString& y) const;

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
    int windowType = 0;                      // "SweepDistortion_nWindowType", not offered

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
    // "Frequency [Hz]" and "Radians"/"Degrees"; false for another vertical scale.
    bool GetAxisTitles(CString& x, CString& y) const;
    bool operator==(const PhaseSettings&) const = default;
};

// The group-delay plot type ("GroupDelay_..." keys).
struct GroupDelaySettings {
    bool useSmoothing = false;               // "GroupDelay_Smoothing"
    SmoothingSettings smoothing;
    int xAxis = 0;                           // "GroupDelay_XAxisScaling"
    int yAxis = 0;                           // "GroupDelay_YAxisScaling": 0 linear, 1 logarithmic ms
    int processingType = 0;                  // "GroupDelay_ProcessingType": none, minimum, excess
    bool GetAxisTitles(CString& x, CString& y) const;
    bool operator==(const GroupDelaySettings&) const = default;
};

// The frequency-response guidelines ("GuideLinesOpt_..." keys).
struct GuidelinesSettings {
    double freqMax = 20000.0;                // "GuideLinesOpt_FreqMax"
    double freqMin = 20.0;                   // "GuideLinesOpt_FreqMin"
    // "GuideLinesOpt_GainMax", "..GainMin", "..GainAvg", "..GainUser1" to "..GainUser4".
    bool enabled[7] = {true, true, true, true, true, false, false};
    double userVal[4] = {2.5, -2.5, 5.0, -5.0};   // "GuideLinesOpt_UserVal1" to 4
    bool displayNumVal = true;               // "GuideLinesOpt_DisplayNumVal"
    bool numValTransparent = false;          // "GuideLinesOpt_NumValTransparent"
    int lineStyle[7] = {-1, -1, -1, -1, -1, -1, -1};   // "GuideLinesOpt_LineStyle<k>"
    int lineWidth[7] = {-1, -1, -1, -1, -1, -1, -1};   // "GuideLinesOpt_LineWidth<k>"
    // The colours of the rows (RGB as 0x00BBGGRR), by row.
    int color[7] = {0xFF0000, 0xFF2424, 0xFF4848, 0xFF6D6D, 0xFF9191, 0xFFB6B6, 0xFFDADA};
    bool operator==(const GuidelinesSettings&) const = default;
};

// The waterfall plot type ("Waterfall_..." keys).
struct WaterfallSettings {
    int mode = 0;                            // "Waterfall_nMode": 0 ETF, 1 CSD
    int yAxis = 0;                           // "Waterfall_nYAxis": 0 decibels, the only entry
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
    // "Frequency [Hz]" and "[dB]"; the spectrogram carries time on its vertical axis.
    bool GetAxisTitles(CString& x, CString& y) const;
    CString GetDepthAxisTitle() const;
    bool operator==(const WaterfallSettings&) const = default;
};

// The parameter plot ("LevelsPlotType_..." keys and the later "LevelPlot_..." lines).
struct ParameterPlotSettings {
    // "LevelsPlotType_nType": 0 RMS, 1 energy, 2 linear sum, 3 dBA, 4 dBB, 5 dBC (third-octave
    // sums), 6 delay, 7-9 THD figures, 10 level at the fundamental, 11 level per measurement,
    // 12 polarity, 13 level at the marker frequency.
    int type = 3;
    CString octStart = "31.5";               // "LevelsPlotType_strOctStart", Hz
    CString octEnd = "5000";                 // "LevelsPlotType_strOctEnd", Hz
    bool useTimeDataProcessing = false;      // "LevelsPlotType_bUseTimeDataProcessing"
    bool severalSlices = false;              // "PlotLevel_SeveralSlices"
    int markDecimals = 1;                    // "LevelPlot_MarkDecimals"
    bool addMarks = false;                   // "LevelPlot_AddMarks"
    bool channelToSameCurve = false;         // "LevelPlot_ChannelToSameCurve"
    int polarityLimit = 60;                  // "ParameterPlot_PolarityLimit", percent
    double markerFrequency = 0.0;            // the cursor's x in a frequency plot, for type 13
    struct TitleContext {
        CString unitLabel;               // the routed channel's unit label
        CString energyUnitLabel;         // the same in its energy form
        CString timeAxisTitle;           // the horizontal title of the type-0 time data
        bool hasDistance = false;        // the channel's comment holds "d=<number>"
    };
    bool GetAxisTitles(const TitleContext& c, CString& x, CString& y) const;
    bool operator==(const ParameterPlotSettings&) const = default;
};

// The plot window's advanced layout: thinning and range of plotted points, chart files kept
// with the setup, the window title and the cursor after a new measurement ("PlotOpt_..." keys).
struct AdvancedLayoutSettings {
    bool askUserSavePlot = false;    // "PlotOpt_AskUserSavePlot"
    // "Sa&ve current Chart-file when saving post-processing setup": off until asked. The chart
    // files are one per plot type and setup, so two plots of one type would come back from a
    // setup that carries its measurements with the first plot's curves in both.
    bool saveChartFile = false;
    bool plotOnlyEach = false;       // "Pl&ot only each"
    int plotEachStep = 5;            // "PlotOpt_PlotSeparation", 1..1000
    int plotEachThreshold = 70000;   // "PlotOpt_IncPlotSpeedLimit": more values than this are thinned
    bool plotRange = false;          // "Plot points only in the &range:"
    int rangeStart = 0;              // "PlotOpt_LimitStart"
    int rangeEnd = 10000;            // "PlotOpt_LimitEnd"
    bool cursorToMax = false;        // "&Set cursor to max value on new measurement"
    bool nameOnlyTitle = false;      // "PlotOpt_OnlySetupNameAsTitle": the setup's name alone as window title
    // One record per plot type, always in type order: its chart file, curve type, emphasis of the
    // selected curve and statistics ("PlotInfo_" and "PlotInfoEx_" lines).
    std::array<CPlotInfo, CPlotInfo::kPlotTypes> records = CPlotInfo::Templates();
    int currentType = 0;             // the type the dialog works on ("PlotOpt_SelectedPlotType")

    // The record of a plot type; null outside 0..10.
    CPlotInfo* Record(int type) { return type >= 0 && type < CPlotInfo::kPlotTypes ? &records[static_cast<size_t>(type)] : nullptr; }
    const CPlotInfo* Record(int type) const
    {
        return type >= 0 && type < CPlotInfo::kPlotTypes ? &records[static_cast<size_t>(type)] : nullptr;
    }
    // The chart series code of a type's curve-type row.
    int GetCurveType(int type) const { return CPlotInfo::CurveTypeCode(Record(type) ? Record(type)->GetSelectedSeries() : 6); }
    bool IsEmphasiseActive(int type) const { return Record(type) && Record(type)->m_nEmphasizeSelectedCurve == 1; }
    // The emphasis width as the entry of the width list ("1" is 0).
    int GetEmphasiseWidth(int type) const { return Record(type) ? Record(type)->m_nSelectedCurveWidth : 3; }
    bool IsStatisticsAutoUpdate(int type) const { return Record(type) && Record(type)->m_nStatisticsUse != 0; }
    int GetStatisticsType(int type) const { return Record(type) ? Record(type)->m_nStatisticsType : 0; }
    int GetExtraCurveType(int type) const { return Record(type) ? Record(type)->m_nExtraCurveKind : 0; }
    bool operator==(const AdvancedLayoutSettings&) const = default;
};

// Which speech parameters are computed and how background noise and speech level enter them.
struct SpeechSettings {
    bool sti = true;                         // "&Speech Transmission Index (STI)"
    bool rasti = true;                       // "&Rapid STI (RASTI)"
    bool stirMale = true;                    // "STI revised &Male (STIrMal)"
    bool stirFemale = true;                  // "STI revised &Female (STIrFem)"
    bool alcons = false;                     // "%Articulation Loss (&ALcons)"
    bool mti = false;                        // "&Modulation Transfer Index (MTI/MTIr)"
    bool mtf = false;                        // "M&odulation Transfer Function (MTF/MTFr)"
    bool edt = true;                         // "&Early decay time (EDT)"
    bool definition = true;                  // "&Definition (D50)"
    // 0 no noise influence, 1 the levels of the table, 2 the influence found in the measurement.
    int mtfComp = 0;
    int standardNoise = 0;                   // 0 "Manual:", 1 "No noise", 2-19 NR0-NR85, 20-31 NC15-NC70
    int standardSpeech = 0;                  // 0 "Manual:", 1 "Males", 2 "Females", 3 "Standard"
    int revisedMtiAndMtf = 0;                // 0 standard, 1 revised, 2 standard and RASTI
    CString speechDBA = "0";                 // the A-weighted speech level the spectrum was scaled to
    double noiseOctCorr[7] = {0, 0, 0, 0, 0, 0, 0};    // dB, 125 Hz to 8 kHz
    double speechOctCorr[7] = {0, 0, 0, 0, 0, 0, 0};   // dB, 125 Hz to 8 kHz
    bool operator==(const SpeechSettings&) const = default;
};

// The ISO 3382 strength calibration: nine octave-band corrections (63 Hz first) and how they
// are computed from reference measurements of the loudspeaker.
struct StrengthCalibration {
    int sourceDistanceMode = 1;              // 0 from the initial time delay, 1 "specify in meters"
    float temperature = 20.0f;               // degrees Celsius
    int windowType = 0;                      // 0 whole response, 1 50 ms rectangular, 2 5 ms half-Hamming
    double sourceDistance = 3.0;             // metres
    double octCorr[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};   // dB
    bool operator==(const StrengthCalibration&) const = default;
};

// How the strength G is referenced.
struct StrengthSettings {
    // 0 "SPL - no reference", 1 "Uncalibrated Strength - direct sound as reference",
    // 2 "Calibrated ISO 3382 Strength".
    int type = 1;
    float directWindowMs = 5.0f;
    float temperature = 20.0f;               // degrees Celsius
    StrengthCalibration calibration;
    bool operator==(const StrengthSettings&) const = default;
};

// Which parameters the "User defined" set computes, with the times and limits several use.
struct UserDefinedSettings {
    bool clarity = true;                     // "&Clarity (C),"
    bool definition = true;                  // "&Definition (D),  Early time [ms]:"
    bool edt = true;                         // "&RT-60 Early decay time (EDT)"
    bool strength = true;                    // "&Strength (G)"
    bool iaccEarly = false;                  // "IACC ea&rly,"
    CString clarityEarly = "50";             // ms; "50&80" asks for both
    CString definitionEarly = "50";          // ms
    CString iaccEarlyTime = "80";            // ms
    bool iaccLate = false;                   // "&IACC late,"
    CString iaccLateTime = "80";             // ms
    bool iaccTotal = false;                  // "IACC &total"
    bool lateralFraction = false;            // "L&ateral fraction (LF)"
    bool lateralFractionCos = false;         // "L&ateral fraction Cosine (LFC)"
    CString lfDirect = "5";                  // ms
    CString lfEarly = "50";                  // ms
    bool lateStrength = false;               // "&Late lateral strength (LG)"
    bool txx = true;                         // "&RT-60 User defined reverb time (Txx)"
    CString txxLower = "-20";                // dB
    CString txxUpper = "-5";                 // dB
    bool support = true;                     // "Support (ST&1),"
    CString supportDirect = "10";            // ms
    CString supportEarly = "20";             // ms
    CString supportLate = "100";             // ms
    bool t30 = true;                         // "&RT-60 Reverberation time (T30)"
    bool centreTime = true;                  // "Centre &Time (Tc)"
    bool speechParameters = false;           // "Speech parameters"
    CString lateStrengthLate = "80";         // ms
    SpeechSettings speech;
    StrengthSettings strengthSettings;
    bool operator==(const UserDefinedSettings&) const = default;
};

// The room-acoustics plot type: which of the 21 parameters it shows and how the points are marked
// with their effective decay range.
struct RoomAcPlotSettings {
    static constexpr int kParameterCount = 21;
    static constexpr int kFirstSingleValue = 16;
    static constexpr int kFirstSpeech = 15;
    bool displaySnr = false;                 // "RoomAcPlotType_bDisplaySNR"
    int plotType = 1;                        // "RoomAcPlotType_nPlotType", 1 T30
    bool displaySnrTransparent = false;      // "RoomAcPlotType_bDisplaySNRTransparent"
    double dontPlotSnrLimit = 15.0;          // "RoomAcPlotType_dDontPlotSNRLimit"
    bool dontPlot = false;                   // "RoomAcPlotType_bDontPlot"
    bool displayMark = true;                 // "RoomAcPlotType_bDisplayMark"
    bool octaveLabels = false;
    CString yTitle;                          // the vertical-axis title of the last plotted parameter
    // The index in use: a value read from elsewhere that names no parameter counts as the default.
    int PlotType() const { return plotType >= 0 && plotType < kParameterCount ? plotType : 1; }
    bool IsSingleValueParameter() const { return PlotType() == 0 || PlotType() >= kFirstSingleValue; }
    bool operator==(const RoomAcPlotSettings&) const = default;
};

// Everything one plot view holds for the computations.
// The curve style dialog's own copy of the styles: what the "PlotStyle_" lines of a setup hold.
// Codes join width and line style ((width - 1) * 5 + style); -1 and black until chosen.
struct CurveStyleTable {
    static std::array<int, 20> NoCodes()
    {
        std::array<int, 20> codes;
        codes.fill(-1);
        return codes;
    }
    std::array<int, 20> codes = NoCodes();
    std::array<int, 20> colours{};
    int repeatIndex = -1;          // "Repeat curve styles after" count - 1
    int useDefault = 0;
    int plotSelection = -1;
    bool applyToAllWindows = true;   // "&Apply color changes to all windows"
    // Rows the slots hand out before starting again; all sixteen while none was chosen.
    int WrapCount() const { return repeatIndex >= 0 && repeatIndex < 16 ? repeatIndex + 1 : 16; }
};

// The statistics curves' look: rows 0 the mean or sum, 1 the upper, 2 the lower spread. Widths
// are indices of "1".."10".
struct StatisticsStyles {
    std::array<int, 3> colours{0x00FF00, 0xFF00FF, 0xFF00FF};
    std::array<int, 3> styles{};
    std::array<int, 3> widths{1, 1, 1};
    int decimals = 0;
    bool showValues = false;
    bool transparentValues = false;
    int curveType = 0;
};

// How a failed limit test is told and how limit curves are made (the "Test Options" dialog).
struct TestOptions {
    bool showPassFail = false;          // "Display Passed/Failed in plot"
    bool messageBox = false;            // "&Display error MessageBox if overall test has failed"
    bool failureBackground = true;      // "Change background color in plot if test fails"
    int interpolation = 0;              // 0 "Straight line (fast)", 1 "Spline (slow)"
    bool plotLimitCurves = true;        // "&Plot limit curves"
    bool logErrors = false;             // "&Include error messages in log-file (not yet implemented)"
    bool emphasiseErrors = false;       // "&Emphasise error part of curve"
    bool tolerances = false;            // "Tolerances (adjust limit curves to reference measurement)"
    bool operator==(const TestOptions&) const = default;
};

// The limit test's curve look. Colours by position: 0 upper limit, 1 lower limit, 2 background
// when the test fails, 3 part above the upper limit, 4 part below the lower limit; styles and
// widths (indices of "1".."10") by kind: 0 upper, 1 lower, 2 above, 3 below.
struct TestCurveStyles {
    static constexpr int DefaultColour(int i) { return 0xFF0000 | (i * 51) << 8 | (i * 51); }
    std::array<int, 5> colours{DefaultColour(0), DefaultColour(1), DefaultColour(2), DefaultColour(3),
                               DefaultColour(4)};
    std::array<int, 4> styles{};
    std::array<int, 4> widths{};
    int BackgroundColour() const { return colours[2]; }
    bool operator==(const TestCurveStyles&) const = default;
};

// The text refresh options of the plot texts dialog: units in the axis titles, the comment in
// the footer, info in curve names by default.
struct TextRefreshSettings {
    bool units = true;
    bool measurementDate = false;
    bool lastPlotDate = false;
    bool comment = true;
    bool plotTypeTitle = false;
    bool measurementTitle = false;
    bool includeInfo = true;   // "&Include info in curve name (e.g. ch. number and ref. meas)"
    bool measurementName = false;
    bool fileExtensionInNames = false;
    bool folderInNames = false;
    bool legendInside = false;

    // Curve names show a measurement's file with its own folder or with none.
    int CurveNameFolderDepth() const { return folderInNames ? 1 : 0; }
    bool operator==(const TextRefreshSettings&) const = default;
};

// What the add-curve dialog chose last.
struct AddCurveSettings {
    int curveType = 0;          // "AddCurveType": 0 a curve of the active measurement, 1 statistics
    // "AddCurveAlgorithm": 0 mean, 1 mean and spread (STDev.), 2 mean and spread (min/max), 3 add.
    int statisticsKind = 0;
    bool weights = false;       // "AddCurveUseWeights"
    int statisticsCurves = 0;   // "StatisticsCurves", kept for the file
    std::vector<int> selectedSeries;   // the curves the statistics are taken over (not stored)

    // Stored choices outside the dialog's lists read as the first entry.
    void CheckStoredValues()
    {
        if (curveType < 0 || curveType > 1)
            curveType = 0;
        if (statisticsKind < 0 || statisticsKind > 3)
            statisticsKind = 0;
    }
};

// What the erase-curves dialog chose last: which 0 the hidden curves, 1 the visible ones, 2 all;
// scope 0 the active plot, 1 all plots of the window, 2 all windows ("PlotErase_" keys). The
// view sets the last three before each run from its windows and plots.
struct EraseCurvesSettings {
    int which = 0;              // "PlotErase_AllCurves": 0 invisible, 1 visible, 2 all
    int scope = 1;              // "PlotErase_ActivePlot": 0 active plot, 1 the window, 2 all windows
    bool clearMemory = true;    // "PlotErase_ClearMemory"
    bool forceAll = false;      // not stored
    bool oneWindow = false;     // not stored
    bool onePlot = false;       // not stored

    // Stored choices outside the dialog's lists read as the first entry.
    void CheckStoredValues()
    {
        if (which < 0 || which > 2)
            which = 0;
        if (scope < 0 || scope > 2)
            scope = 0;
    }
};

// Copy Plot: the size of the picture and whether the options dialog asks first ("CopyOptions_"
// keys).
struct CopyPlotOptions {
    static constexpr int kMinSize = 1, kMaxSize = 10000;
    bool useDisplayedSize = true;   // "CopyOptions_UseDefault"
    int width = 200;                // "CopyOptions_Width", pixels
    int height = 300;               // "CopyOptions_Height", pixels
    bool showBeforeCopy = true;     // "CopyOptions_OpenBeforeCopy"

    // A stored size that makes no picture (0, negative or enormous) reads as 200 x 300.
    void CheckStoredSize()
    {
        if (width < kMinSize || width > kMaxSize || height < kMinSize || height > kMaxSize) {
            width = 200;
            height = 300;
        }
    }
    bool operator==(const CopyPlotOptions&) const = default;
};

// What the manual refresh dialog chose last: which 0 the active curve, 1 all curves; scope 0 the
// active plot, 1 all plots in the window, 2 all windows.
struct ManualRefreshSettings {
    int which = 0;              // "PlotRefresh_ManualRefreshAllCurves"
    int scope = 0;              // "PlotRefresh_ManualRefreshAllPlots"
    bool eraseAdded = false;    // not stored

    void CheckStoredValues()
    {
        if (which < 0 || which > 1)
            which = 0;
        if (scope < 0 || scope > 2)
            scope = 0;
    }
};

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
    ParameterPlotSettings parameterPlot;
    AdvancedLayoutSettings layout;
    CurveStyleTable curveStyles;
    StatisticsStyles statisticsStyles;
    TestOptions testOptions;
    TestCurveStyles testCurveStyles;
    UserDefinedSettings userDefined;
    AirborneSettings airborne;
    ImpactSettings impact;
    RoomAcPlotSettings roomAcPlot;
    TextRefreshSettings textRefresh;
    AddCurveSettings addCurve;
    ManualRefreshSettings manualRefresh;
    EraseCurvesSettings eraseCurves;
    CopyPlotOptions copyPlot;

    // All four time types filter with the time-data plot's filter.
    const FilterSettings& TimeFilter() const { return timeData[0].filter; }
};
