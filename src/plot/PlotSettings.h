#pragma once
// The plot view's settings that the plot computations read, one plain record per settings
// dialog, with the dialogs' defaults. The dialogs fill them; the computations only read them,
// except for the FFT size that a too-short size raises.
#include "core/FreqDomainSettings.h"
#include "core/TimeWindowSettings.h"
#include "platform/CString.h"

// One filter choice of the filter settings ("Filter_..." keys).
struct FilterSettings {
    CString octave = "1";                    // "Filter_Octave", bandwidth as an octave fraction
    CString bpBsCenterFreq = "100";          // "Filter_BP_BS_CenterFreq" (lower edge for type 5)
    CString bpBsCenterFreqEnd = "1000";      // "Filter_BP_BS_CenterFreqEnd" (upper edge for type 5)
    bool multipleBands = false;              // "Filter_MultipleBands"
    CString cutOff = "100";                  // "Filter_CutOff"
    CString bpBsOrder = "6 (standard)";      // "Filter_BP_BS_Order", the number at its start
    CString lpHpOrder = "6";                 // "Filter_LP_HP_Order"
    // "Filter_Type": 0 "BandPass", 1 "BandStop", 2 "LowPass", 3 "HighPass",
    // 4 "Room Acoustics Bandpass", 5 "LowPass and HighPass".
    int type = 0;
    int bpBsType = 0;                        // "Filter_BP_BS_Type": 0 forward, 1 forward/reverse, 2 backwards
    int lpHpType = 0;                        // "Filter_LP_HP_Type", the same for low- and high-pass
    int roomAcousticsBandwidth = 0;          // the bandwidth code of the room-acoustics bank

    bool IsForwardReverse() const
    {
        if (type == 4)
            return false;
        return (type == 0 || type == 1 ? bpBsType : lpHpType) == 1;
    }
    // calculationBandwidth: the view's calculation options bandwidth (3 is one-third octaves).
    bool IsBackwards(int calculationBandwidth) const
    {
        if (type == 4)
            return calculationBandwidth == 3;
        return (type == 0 || type == 1 ? bpBsType : lpHpType) == 2;
    }
};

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
};

// The calculation options and the advanced calculation options of a view.
struct CalculationOptions {
    // Bandwidth: 0 "Octave", 1 "Low-Mid-High", 2 "Broadband", 3 "1/3 Octave (only reverb & strength)".
    int bandwidth = 0;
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
};

// Everything one plot view holds for the computations.
struct PlotViewSettings {
    TimeDataSettings timeData[4] = {TimeDataSettings::ForKind(0), TimeDataSettings::ForKind(1),
                                    TimeDataSettings::ForKind(2), TimeDataSettings::ForKind(3)};
    FreqDomainSettings freqDomain;
    CalculationOptions calculation;

    // All four time types filter with the time-data plot's filter.
    const FilterSettings& TimeFilter() const { return timeData[0].filter; }
};
