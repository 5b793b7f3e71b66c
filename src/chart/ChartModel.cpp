/*
 * Holds the chart's series (each owned through a unique_ptr), axes 1..5, text blocks, tools and
 * display options, and converts axis values to widget pixels and back. Adding, changing or
 * removing series and tools here, and Clear and TakeContentFrom, all end in Invalidate, which
 * reaches the widget's onRepaint only while autoRepaint is set. AxisRange works out what an
 * automatic axis shows from the cached extents of the series that draw on it. CalcPosValue and
 * CalcPosPoint apply that range and the plot rectangle to ChartAxis's mappings, so their results
 * follow whatever the widget last passed to SetPlotRect.
 */
#include "chart/ChartModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Clear sets every default, so a new model and a cleared one start out the same. Its Invalidate
// does nothing here because onRepaint is still empty.
ChartModel::ChartModel() { Clear(); }

ChartSeries* ChartModel::Series(int i)
{
    return i >= 0 && i < SeriesCount() ? series_[static_cast<size_t>(i)].get() : nullptr;
}

const ChartSeries* ChartModel::Series(int i) const
{
    return i >= 0 && i < SeriesCount() ? series_[static_cast<size_t>(i)].get() : nullptr;
}

// The returned index stays valid only until a series before it is removed, since later series then
// move down by one.
int ChartModel::AddSeries(int kind)
{
    if (!ChartSeries::IsKnownKind(kind))
        return -1;
    series_.push_back(std::make_unique<ChartSeries>(kind));
    Invalidate();
    return SeriesCount() - 1;
}

bool ChartModel::ChangeSeriesType(int i, int kind)
{
    ChartSeries* s = Series(i);
    if (!s || !ChartSeries::IsKnownKind(kind))
        return false;
    s->kind = kind;
    Invalidate();
    return true;
}

bool ChartModel::RemoveSeries(int i)
{
    if (!Series(i))
        return false;
    // Example: with series 0, 1 and 2, removing 1 turns a tool bound to 2 into one bound to 1 and
    // unbinds a tool bound to 1.
    series_.erase(series_.begin() + i);
    // Cursors bound to later series follow their series; one bound to the removed one is free.
    for (ChartTool& t : tools_) {
        if (t.series == i)
            t.series = -1;
        else if (t.series > i)
            --t.series;
    }
    Invalidate();
    return true;
}

void ChartModel::RemoveAllSeries()
{
    series_.clear();
    for (ChartTool& t : tools_)
        t.series = -1;
    Invalidate();
}

ChartAxis* ChartModel::Axis(int index)
{
    // axes_ has six slots, but slot 0 is never handed out, so the axis numbers index the array
    // directly.
    return index >= 1 && index <= 5 ? &axes_[static_cast<size_t>(index)] : nullptr;
}

const ChartAxis* ChartModel::Axis(int index) const
{
    return index >= 1 && index <= 5 ? &axes_[static_cast<size_t>(index)] : nullptr;
}

ChartTextBlock* ChartModel::TextBlock(int number)
{
    auto it = texts_.find(number);
    return it == texts_.end() ? nullptr : &it->second;
}

const ChartTextBlock* ChartModel::TextBlock(int number) const
{
    auto it = texts_.find(number);
    return it == texts_.end() ? nullptr : &it->second;
}

ChartTool* ChartModel::Tool(int i)
{
    return i >= 0 && i < ToolCount() ? &tools_[static_cast<size_t>(i)] : nullptr;
}

const ChartTool* ChartModel::Tool(int i) const
{
    return i >= 0 && i < ToolCount() ? &tools_[static_cast<size_t>(i)] : nullptr;
}

int ChartModel::AddTool(int type)
{
    // Any other type is refused, so no tool is ever stored with an unknown type.
    if (type != ChartTool::Cursor && type != ChartTool::Picture && type != ChartTool::Annotation)
        return -1;
    ChartTool t;
    t.type = type;
    tools_.push_back(t);
    Invalidate();
    return ToolCount() - 1;
}

