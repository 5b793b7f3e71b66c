#pragma once
// The settings a plot window reads of its plot-type dialogs that are not built yet, as plain
// records with the dialogs' defaults. The dialogs will fill them.
#include "platform/CString.h"

// Room acoustics plot, user-defined and rating values.
struct RoomPlotValues {
    int parameter = 1;
    CString userLimit1 = "-5", userLimit2 = "-35";
    int strengthMode = 0;
};

// Other values the window's texts read.
struct PlotTextValues {
    bool timeProcessingFirst = false;
    CString airborneLabel = "R'w [dB]";
    CString impactLabel = "L'nTw [dB]";
    int startOffsetSamples = 0;
};
