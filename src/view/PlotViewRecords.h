#pragma once
// The settings a plot window reads of its plot-type dialogs that are not built yet, as plain
// records with the dialogs' defaults. The dialogs will fill them.
#include <array>

#include "platform/CString.h"

// Frequency response settings.
struct FreqResponseValues {
    int yScaling = 0;            // 0 dB, 1 Linear, 2 Squared
    int displayType = 0;         // vertical-axis type 0..10
    int xScalingType = 1;        // the frequency-axis entry's type: 1 "Hz - Logarithmic"
    bool harmonicDistortion = false;
    int harmonicDisplay = 0;     // 0 Separate, 1 Power Sum
    bool smoothing = false;
};

// Harmonic distortion settings.
struct HarmonicValues {
    bool divideWithFundamental = true;
    bool plotFundamental = false;
    int placement = 0;           // 0 together with HD, 1 in first plot, HD in second
    std::array<bool, 50> selected{};   // by harmonic number 2..49
    HarmonicValues() { selected[2] = true; }
};

// Parameter plot settings.
struct ParameterValues {
    bool slices = false;         // "Plot in slices with length of time window"
    int index = 0;
    double frequency = 1000.0;
};

// Room acoustics plot, user-defined and rating values.
struct RoomPlotValues {
    int parameter = 1;
    CString userLimit1 = "-5", userLimit2 = "-35";
    int strengthMode = 0;
};

// The time window's automatic steps after a new measurement.
struct TimeWindowAutoValues {
    bool endAsUpperLimit = true;
    bool detectStart = false;
};

// Other values the window's texts read.
struct PlotTextValues {
    bool timeProcessingFirst = false;
    int waterfallMode = 0;
    int groupDelayYAxis = 0;
    int phaseXScaling = 1;
    int groupDelayXScaling = 1;
    int waterfallXScaling = 1;
    CString airborneLabel = "R'w [dB]";
    CString impactLabel = "L'nTw [dB]";
    bool feet = false;           // the time-data settings' distance unit is feet
    bool detectAutoStart = false;   // "Window_DetectAutoStart"
    int startOffsetSamples = 0;
};
