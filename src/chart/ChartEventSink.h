#pragma once
// Who hears a chart's events (the plot view). The canvas is given only with AfterDraw.
#include "chart/ChartEvent.h"

class ChartCanvas;

class ChartEventSink {
public:
    virtual ~ChartEventSink() = default;
    virtual void OnChartEvent(const ChartEvent& event, ChartCanvas* canvas) = 0;
};
