/*
 * Paints the oblique 3-D layouts through a QPainterCanvas. Paint draws the back frame when
 * HasProjection holds, then the separate-lines waterfall, then each active Points3D or Surface
 * series. Each path finds its x, y and z extents, lets fixed axes replace the x and y extents, and
 * maps points through Project with a depth share d (0 at the front). Slices are painted in falling
 * d, so nearer ones cover farther ones. After each set of slices, PaintDepthAxis marks z along the
 * floor's right edge.
 */
#include "chart/ui/ObliqueProjectionPainter.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "chart/ui/QPainterCanvas.h"
#include "framework/AfxText.h"

namespace {

// The points of one z value, with x and y kept in series order.
struct Slice {
    double z = 0;
    std::vector<double> x, y;
};

// The 3-D series' points grouped into slices by z, in increasing z.
std::vector<Slice> Slices(const ChartSeries& s)
{
    // The map sorts z ascending and merges equal keys, so points sharing a z join one slice in
    // series order even when they are not adjacent: z values 0, 1, 0 give two slices, the z 0 one
    // holding points 0 and 2.
    std::map<double, Slice> byZ;
    for (int i = 0; i < s.Count(); ++i) {
        Slice& slice = byZ[s.ZValue(i)];
        slice.z = s.ZValue(i);
        slice.x.push_back(s.XValue(i));
        slice.y.push_back(s.YValue(i));
    }
    // Moved out in key order, so front() has the smallest z and back() the largest; Paint reads
    // zmin and zmax from them.
    std::vector<Slice> out;
    for (auto& [z, slice] : byZ)
        out.push_back(std::move(slice));
    return out;
}

// Moves each 8-bit channel of a packed colour toward 255 by the share: c + (255 − c)·t, truncated.
// A channel of 100 at t 0.6 becomes 100 + 93 = 193; t 0 keeps the colour and t 1 gives white. Bits
// above the three channels are dropped.
int Blend(int bgr, double towardWhite)
{
    auto part = [&](int shift) {
        const int c = (bgr >> shift) & 0xFF;
        return static_cast<int>(c + (255 - c) * towardWhite) << shift;
    };
    return part(0) | part(8) | part(16);
}

// The range of axis `index` the projection maps: the axis' own when it is fixed, else the data's
// extent [lo, hi] as found.
void MappedRange(const ChartModel& model, int index, double& lo, double& hi)
{
    const ChartAxis* a = model.Axis(index);
    // The fixed range is taken only when it is non-empty and, on a log axis, starts above 0 so the
    // ratios whose logs are taken stay positive; otherwise lo and hi keep the extent the caller
    // passed in.
    if (a && !a->automatic && a->maximum > a->minimum && (!a->logarithmic || a->minimum > 0)) {
        lo = a->minimum;
        hi = a->maximum;
    }
}

// A round step for about `count` ticks over a span.
double NiceStep(double span, int count)
{
    // A span that is zero, negative or NaN gives a step of 1.
    if (!(span > 0))
        return 1;
    // The step is the first of 1, 2, 5 or 10 times the raw step's decade that is at least the raw
    // step: span 37 over 5 ticks gives raw 7.4, decade 1 and step 10; span 12 gives raw 2.4 and
    // step 5.
    const double raw = span / count;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * decade)
            return m * decade;
    return 10 * decade;
}

}  // namespace

bool ObliqueProjectionPainter::IsDepthSlice(const ChartSeries& s)
{
    // Only a 2-D series that is not a Shape and carries the depth flag counts.
    return !ChartSeries::IsThreeDimensional(s.kind) && s.kind != ChartSeries::Shape && s.flags.count(kDepthFlag) > 0;
}

bool ObliqueProjectionPainter::HasProjection(const ChartModel& model)
{
    // A model whose 3-D painter is any other object gets false, whatever series it holds.
    if (model.painter3D != &Instance())
        return false;
    for (int i = 0; i < model.SeriesCount(); ++i) {
        const ChartSeries& s = *model.Series(i);
        // Only the kind is checked here, not whether the series is active or holds points.
        if (s.kind == ChartSeries::Points3D || s.kind == ChartSeries::Surface || IsDepthSlice(s))
            return true;
    }
    return false;
}