bool ChartModel::DeleteTool(int i)
{
    if (!Tool(i))
        return false;
    tools_.erase(tools_.begin() + i);
    Invalidate();
    return true;
}

void ChartModel::Repaint()
{
    if (onRepaint)
        onRepaint();
}

void ChartModel::Invalidate()
{
    if (autoRepaint)
        Repaint();
}

void ChartModel::Clear()
{
    series_.clear();
    tools_.clear();
    for (ChartAxis& a : axes_)
        a = ChartAxis();
    texts_.clear();
    for (int n : kTextBlocks)
        texts_[n] = ChartTextBlock();
    panel = Panel();
    // This must match the initializer in the header, so that a cleared model equals a newly built
    // one.
    wallColor = {{1, 0xFFFFFF}, {2, 0xFFFFFF}, {5, 0xFFFFFF}, {6, 0xFFFFFF}};
    legend = Legend();
    view3D = View3D();
    printer = Printer();
    flags.clear();
    Invalidate();
}

void ChartModel::TakeContentFrom(ChartModel& other)
{
    // Series can only be moved because they are held by unique_ptr; the rest is copied. The later
    // other.Clear() returns the moved-from vector to a defined empty state.
    series_ = std::move(other.series_);
    axes_ = other.axes_;
    texts_ = other.texts_;
    tools_ = other.tools_;
    panel = other.panel;
    wallColor = other.wallColor;
    legend = other.legend;
    view3D = other.view3D;
    printer = other.printer;
    flags = other.flags;
    // Clearing `other` runs its own Invalidate, which can repaint a widget bound to it.
    other.Clear();
    Invalidate();
}

