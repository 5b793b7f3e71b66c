#pragma once
// The text that says what the active plot of a window shows ("SPL Frequency Response Magnitude",
// "Phase Response", "RT-60 Reverberation time (T30)"), from the plot type, the settings of that
// type and the measurement's first channel. Pure: the view gathers the values.
#include "platform/CString.h"

struct PlotTypeTitleInput {
    bool hasPlotInfo = true;             // false: "(empty)"
    int plotType = 0;
    CString plotInfoName;                // the plot-type record's name (types 6 and 8)
    // suffix: the time-data processing words when it runs before the frequency response
    bool timeProcessingFirst = false;
    CString processingPrefix;
    CString timeDataTitle;               // the title of the time-data type's own settings
    // frequency response
    int displayType = 0;                 // vertical-axis type 0..10
    bool harmonicDistortion = false;
    bool plotFundamental = false;
    int distortionPlacement = 0;         // 1: "In first plot, HD in second plot"
    bool firstFrequencyPlot = true;      // no plot before the active one shows type 4
    bool smoothing = false;
    int yScaling = 0;                    // 0 dB, 1 Linear, 2 Squared
    // the channel
    bool levelCalibration = false;
    int levelType = 0;
    bool transient = false;
    bool scopeModeTransfer = false;      // 'Plot transfer function in "Scope mode"'
    CString unitText;
    CString airborneLabel, impactLabel;
    int waterfallMode = 0;
    // room acoustics
    int roomParameter = 0;
    CString userLimit1, userLimit2;
    int strengthMode = 0;
    // parameter plot
    int parameterIndex = 0;
    double parameterFrequency = 0;
};

class PlotTypeTitle {
public:
    static CString Build(const PlotTypeTitleInput& in);
    static CString RoomAcoustics(const PlotTypeTitleInput& in);
    // The table texts; empty outside their ranges.
    static CString DisplayName(int d);
    static CString WaterfallModeName(int mode);
    static CString RoomParameterName(int p);
    static CString LevelPrefix(const CString& unitText);
};