ObliqueProjectionPainter::Box ObliqueProjectionPainter::BoxAroundFrontFace(int left, int top, int right, int bottom)
{
    // The front face is (1 - share) of the box: the box is the face over (1 - share).
    const double grow = kDepthShare / (1.0 - kDepthShare);
    // With share 0.25, grow is 1/3: a face 300 wide and 150 tall gives a box 100 pixels wider on
    // the right and 50 taller on top, and Project then puts the front face back at 300 by 150
    // inside it.
    return {left, top - static_cast<int>(std::lround(grow * (bottom - top))),
            right + static_cast<int>(std::lround(grow * (right - left))), bottom};
}

ObliqueProjectionPainter& ObliqueProjectionPainter::Instance()
{
    // A function-local static, built on the first call.
    static ObliqueProjectionPainter painter;
    return painter;
}

bool ObliqueProjectionPainter::IsPerspective(const ChartModel& model)
{
    const ChartAxis* depth = model.Axis(5);
    // Without a depth axis the layout is never perspective.
    if (!depth)
        return false;
    const auto it = depth->flags.find("10");
    // Perspective only when the flag is present and equal to 0; a missing flag gives false.
    return it != depth->flags.end() && it->second == 0;
}

ObliqueProjectionPainter::Pixel ObliqueProjectionPainter::Project(double u, double v, double d, int left, int top,
                                                                  int right, int bottom)
{
    // For an area 0..400 by 0..200 with share 0.25, dx is 100 and dy 50: u 1, v 0 maps to (300,
    // 200) at d 0 and to (400, 150) at d 1, so depth shifts points right and up.
    const double w = right - left, h = bottom - top;
    const double dx = kDepthShare * w, dy = kDepthShare * h;
    return {left + u * (w - dx) + d * dx, bottom - v * (h - dy) - d * dy};
}

int ObliqueProjectionPainter::LevelColor(double share)
{
    // Blue through green to red.
    share = std::clamp(share, 0.0, 1.0);
    // Share 0 gives pure blue, 0.5 gives r 127, g 255, b 127, and 1 gives pure red. Red goes in
    // the low byte, the order QPainterCanvas::Color unpacks.
    const int r = static_cast<int>(255 * std::clamp(2 * share - 0.5, 0.0, 1.0));
    const int g = static_cast<int>(255 * (1 - std::abs(2 * share - 1)));
    const int b = static_cast<int>(255 * std::clamp(1.5 - 2 * share, 0.0, 1.0));
    return r | (g << 8) | (b << 16);
}

