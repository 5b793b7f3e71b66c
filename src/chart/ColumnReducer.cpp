/*
 * Reduces the visible points to at most four per pixel column (first, lowest, highest and last, in
 * x order) and writes a NaN y where the line breaks. After clipping by bisection on ascending x,
 * small ranges pass through whole. Otherwise each point's column comes from precomputed edges with
 * a forward-only cursor (ascending x) or from the point's own x. The emit, emitGap and flush
 * lambdas share the output and the open column, and every gap or new column flushes the open one
 * first.
 */
#include "chart/ColumnReducer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/ChartSeries.h"

void ColumnReducer::Reduce(const ChartSeries& series, double lo, double hi, bool logX, int columns, Output& out)
{
    Reduce(series.XValues(), series.YValues(), &series.NullFlags(), series.XAscending(), lo, hi, logX,
           columns, out);
}

void ColumnReducer::Reduce(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<unsigned char>* nulls, bool ascending, double lo, double hi,
                           bool logX, int columns, Output& out)
{
    out.x.clear();
    out.y.clear();
    const size_t n = std::min(x.size(), y.size());
    if (n == 0)
        return;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Null flags count only when they cover every point; an empty flag array, as a series without
    // nulls has, turns them off.
    const bool haveNulls = nulls && nulls->size() >= n;
    auto isGap = [&](size_t i) {
        return (haveNulls && (*nulls)[i]) || !std::isfinite(y[i]) || !std::isfinite(x[i]) || (logX && !(x[i] > 0));
    };

    // With ascending x the range is cut by bisection, keeping one point before lo and one after
    // hi: for x 0..9, lo 2.5 and hi 5.5, lower_bound gives 3 and upper_bound 6, so points 2
    // through 6 are used.
    size_t i0 = 0, i1 = n - 1;
    if (ascending && lo <= hi) {
        auto first = std::lower_bound(x.begin(), x.begin() + static_cast<long>(n), lo);
        auto last = std::upper_bound(x.begin(), x.begin() + static_cast<long>(n), hi);
        i0 = static_cast<size_t>(first - x.begin());
        i1 = static_cast<size_t>(last - x.begin());
        i0 = i0 > 0 ? i0 - 1 : 0;
        i1 = std::min(i1, n - 1);
    }
    if (columns < 1)
        columns = 1;

    // Starts true so that a run of gaps becomes one NaN point; the very first gap is still
    // written, because the output is empty then.
    bool lastWasGap = true;
    auto emit = [&](size_t i) {
        out.x.push_back(x[i]);
        out.y.push_back(y[i]);
        lastWasGap = false;
    };
    auto emitGap = [&](size_t i) {
        if (lastWasGap && !out.x.empty())
            return;
        out.x.push_back(std::isfinite(x[i]) ? x[i] : (out.x.empty() ? 0.0 : out.x.back()));
        out.y.push_back(nan);
        lastWasGap = true;
    };

    const size_t visible = i1 - i0 + 1;
    // Reduction keeps up to four points per column, so small ranges gain nothing from it: 400
    // points over 100 columns pass through unchanged.
    if (visible <= static_cast<size_t>(columns) * 4) {
        out.x.reserve(visible);
        out.y.reserve(visible);
        for (size_t i = i0; i <= i1; ++i) {
            if (isGap(i))
                emitGap(i);
            else
                emit(i);
        }
        return;
    }

    const double tlo = logX ? std::log10(lo > 0 ? lo : 1e-300) : lo;
    const double thi = logX ? std::log10(hi > 0 ? hi : 1e-300) : hi;
    // Zero when the range is empty or reversed; every point then falls in column 0, and no edges
    // are built.
    const double scale = thi > tlo ? columns / (thi - tlo) : 0.0;
    auto columnOf = [&](double v) -> long {
        const double t = logX ? std::log10(v) : v;
        double c = std::floor((t - tlo) * scale);
        // Points before lo and beyond hi (the kept end points) gather in columns -1 and `columns`.
        if (c < -1) c = -1;
        if (c > columns) c = columns;
        return static_cast<long>(c);
    };

    out.x.reserve(static_cast<size_t>(columns) * 4 + 8);
    out.y.reserve(static_cast<size_t>(columns) * 4 + 8);
    bool open = false;
    long col = 0;
    size_t first = 0, lowest = 0, highest = 0, last = 0;
    auto flush = [&]() {
        if (!open)
            return;
        // Sorted so the extremes come out in x order; a repeated index is written once, so a
        // one-point column gives one point.
        size_t idx[4] = {first, lowest, highest, last};
        std::sort(idx, idx + 4);
        size_t prev = static_cast<size_t>(-1);
        for (size_t k : idx) {
            if (k != prev)
                emit(k);
            prev = k;
        }
        open = false;
    };
    // Ascending x: the column edges are found once in x units, so no point needs a logarithm.
    std::vector<double> edges;
    if (ascending && scale > 0) {
        edges.resize(static_cast<size_t>(columns) + 1);
        for (int c = 0; c <= columns; ++c) {
            const double t = tlo + c / scale;
            edges[static_cast<size_t>(c)] = logX ? std::pow(10.0, t) : t;
        }
    }
    long edgeColumn = 0;   // only grows: x ascends
    auto ascendingColumn = [&](double v) -> long {
        // Forward-only: edgeColumn never moves back, so points must be visited in ascending x; a
        // value at or past the last edge stays in column `columns`.
        if (v < edges[0])
            return -1;
        while (edgeColumn < columns && v >= edges[static_cast<size_t>(edgeColumn) + 1])
            ++edgeColumn;
        return edgeColumn;
    };
    // Point by point: gaps break the line, each run of one column gives its extremes.
    auto scanPoints = [&](size_t a, size_t b) {
        for (size_t i = a; i < b; ++i) {
            if (isGap(i)) {
                flush();
                emitGap(i);
                continue;
            }
            const long c = !edges.empty() ? ascendingColumn(x[i]) : columnOf(x[i]);
            if (!open || c != col) {
                flush();
                open = true;
                col = c;
                first = lowest = highest = last = i;
                continue;
            }
            last = i;
            if (y[i] < y[lowest]) lowest = i;
            if (y[i] > y[highest]) highest = i;
        }
        flush();
    };
    if (edges.empty()) {
        scanPoints(i0, i1 + 1);
        return;
    }
    // Ascending x: each column's points are found by bisection and scanned in one tight loop;
    // a column holding a gap goes point by point.
    const double inf = std::numeric_limits<double>::infinity();
    size_t i = i0;
    while (i <= i1) {
        const long c = ascendingColumn(x[i]);
        // The column's upper edge bounds the bisection; column -1 ends at the first edge and the
        // last column has no upper bound.
        const double upper = c < 0 ? edges[0] : (c >= columns ? inf : edges[static_cast<size_t>(c) + 1]);
        size_t end = static_cast<size_t>(std::lower_bound(x.begin() + static_cast<long>(i),
                                                          x.begin() + static_cast<long>(i1) + 1, upper) - x.begin());
        // Guarantees progress of at least one point even when the bisection finds nothing past i.
        if (end <= i)
            end = i + 1;
        size_t lo = i, hi = i;
        bool gap = false;
        for (size_t k = i; k < end; ++k) {
            const double v = y[k];
            // Same test as isGap, inlined; a single gap sends the whole column through scanPoints.
            if (!std::isfinite(v) || !std::isfinite(x[k]) || (logX && !(x[k] > 0)) || (haveNulls && (*nulls)[k])) {
                gap = true;
                break;
            }
            if (v < y[lo]) lo = k;
            if (v > y[hi]) hi = k;
        }
        if (gap) {
            scanPoints(i, end);
        } else {
            // Sets the open column's state directly and flushes it at once, without the per-point
            // comparisons of scanPoints.
            open = true;
            col = c;
            first = i;
            lowest = lo;
            highest = hi;
            last = end - 1;
            flush();
        }
        i = end;
    }
}
