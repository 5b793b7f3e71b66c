#pragma once
// A pen of the chart: colour as 0x00BBGGRR, width in pixels, style 0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot, 5 none.
struct ChartPen {
    int color = 0;
    int width = 1;
    int style = 0;
    bool visible = true;

    friend bool operator==(const ChartPen&, const ChartPen&) = default;
};