void ObliqueProjectionPainter::Paint(const ChartModel& model, ChartCanvas& canvas, int left, int top, int right,
                                     int bottom)
{
    // Only a QPainterCanvas gets painted; with any other canvas nothing is drawn.
    auto* qcanvas = dynamic_cast<QPainterCanvas*>(&canvas);
    if (!qcanvas)
        return;
    QPainter& p = qcanvas->Painter();
    const bool logX = model.Axis(4) && model.Axis(4)->logarithmic;
    const bool perspective = IsPerspective(model);
    // The painter's state is saved so the pen, brush and render hints set below, including the
    // ones PaintSeparateLines switches, go back to the caller's.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The frame is drawn first so that every slice painted after it covers it.
    if (HasProjection(model))
        PaintBackFrame(p, left, top, right, bottom);
    PaintSeparateLines(model, p, left, top, right, bottom);
    for (int si = 0; si < model.SeriesCount(); ++si) {
        const ChartSeries& s = *model.Series(si);
        // Empty series are skipped here because slices.front() and back() are read below.
        if (!s.active || (s.kind != ChartSeries::Points3D && s.kind != ChartSeries::Surface) || s.Count() == 0)
            continue;
        const std::vector<Slice> slices = Slices(s);
        double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (const Slice& slice : slices) {
            for (double x : slice.x)
                if (!logX || x > 0) {
                    xmin = std::min(xmin, x);
                    xmax = std::max(xmax, x);
                }
            for (double y : slice.y) {
                ymin = std::min(ymin, y);
                ymax = std::max(ymax, y);
            }
        }
        MappedRange(model, 4, xmin, xmax);
        MappedRange(model, 1, ymin, ymax);
        // A range still empty after the axes' override is widened by 1, so the divisions in uOf
        // and at stay finite.
        if (!(xmax > xmin))
            xmax = xmin + 1;
        if (!(ymax > ymin))
            ymax = ymin + 1;
        const double zmin = slices.front().z, zmax = slices.back().z;
        auto uOf = [&](double x) {
            if (logX)
                return x > 0 ? std::log(x / xmin) / std::log(xmax / xmin) : 0.0;
            return (x - xmin) / (xmax - xmin);
        };
        auto dOf = [&](double z) {
            const double d = zmax > zmin ? (z - zmin) / (zmax - zmin) : 0.0;
            // In perspective the depth is flipped, so the largest z is at the front (d 0).
            return perspective ? 1.0 - d : d;
        };
        auto at = [&](double x, double y, double z) {
            const Pixel px = Project(uOf(x), (y - ymin) / (ymax - ymin), dOf(z), left, top, right, bottom);
            return QPointF(px.x, px.y);
        };
        // Back to front.
        std::vector<int> order(slices.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // Indices sorted by falling d, so the farthest slice is drawn first and nearer ones
        // overdraw it.
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return dOf(slices[static_cast<size_t>(a)].z) > dOf(slices[static_cast<size_t>(b)].z); });

        if (s.kind == ChartSeries::Points3D) {
            for (int index : order) {
                const Slice& slice = slices[static_cast<size_t>(index)];
                QPolygonF shape;
                // The curve is closed down to the floor (ymin) under its first and last x, so the
                // fill reaches the floor.
                shape << at(slice.x.front(), ymin, slice.z);
                for (size_t i = 0; i < slice.x.size(); ++i)
                    if (!logX || slice.x[i] > 0)
                        shape << at(slice.x[i], slice.y[i], slice.z);
                shape << at(slice.x.back(), ymin, slice.z);
                // Farther slices are paler: d 1 moves the series colour 60% toward white, while
                // the front slice keeps it; the outline is a darker shade of the fill.
                const int fill = Blend(s.color, 0.6 * dOf(slice.z));
                const QColor fillColor = QPainterCanvas::Color(fill);
                p.setBrush(fillColor);
                p.setPen(QPen(fillColor.darker(160), 1));
                p.drawPolygon(shape);
            }
        } else {
            // Neighbouring slices in drawing order are paired, the farther one as back. Points are
            // paired by index, up to the shorter slice's count.
            for (size_t k = 0; k + 1 < order.size(); ++k) {
                const Slice& back = slices[static_cast<size_t>(order[k])];
                const Slice& front = slices[static_cast<size_t>(order[k + 1])];
                const size_t n = std::min(back.x.size(), front.x.size());
                // Quads narrower than two pixels are joined: a pixel shows one colour anyway.
                std::vector<size_t> kept;
                double lastX = -INFINITY;
                for (size_t i = 0; i < n; ++i) {
                    if (logX && (front.x[i] <= 0 || back.x[i] <= 0))
                        continue;
                    const double px = at(front.x[i], front.y[i], front.z).x();
                    // A point is kept when its front pixel x is at least 2 past the last kept one,
                    // and the last point always: pixels 10, 11, 12.5, 13 keep indices 0, 2 and 3,
                    // and the skipped points fold into wider quads.
                    if (px - lastX >= 2.0 || i + 1 == n) {
                        kept.push_back(i);
                        lastX = px;
                    }
                }
                for (size_t q = 0; q + 1 < kept.size(); ++q) {
                    const size_t i = kept[q], j = kept[q + 1];
                    QPolygonF quad;
                    quad << at(back.x[i], back.y[i], back.z) << at(back.x[j], back.y[j], back.z)
                         << at(front.x[j], front.y[j], front.z) << at(front.x[i], front.y[i], front.z);
                    // The quad's colour comes from the mean of its four corner levels as a share
                    // of the y range; the pen takes the same colour so neighbouring quads meet
                    // without visible seams.
                    const double level = (back.y[i] + back.y[j] + front.y[i] + front.y[j]) / 4;
                    const QColor c = QPainterCanvas::Color(LevelColor((level - ymin) / (ymax - ymin)));
                    p.setBrush(c);
                    p.setPen(QPen(c, 1));
                    p.drawPolygon(quad);
                }
            }
        }
        // Each 3-D series draws the depth axis for its own z range, after its slices.
        PaintDepthAxis(model, p, zmin, zmax, left, top, right, bottom);
    }
    p.restore();
}

