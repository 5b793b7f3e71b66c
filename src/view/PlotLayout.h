#pragma once
// Where the visible charts of a plot window go: a pure function of the client size, the counts,
// the stacking and the share of the first of two plots, run on resize and on layout changes
// (never inside a paint event).
#include <vector>

#include "framework/CRect.h"

class PlotLayout {
public:
    struct Input {
        CRect client;            // the view's client rectangle
        int visible = 1;         // charts shown
        int chosen = 1;          // plots chosen in the plot-type settings (columns of the grid)
        bool stacked = false;    // two plots side by side
        int ratio = 50;          // share of the first of two plots, percent
        bool maximised = false;  // the active plot over the whole window
    };
    struct Result {
        std::vector<CRect> rects;   // one per visible chart, in collection order
        int ratio = 50;             // the percentage after normalising (stored back)
    };

    static Result Compute(const Input& in);
    // The frame drawn around the active chart.
    static CRect FrameAround(const CRect& chart);
    // A percentage below 10 becomes 8, above 90 becomes 92.
    static int NormaliseRatio(int ratio);
};
