#pragma once
// The 24 colours of a chart that copies, exports and prints switch to white background and black
// texts and axes, and back.
#include <array>

class ChartModel;

class CChartColors {
public:
    std::array<int, 24> values{};

    // The chart property behind each entry, in record order.
    static int& Entry(ChartModel& chart, int i);
};

// save true: reads the 24 colours into the record, then sets the print colours; false: writes
// the record back. The chart is redrawn either way.
void SwapChartColors(CChartColors& record, ChartModel& chart, bool save);
