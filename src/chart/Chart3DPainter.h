#pragma once
// The 3-D plots paint their own surfaces and waterfalls from the (x, y, z) points of the model;
// the chart hands them a canvas of its plot area.
class ChartModel;
class ChartCanvas;

class Chart3DPainter {
public:
    virtual ~Chart3DPainter() = default;
    virtual void Paint(const ChartModel& model, ChartCanvas& canvas, int left, int top, int right, int bottom) = 0;
};
