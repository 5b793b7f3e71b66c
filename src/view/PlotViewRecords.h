#pragma once
// The settings a plot window reads of its plot-type dialogs that are not built yet, as plain
// records with the dialogs' defaults. The dialogs will fill them.
#include "platform/CString.h"

// Other values the window's texts read.
struct PlotTextValues {
    bool timeProcessingFirst = false;
    CString airborneLabel = "R'w [dB]";
    CString impactLabel = "L'nTw [dB]";
    int startOffsetSamples = 0;
};