void ObliqueProjectionPainter::PaintSeparateLines(const ChartModel& model, QPainter& p, int left, int top, int right,
                                                  int bottom)
{
    // Each slice a series of its own, at the depth its flag gives: drawn from the back to the
    // front, each filled below with the wall's white so that nearer slices hide what lies
    // behind them.
    std::vector<const ChartSeries*> slices;
    for (int si = 0; si < model.SeriesCount(); ++si) {
        const ChartSeries& s = *model.Series(si);
        // Only active depth slices that hold points are drawn.
        if (s.active && s.Count() > 0 && IsDepthSlice(s))
            slices.push_back(&s);
    }
    if (slices.empty())
        return;
    const bool logX = model.Axis(4) && model.Axis(4)->logarithmic;
    const bool perspective = IsPerspective(model);
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY, zmin = INFINITY, zmax = -INFINITY;
    for (const ChartSeries* s : slices) {
        // The z range comes from the slices' depth flags, not from their data; the flag is
        // present, as IsDepthSlice checked.
        const double z = s->flags.at(kDepthFlag);
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
        for (int i = 0; i < s->Count(); ++i) {
            // Null points and non-positive x on a log axis are left out of the extents.
            if (s->IsNull(i) || (logX && !(s->XValue(i) > 0)))
                continue;
            xmin = std::min(xmin, s->XValue(i));
            xmax = std::max(xmax, s->XValue(i));
            ymin = std::min(ymin, s->YValue(i));
            ymax = std::max(ymax, s->YValue(i));
        }
    }
    MappedRange(model, 4, xmin, xmax);
    MappedRange(model, 1, ymin, ymax);
    if (!(xmax > xmin))
        xmax = xmin + 1;
    if (!(ymax > ymin))
        ymax = ymin + 1;
    auto dOf = [&](double z) {
        const double d = zmax > zmin ? (z - zmin) / (zmax - zmin) : 0.0;
        return perspective ? 1.0 - d : d;
    };
    auto at = [&](double x, double y, double d) {
        // Unlike Paint's uOf, this mapping has no guard for x ≤ 0, so its callers filter those
        // points first.
        const double u = logX ? std::log(x / xmin) / std::log(xmax / xmin) : (x - xmin) / (xmax - xmin);
        const Pixel px = Project(u, (y - ymin) / (ymax - ymin), d, left, top, right, bottom);
        return QPointF(px.x, px.y);
    };
    // A stable sort keeps the model's order among slices of equal depth, so a later series draws
    // over an earlier one at the same depth.
    std::stable_sort(slices.begin(), slices.end(), [&](const ChartSeries* a, const ChartSeries* b) {
        return dOf(a->flags.at(kDepthFlag)) > dOf(b->flags.at(kDepthFlag));
    });
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ChartSeries* s : slices) {
        const double d = dOf(s->flags.at(kDepthFlag));
        QPolygonF line;
        for (int i = 0; i < s->Count(); ++i)
            if (!s->IsNull(i) && !(logX && !(s->XValue(i) > 0)) && s->XValue(i) >= xmin && s->XValue(i) <= xmax)
                line << at(s->XValue(i), s->YValue(i), d);
        // A line and its area need at least two points.
        if (line.size() < 2)
            continue;
        QPolygonF area = line;
        // The area is closed down to the floor at the slice's own depth and filled white, hiding
        // the lines of the slices behind.
        area << QPointF(line.back().x(), at(xmax, ymin, d).y()) << QPointF(line.front().x(), at(xmin, ymin, d).y());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(area);
        // The series pen's colour when that pen is visible, else the series colour; the width is
        // at least 1.
        const int color = s->pen.visible ? s->pen.color : s->color;
        p.setPen(QPen(QPainterCanvas::Color(color), std::max(1, s->pen.width)));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // One depth axis for all slices, over the flags' range.
    PaintDepthAxis(model, p, zmin, zmax, left, top, right, bottom);
}

