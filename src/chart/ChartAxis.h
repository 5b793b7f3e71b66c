#pragma once
// One axis of the chart model (1 left, 2 right, 3 top, 4 bottom, 5 depth): title, scale and the
// colours that printing swaps. Its range is either automatic (from the data of the active series on
// it) or the minimum and maximum set here.
#include <map>

#include "chart/ChartPen.h"
#include "platform/CString.h"

class ChartAxis {
public:
    enum Index { Left = 1, Right = 2, Top = 3, Bottom = 4, Depth = 5 };
    static bool IsHorizontal(int index) { return index == Top || index == Bottom; }

    CString title;
    bool logarithmic = false;
    bool automatic = true;
    double minimum = 0.0;
    double maximum = 1.0;
    // An automatic range narrower than this is widened about its middle: a level axis showing a
    // flat response would otherwise blow its last thousandths of a dB up to the full height.
    double minimumSpan = 0.0;
    // An automatic range reaches at most this far below its top (0: no limit): a level axis in dB
    // of a waveform would otherwise run down to the exact zero crossings of its samples (-400 dB)
    // and squeeze the signal itself into the top few pixels.
    double floorBelowTop = 0.0;
    bool visible = true;
    bool labelsVisible = true;
    bool gridVisible = true;
    int minorTickCount = 3;   // linear axes; log axes always mark 2..9
    int titleColor = 0;
    int labelColor = 0;
    ChartPen axisPen{0, 1, 0, true};
    ChartPen gridPen{0xC0C0C0, 1, 2, true};
    // Entries of `flags`: 0 keeps that end of an automatic axis at minimum or maximum while the
    // other end follows the data.
    static constexpr const char* kAutomaticMinimumFlag = "AutomaticMinimum";
    static constexpr const char* kAutomaticMaximumFlag = "AutomaticMaximum";
    std::map<CString, double> flags;

    // The pixel of `value` on an axis whose range [lo, hi] spans pixels p0 (at lo) to p1 (at hi);
    // on a log axis a value <= 0 has no pixel (NaN).
    static double ValueToPixel(double value, double lo, double hi, bool log, double p0, double p1);
    static double PixelToValue(double pixel, double lo, double hi, bool log, double p0, double p1);
};
