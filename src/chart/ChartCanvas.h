#pragma once
// Pixel drawing on a chart after it was drawn (the after-draw event's canvas).
class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;
    virtual void SetPen(int color, int width, int style) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
};
