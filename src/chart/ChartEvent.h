#pragma once
// An event of a chart control, numbered as the view's event table numbers them, with the
// control's id (10000 + plot index).
struct ChartEvent {
    enum Kind {
        AfterDraw = 1, Click = 3, ClickAxis = 4, ClickLegend = 6, ClickSeries = 7, DblClick = 8, GetAxisLabel = 14,
        GetLegendRect = 16,   // after a layout: the legend's rectangle is the chart model's LegendRect()
        GetLegendText = 17, GetNextAxisLabel = 18, MouseDown = 19, MouseMove = 20, MouseUp = 21, Scroll = 24,
        UndoZoom = 26, Zoom = 27, Timer = 31,
    };
    enum Button { NoButton = 0, LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum Shift { ShiftKey = 1, AltKey = 2, CtrlKey = 4 };

    int kind = MouseMove;
    int id = 0;
    int button = NoButton;
    int shift = 0;
    int x = 0, y = 0;
    int seriesIndex = -1;
    int valueIndex = -1;
};
