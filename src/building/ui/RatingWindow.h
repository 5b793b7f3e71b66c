#pragma once
// A plot window as the sound insulation ratings read it: its name and what its active plot shows.
#include <vector>

#include "platform/CString.h"

class ChartModel;

struct RatingWindow {
    CString name;                  // the window's (post-processing setup) name
    int plotType = -1;             // plot type of the active plot (4 response, 9 room acoustics)
    int meanIndex = -1;            // index of the series named "Mean" in the active plot, -1 when none
    const ChartModel* chart = nullptr;   // the chart of the active plot
    int roomParameter = 0;         // room-acoustic parameter selection (1, 2: reverberation time)
    int roomBandwidth = 0;         // room-acoustics band selection (3: 1/3 octave)
    int responseType = 0;          // frequency-response type (4: "1/3-Oct. Integrated")
};

using RatingWindows = std::vector<RatingWindow>;
