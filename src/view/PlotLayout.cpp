/*
 * Places each visible chart of a plot window inside the client rectangle. Compute picks a layout
 * by the visible count and, unless maximised, clamps the two-plot share through NormaliseRatio and
 * returns the clamped value for the caller to store. Each non-maximised chart is its slot shrunk
 * by 5 pixels, and FrameAround grows a chart by the same 5, so the active frame fills that slot.
 */
#include "view/PlotLayout.h"

#include <cstddef>

int PlotLayout::NormaliseRatio(int ratio)
{
    if (ratio < 10)
        return 8;
    if (ratio > 90)
        return 92;
    return ratio;
}

CRect PlotLayout::FrameAround(const CRect& chart)
{
    CRect r = chart;
    r.InflateRect(5);
    return r;
}

PlotLayout::Result PlotLayout::Compute(const Input& in)
{
    Result out;
    // A negative count is treated as zero, which leaves the rectangles empty.
    const int n = in.visible < 0 ? 0 : in.visible;
    const CRect& c = in.client;
    const int cw = c.Width();
    const int ch = c.Height();
    if (in.maximised) {
        out.ratio = in.ratio;
        // When maximised, every chart gets the whole client rectangle without the 5-pixel margin,
        // and the ratio passes through unclamped.
        out.rects.assign(static_cast<size_t>(n), c);
        return out;
    }
    out.ratio = NormaliseRatio(in.ratio);
    const double share = out.ratio * 0.01;
    if (n > 2) {
        int columns = (in.chosen + 1) / 2;
        if (columns < 1)
            columns = 1;
        const double width = static_cast<double>(cw) / columns;
        const int half = ch / 2;
        for (int i = 0; i < n; ++i) {
            // Example: a client of 800x600 with 3 visible and 3 chosen gives 2 columns of 400.
            // Charts 0 and 1 fill the top row. Chart 2 wraps to left 800 % 800 = 0 in row 1 and,
            // as the odd last one, spans 800.
            const double w = (n % 2 == 1 && i == n - 1) ? 2 * width : width;
            const int left = cw > 0 ? static_cast<int>(width * i) % cw : 0;
            const int right = static_cast<int>(left + w);
            const int row = i >= columns ? 1 : 0;
            const int top = row * half;
            CRect r(c.left + left, c.top + top, c.left + right, c.top + top + half);
            r.DeflateRect(5);
            out.rects.push_back(r);
        }
    } else if (n == 2) {
        CRect a, b;
        if (in.stacked) {
            a = CRect(0, 0, static_cast<int>(cw * share - 1), ch);
            b = CRect(static_cast<int>(cw * share), 0, cw, ch);
        } else {
            a = CRect(0, 0, cw, static_cast<int>(ch * share - 1));
            b = CRect(0, static_cast<int>(ch * share), cw, ch);
        }
        for (CRect r : {a, b}) {
            r.OffsetRect(c.left, c.top);
            r.DeflateRect(5);
            out.rects.push_back(r);
        }
    } else if (n == 1) {
        CRect r = c;
        r.DeflateRect(5);
        out.rects.push_back(r);
    }
    return out;
}
