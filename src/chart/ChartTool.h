#pragma once
// A tool of the chart: a cursor (type 0), a picture (9) or an annotation (10).
#include "chart/ChartPen.h"
#include "platform/CString.h"

struct ChartTool {
    enum Type { Cursor = 0, Picture = 9, Annotation = 10 };
    int type = Cursor;

    // Cursor: bound series (-1: none), position, pen and behaviour.
    int series = -1;
    double x = 0.0;
    double y = 0.0;
    ChartPen pen{0x0000FF, 1, 0, true};
    bool followMouse = false;   // moves with the pointer over the chart
    bool active = true;         // may be dragged with the mouse
    int style = 0;              // 0 both lines, 1 horizontal, 2 vertical
    bool snap = true;           // x and y stick to the bound series' nearest point

    // Annotation text; picture file and where the picture sits (pixels from the top left).
    CString text;
    CString picturePath;
    bool shown = true;
    int left = 10, top = 10;
};