void ChartModel::AxisRange(int index, double* lo, double* hi) const
{
    const ChartAxis* a = Axis(index);
    // An unknown axis gets the placeholder range 0..1.
    if (!a) {
        *lo = 0;
        *hi = 1;
        return;
    }
    // A manual axis returns its set limits exactly as stored, with no ordering check.
    if (!a->automatic) {
        *lo = a->minimum;
        *hi = a->maximum;
        return;
    }
    const bool horizontal = ChartAxis::IsHorizontal(index);
    bool any = false;
    double mn = 0, mx = 0;
    auto take = [&](double v) {
        // Non-finite values are always skipped, and values at or below zero are skipped on a log
        // axis, so a log range never includes zero.
        if (!std::isfinite(v) || (a->logarithmic && !(v > 0)))
            return;
        if (!any) {
            mn = mx = v;
            any = true;
        } else {
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
    };
    for (const auto& sp : series_) {
        const ChartSeries& s = *sp;
        // Inactive series, series left out of autoscaling, and 3-D kinds do not count.
        if (!s.active || !s.inAutoRange || ChartSeries::IsThreeDimensional(s.kind))
            continue;
        const int own = horizontal ? HorizontalAxisOf(s) : VerticalAxisOf(s);
        const int choice = horizontal ? s.horizontalAxis : s.verticalAxis;
        // A series whose axis choice is 2 feeds both axes of that direction. Any other series
        // feeds only the axis that HorizontalAxisOf or VerticalAxisOf gives it.
        if (own != index && choice != 2)
            continue;
        // A shape counts by its two corners, not by its points.
        if (s.kind == ChartSeries::Shape) {
            if (horizontal) {
                take(s.shapeX0);
                take(s.shapeX1);
            } else {
                take(s.shapeY0);
                take(s.shapeY1);
            }
            continue;
        }
        const ChartSeries::Extent& e = horizontal ? s.XExtent() : s.YExtent();
        if (a->logarithmic) {
            if (e.anyPositive) {
                take(e.minPositive);
                take(e.maxPositive);
            }
        } else if (e.any) {
            take(e.min);
            take(e.max);
        }
        const bool bar = s.kind == ChartSeries::Bar || s.kind == ChartSeries::ThinBar || s.kind == ChartSeries::Area;
        // Bars and areas reach down to zero: y data from 5 to 8 gives 0..8. On a log axis, take
        // drops the 0.
        if (bar && !horizontal && e.any)
            take(0.0);
    }
    if (!any) {
        // With no usable data the range is 0..1, or 1..10 on a log axis.
        mn = a->logarithmic ? 1.0 : 0.0;
        mx = a->logarithmic ? 10.0 : 1.0;
    } else if (a->logarithmic) {
        // A decade either side when the data differ by rounding only: a span of a few ulps would
        // show the last bits of the arithmetic as a wild curve.
        if (mx / mn < 1.0 + 1e-9) {
            // mn is positive here because take accepts only positive values on a log axis. For
            // example, mn = mx = 3 becomes 0.3..30.
            mn /= 10.0;
            mx *= 10.0;
        }
    } else {
        // A nearly constant curve (a loopback's flat 0 dB response differs from itself by 1e-14) is
        // shown as the flat line it is, in the middle of a span of at least 2. The floor of 1e-10
        // lies far below any measured quantity; the relative one keeps large constants apart from
        // their own rounding.
        const double magnitude = std::max(std::fabs(mn), std::fabs(mx));
        // Example: mn = mx = 5 gives magnitude 5 and a threshold of 5e-9, so the range becomes
        // 4..6. For a constant 1e7, half is 10, which gives 1e7 ± 10.
        if (mx - mn <= std::max(1e-10, 1e-9 * magnitude)) {
            const double centre = 0.5 * (mn + mx);
            const double half = std::max(1.0, 1e-6 * magnitude);
            mn = centre - half;
            mx = centre + half;
        }
        // The range is widened about its centre. For example, 2..3 with a minimumSpan of 10
        // becomes -2.5..7.5.
        if (mx - mn < a->minimumSpan) {
            const double centre = 0.5 * (mn + mx);
            mn = centre - 0.5 * a->minimumSpan;
            mx = centre + 0.5 * a->minimumSpan;
        }
        // Only the top part is kept. For example, 0..100 with floorBelowTop 60 becomes 40..100.
        if (a->floorBelowTop > 0 && mx - mn > a->floorBelowTop)
            mn = mx - a->floorBelowTop;
    }
    // An automatic axis may keep one end where it was set (the zoom bar fixes one limit alone).
    auto fixedEnd = [a](const char* key) {
        // An end is fixed only when its flag is present and exactly 0. A missing or nonzero flag
        // leaves that end to the data.
        const auto it = a->flags.find(key);
        return it != a->flags.end() && it->second == 0;
    };
    *lo = fixedEnd(ChartAxis::kAutomaticMinimumFlag) ? a->minimum : mn;
    *hi = fixedEnd(ChartAxis::kAutomaticMaximumFlag) ? a->maximum : mx;
}

// The range is worked out again on every call. This stays cheap because series extents are cached
// until the series changes.
double ChartModel::MapAlongAxis(int axis, double x, AxisMap map) const
{
    const ChartAxis* a = Axis(axis);
    if (!a)
        return std::numeric_limits<double>::quiet_NaN();
    double lo, hi;
    AxisRange(axis, &lo, &hi);
    // Horizontal and depth axes are given left, then right. Vertical axes are given bottom, then
    // top.
    if (ChartAxis::IsHorizontal(axis) || axis == ChartAxis::Depth)
        return map(x, lo, hi, a->logarithmic, plotRect_.left, plotRect_.right);
    return map(x, lo, hi, a->logarithmic, plotRect_.bottom, plotRect_.top);
}

double ChartModel::CalcPosValue(int axis, double value) const { return MapAlongAxis(axis, value, &ChartAxis::ValueToPixel); }

double ChartModel::CalcPosPoint(int axis, double pixel) const { return MapAlongAxis(axis, pixel, &ChartAxis::PixelToValue); }

int ChartModel::AxisPosition(int axis) const
{
    switch (axis) {
    case ChartAxis::Left: return plotRect_.left;
    case ChartAxis::Right: return plotRect_.right;
    case ChartAxis::Top: return plotRect_.top;
    case ChartAxis::Bottom: return plotRect_.bottom;
    // The depth axis and unknown indices have no line position and give -1.
    default: return -1;
    }
}