void ObliqueProjectionPainter::PaintBackFrame(QPainter& p, int left, int top, int right, int bottom)
{
    // The edges of the room behind the front face (the floor, the left and the back wall), drawn
    // first in the grid's grey: the slices standing in it hide what lies behind them.
    auto at = [&](double u, double v, double d) {
        const Pixel px = Project(u, v, d, left, top, right, bottom);
        return QPointF(px.x, px.y);
    };
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
    // Edges leaving the front face's left corners toward the back, then the back wall's four
    // edges.
    p.drawLine(at(0, 0, 0), at(0, 0, 1));
    p.drawLine(at(0, 1, 0), at(0, 1, 1));
    p.drawLine(at(0, 0, 1), at(1, 0, 1));
    p.drawLine(at(0, 0, 1), at(0, 1, 1));
    p.drawLine(at(0, 1, 1), at(1, 1, 1));
    p.drawLine(at(1, 0, 1), at(1, 1, 1));
}

void ObliqueProjectionPainter::PaintDepthAxis(const ChartModel& model, QPainter& p, double zmin, double zmax,
                                              int left, int top, int right, int bottom)
{
    const ChartAxis* axis = model.Axis(5);
    // Nothing without a visible depth axis or with a NaN range; a range of one z value still
    // draws.
    if (!axis || !axis->visible || !(zmax >= zmin))
        return;
    const bool perspective = IsPerspective(model);
    auto dOf = [&](double z) {
        const double d = zmax > zmin ? (z - zmin) / (zmax - zmin) : 0.0;
        return perspective ? 1.0 - d : d;
    };
    // Along the floor's right edge, from the front slice to the back one.
    auto at = [&](double d) {
        const Pixel px = Project(1.0, 0.0, d, left, top, right, bottom);
        return QPointF(px.x, px.y);
    };
    const QColor ink = QPainterCanvas::Color(axis->labelColor);
    p.setPen(QPen(ink, 1));
    p.drawLine(at(0.0), at(1.0));
    const QFontMetrics metrics(p.font());
    const double step = NiceStep(zmax - zmin, 5);
    double widest = 0;
    // Ticks at multiples of the step from the first one at or above zmin; the 1e-9 step tolerance
    // keeps a tick falling on zmax despite rounding. Range 0..37 gives step 10 and ticks 0, 10,
    // 20, 30.
    for (double z = std::ceil(zmin / step) * step; z <= zmax + 1e-9 * step; z += step) {
        const QPointF t = at(dOf(z));
        p.drawLine(t, t + QPointF(5, 0));
        // At the front corner the frequency axis' last label stands: the depth's tick goes
        // without a number there.
        if (dOf(z) < 0.04)
            continue;
        // A sum of steps that should be 0 can land a hair off it, so near-zero values are shown as
        // 0.
        const double shown = std::abs(z) < 1e-9 * step ? 0.0 : z;
        const QString label = QString::number(shown, 'g', 6);
        // The widest label is measured so the title can stand clear of all labels.
        widest = std::max<double>(widest, metrics.horizontalAdvance(label));
        p.drawText(t + QPointF(8, metrics.ascent() / 2.0), label);
    }
    const QString title = AfxTextToQt(axis->title).trimmed();
    if (title.isEmpty())
        return;
    p.setPen(QPainterCanvas::Color(axis->titleColor));
    // The title's first place: beside the middle of the axis, 12 pixels past the widest label and
    // a little below.
    QPointF mid = (at(0.0) + at(1.0)) / 2 + QPointF(12 + widest, metrics.ascent() + 2);
    // Beside the labels where the chart has room; else moved in (and a line down, clear of the
    // labels) so that the whole title shows.
    const double edge = p.hasClipping() ? p.clipBoundingRect().right() : (p.device() ? p.device()->width() : right);
    const double room = edge - 4.0 - metrics.horizontalAdvance(title);
    // When the title would pass 4 pixels short of that limit, it moves left to fit, though not
    // left of 0, and one line down.
    if (mid.x() > room)
        mid = QPointF(std::max(0.0, room), mid.y() + metrics.height());
    p.drawText(mid, title);
}
