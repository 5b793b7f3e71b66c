/*
 * Draws the time window of an impulse-response chart as named chart series and lets the user drag
 * it. Each drawing method finds its series by name, removes or rebuilds it, and places it from
 * limits read through TimeWindowLimits on the Context's window record, so the Context must be set
 * before drawing; without a window record most methods return false or 0. A left click on a line
 * or the shape picks a drag kind. Each mouse move writes new limits back into the record, calls
 * limitsMoved and redraws the dragged line, and the mouse-up applies a last move and ends the
 * drag.
 */
#include "charts/CTimeWindowTracker.h"

#include <cmath>

#include "chart/ChartModel.h"
#include "core/CAxisType.h"
#include "core/TimeWindowLimits.h"
#include "core/TimeWindowSettings.h"
#include "core/ValueFormatting.h"
#include "dsp/FFTWindows.h"
#include "mlib/Shape.h"
#include "platform/PromptService.h"

// Base names of the lower line, upper line and shape series; short-window series add "Short" and
// harmonic ones their harmonic number, so "TimeWindowEnd3" is harmonic 3's upper line.
const char* const CTimeWindowTracker::kNames[3] = {"TimeWindowStart", "TimeWindowEnd", "TimeWindowShape"};

namespace {

const char* const kShort = "Short";
const char* const kReflections = "FirstReflectionsMap";
// Colour of the line redrawn during a drag.
constexpr int kDragGrey = 0x323232;

}  // namespace

CTimeWindowTracker::CTimeWindowTracker(ChartModel& chart) : m_chart(chart) {}

// Linear search for the first series with exactly this name; -1 when there is none.
int CTimeWindowTracker::FindSeries(const CString& name) const
{
    for (int i = 0; i < m_chart.SeriesCount(); ++i)
        if (m_chart.Series(i)->name == name)
            return i;
    return -1;
}

// Does nothing when no series has the name; m_bRemoving is true only during the chart removal, so
// code reacting to it can check IsRemoving().
void CTimeWindowTracker::RemoveSeriesNamed(const CString& name)
{
    const int i = FindSeries(name);
    if (i < 0)
        return;
    m_bRemoving = true;
    m_chart.RemoveSeries(i);
    m_bRemoving = false;
}

// Removes only the series with the exact base names; the -1 drag position makes the next
// shape-drag move record its position without moving the window.
void CTimeWindowTracker::RemoveWindowLines()
{
    for (const char* name : kNames)
        RemoveSeriesNamed(name);
    m_dLastDragX = -1.0;
    m_bRemoving = false;
}

// Walks backwards so that removing series i leaves the indices still to visit unchanged. A name
// matches only when it is strictly longer than a base name and starts with it, so "TimeWindowEnd2"
// and "TimeWindowShapeShort" go but "TimeWindowEnd" itself stays; the break keeps a removed index
// from being tested against the next prefix.
void CTimeWindowTracker::RemoveWindowSeriesByPrefix()
{
    for (int i = m_chart.SeriesCount() - 1; i >= 0; --i) {
        const CString& name = m_chart.Series(i)->name;
        for (const char* prefix : kNames) {
            const int n = static_cast<int>(CString(prefix).GetLength());
            if (name.GetLength() > n && name.Left(n) == prefix) {
                m_bRemoving = true;
                m_chart.RemoveSeries(i);
                m_bRemoving = false;
                break;
            }
        }
    }
}

void CTimeWindowTracker::RemoveAllWindowSeries()
{
    RemoveWindowLines();
    RemoveWindowSeriesByPrefix();
    RemoveSeriesNamed(kReflections);
    // Picture tools are deleted from the last index down, for the same reason as the series loop.
    for (int t = m_chart.ToolCount() - 1; t >= 0; --t)
        if (m_chart.Tool(t)->type == ChartTool::Picture)
            m_chart.DeleteTool(t);
    m_HarmonicWindows.clear();
    m_bHarmonicWindows = false;
}

CString CTimeWindowTracker::UnitLabel() const
{
    // Labels for units 0 to 3; any other unit gets an empty label.
    static const char* const labels[] = {"sp", "ms", "m", "ft"};
    const int u = m_context.unit;
    return u >= 0 && u < 4 ? labels[u] : "";
}

// Returns 0 when there is no curve callback, no curve, or the sample lies outside the curve, so
// the texts show 0 rather than failing.
double CTimeWindowTracker::CurveValue(int sample) const
{
    const ChartSeries* curve = m_context.activeCurve ? m_context.activeCurve() : nullptr;
    if (!curve || sample < 0 || sample >= curve->Count())
        return 0.0;
    return curve->YValue(sample);
}

// which 0 is the lower limit and 1 the upper; returns the record's value in the Context unit and
// sets samples to the same limit in samples. With a missing record or source, or any other which,
// it returns 0 and leaves samples as the caller set it.
double CTimeWindowTracker::GetLimit(int which, int& samples)
{
    if (!m_context.window || !m_context.source || (which != 0 && which != 1))
        return 0.0;
    TimeWindowLimits limits(*m_context.window, *m_context.source, m_context.unit, m_context.speedOfSound);
    if (which == 0) {
        samples = limits.GetLowerLimitSamples();
        return m_context.window->lowerLimit;
    }
    samples = limits.GetUpperLimitSamples();
    return m_context.window->upperLimit;
}

// The short window ends its length after the lower limit: a lower limit of 2 ms and a length of 5
// ms give 7 ms, and samples gets that value converted and truncated toward zero.
double CTimeWindowTracker::GetShortWindowEnd(int& samples)
{
    if (!m_context.window || !m_context.source)
        return 0.0;
    TimeWindowLimits limits(*m_context.window, *m_context.source, m_context.unit, m_context.speedOfSound);
    const double value = m_context.window->lowerLimit + limits.GetShortWindowLength(m_context.unit);
    samples = static_cast<int>(std::trunc(limits.UnitToSamples(m_context.unit, value)));
    return value;
}

// Uses the first harmonic window entry with this harmonic; its sample position is truncated into
// samples, then converted to the Context unit. Returns 0 with samples untouched when no entry
// matches, and 0 with samples set when the record or source is missing.
double CTimeWindowTracker::GetHarmonicLimit(int which, int harmonic, int& samples)
{
    for (const HarmonicWindow& h : m_HarmonicWindows) {
        if (h.harmonic != harmonic)
            continue;
        const double s = which == 0 ? h.startSample : h.endSample;
        samples = static_cast<int>(std::trunc(s));
        if (!m_context.window || !m_context.source)
            return 0.0;
        TimeWindowLimits limits(*m_context.window, *m_context.source, m_context.unit, m_context.speedOfSound);
        return limits.SamplesToUnit(m_context.unit, s);
    }
    return 0.0;
}

// Besides answering, this has a side effect: for the upper line of a fixed-size window it shows
// the message, opens the time-window dialog and returns true. Harmonic lines are not counted as
// window lines.
bool CTimeWindowTracker::IsWindowLineSeries(const CString& name)
{
    if (name == CString(kNames[1]) && m_context.window && m_context.window->useFixedSize == 1) {
        AfxMessageBox("If you want to change the upper window limit, check the radio button 'Upper limit' in the "
                      "'Plot->Plot Type Settings->Time window...' dialog box. This dialog box will now be displayed.\n"
                      "If you want to drag the time window, use the lower limit.");
        if (m_context.runTimeWindowDialog)
            m_context.runTimeWindowDialog();
        return true;
    }
    return name == CString(kNames[0]) || name == CString(kNames[1]) || name == CString(kNames[2]) ||
           name == CString(kNames[1]) + kShort;
}

bool CTimeWindowTracker::PlaceLine(int index, double axisMin, double axisMax, int color, int width, int penStyle,
                                   bool recreate, int harmonic, bool shortWindow)
{
    // Fails without any series, with an index other than 0 (lower) or 1 (upper), or without a
    // window record.
    if (m_chart.SeriesCount() < 1 || (index != 0 && index != 1) || !m_context.window)
        return false;
    // The short-window suffix wins over a harmonic number, so a short line never carries one.
    CString name = kNames[index];
    if (shortWindow)
        name += kShort;
    else if (harmonic > 0)
        name += CString::Formatted("%d", harmonic);
    // Only plot type 0 shows the window; for any other type, or with the display off, the line is
    // removed.
    if (!m_context.displayTimeWindow || m_context.plotType != 0) {
        RemoveSeriesNamed(name);
        return false;
    }
    int i = FindSeries(name);
    if (i >= 0 && recreate) {
        RemoveSeriesNamed(name);
        i = -1;
    }
    // A new lower line draws the early-reflections picture first; main and short lines get cursor
    // -14, while harmonic lines keep the default.
    if (i < 0) {
        if (index == 0)
            DrawEarlyReflectionsPicture(recreate);
        i = m_chart.AddSeries(ChartSeries::Shape);
        ChartSeries& s = *m_chart.Series(i);
        s.name = name;
        s.title = name;
        s.showInLegend = false;
        if (harmonic < 1)
            s.cursor = -14;
    }

    int loSamples = 0, xSamples = 0;
    double lo = 0, x = 0;
    // Both limits are read even for the lower line, because the upper line's text needs the lower
    // limit for dx and dy; for index 0, x then becomes the lower limit.
    if (shortWindow) {
        lo = GetLimit(0, loSamples);
        x = GetShortWindowEnd(xSamples);
    } else if (harmonic > 0) {
        lo = GetHarmonicLimit(0, harmonic, loSamples);
        x = GetHarmonicLimit(1, harmonic, xSamples);
    } else {
        lo = GetLimit(0, loSamples);
        x = GetLimit(1, xSamples);
    }
    if (index == 0) {
        x = lo;
        xSamples = loSamples;
    }

    ChartSeries& s = *m_chart.Series(i);
    s.inAutoRange = false;
    s.shapeStyle = 0;
    // The line spans 10% to 90% of the axis range: an axis from -60 to 0 gives -54 to -6.
    s.shapeY0 = axisMin + 0.1 * (axisMax - axisMin);
    s.shapeY1 = axisMin + 0.9 * (axisMax - axisMin);
    // x is converted to a pixel, widened by half on each side, truncated and converted back; width
    // 0 on a main line at pixel 100.3 gives pixels 99 and 100. A non-finite pixel collapses the
    // shape onto x.
    const double p = m_chart.CalcPosValue(ChartAxis::Bottom, x);
    const double half = harmonic < 1 ? width + 0.5 : width - 0.5;
    if (std::isfinite(p)) {
        s.shapeX0 = m_chart.CalcPosPoint(ChartAxis::Bottom, std::trunc(p - half));
        s.shapeX1 = m_chart.CalcPosPoint(ChartAxis::Bottom, std::trunc(p + half));
    } else {
        s.shapeX0 = s.shapeX1 = x;
    }
    s.pen = ChartPen{color, 1, penStyle, false};
    s.color = color;
    s.active = true;

    const TimeWindowSettings& w = *m_context.window;
    // With texts off, the line stays placed and its texts are cleared.
    if (!w.displayText) {
        s.shapeText.clear();
        return true;
    }
    const ChartSeries* curve = m_context.activeCurve ? m_context.activeCurve() : nullptr;
    // Without an active curve the line is already placed, but false is returned and its old texts
    // stay.
    if (!curve)
        return false;
    const double yLo = CurveValue(loSamples);
    const double yX = CurveValue(xSamples);
    s.shapeText.clear();
    s.marksVisible = true;
    const bool inside = w.textInside == 1;
    // Inside the window the lower line's text stands on its right, the upper line's on its left.
    s.shapeTextLeft = index == 0 ? !inside : inside;
    const CString unit = UnitLabel();
    const CString h = harmonic > 0 ? CString::Formatted("H%d ", harmonic) : CString();
    if (index == 0) {
        // Six blank lines, as many as the upper line's text has.
        if (inside)
            for (int k = 0; k < 6; ++k)
                s.shapeText.push_back(" ");
        s.shapeText.push_back(h + "Lower limit");
        s.shapeText.push_back("x=" + FormatValueAuto(lo) + " " + unit);
        s.shapeText.push_back("y=" + FormatValueAuto(yLo));
    } else {
        // Same order as kWindowFunctions; ValidType() picks the row.
        static const char* const types[9] = {"Rectangular", "Blackman-Harris (full)", "Hann(ing)/Cosine (full)",
                                             "Hamming (full)", "Kaiser-Bessel (full)", "Blackman-Harris (half)",
                                             "Hann(ing)/Cosine (half)", "Hamming (half)", "Kaiser-Bessel (half)"};
        s.shapeText.push_back(CString("Type: ") + types[w.ValidType()]);
        // With limits of 2 and 12 ms, dx is 10 ms and dy is the curve value at the upper sample
        // minus the value at the lower one.
        s.shapeText.push_back("dx=" + FormatValueAuto(x - lo) + " " + unit);
        s.shapeText.push_back("dy=" + FormatValueAuto(yX - yLo));
        s.shapeText.push_back(shortWindow ? CString("Short window") : h + "Upper limit");
        s.shapeText.push_back("x=" + FormatValueAuto(x) + " " + unit);
        s.shapeText.push_back("y=" + FormatValueAuto(yX));
    }
    return true;
}

void CTimeWindowTracker::DrawEarlyReflectionsPicture(bool recreate)
{
    if (FindSeries(kReflections) >= 0 && recreate)
        RemoveSeriesNamed(kReflections);
    const auto removePictures = [this] {
        for (int t = m_chart.ToolCount() - 1; t >= 0; --t)
            if (m_chart.Tool(t)->type == ChartTool::Picture)
                m_chart.DeleteTool(t);
    };
    const ChartSeries* curve = m_context.activeCurve ? m_context.activeCurve() : nullptr;
    // The picture sits on the curve's largest value after the lower limit: without the curve
    // there is nothing to place it on.
    if (m_context.yAxisType != 0 || !m_context.window || !m_context.window->earlyReflectionPicture || !curve) {
        removePictures();
        return;
    }
    // The picture follows the lower limit; a limit outside the curve removes the picture tools.
    int n = 0;
    GetLimit(0, n);
    if (n < 0 || n >= curve->Count()) {
        removePictures();
        return;
    }
    // Reuses the last picture tool; only a new tool gets the Context's picture path.
    int tool = -1;
    for (int t = 0; t < m_chart.ToolCount(); ++t)
        if (m_chart.Tool(t)->type == ChartTool::Picture)
            tool = t;
    if (tool < 0) {
        tool = m_chart.AddTool(ChartTool::Picture);
        m_chart.Tool(tool)->picturePath = m_context.picturePath;
    }
    RemoveSeriesNamed(kReflections);
    const int i = m_chart.AddSeries(ChartSeries::Shape);
    ChartSeries& s = *m_chart.Series(i);
    s.name = kReflections;
    s.showInLegend = false;
    s.inAutoRange = false;

    // Searches the lower-limit sample and up to 49 after it for the largest value, and the strict
    // > keeps the first maximum. A lower limit at sample 100 with the peak at 112 places the
    // picture at 112.
    double yMax = curve->YValue(n);
    int best = 0;
    for (int k = 0; k < 50 && n + k < curve->Count(); ++k)
        if (curve->YValue(n + k) > yMax) {
            yMax = curve->YValue(n + k);
            best = k;
        }
    n += best;
    TimeWindowLimits limits(*m_context.window, *m_context.source, m_context.unit, m_context.speedOfSound);
    // The box runs from 7 before to 123 after the peak in the Context unit, and from 17 above to
    // 37 below the peak value; the shape's pen is hidden and the picture tool is bound to this
    // series index.
    const double x = limits.SamplesToUnit(m_context.unit, n);
    s.shapeX0 = x - 7;
    s.shapeX1 = x + 123;
    s.shapeY0 = yMax + 17;
    s.shapeY1 = yMax - 37;
    s.pen.visible = false;
    m_chart.Tool(tool)->series = i;
}

bool CTimeWindowTracker::DrawWindowShape(double axisMin, double axisMax, int color, int penStyle, int width,
                                         bool onlyIfExists, bool shortWindow, int harmonic)
{
    if (!m_context.window || m_chart.SeriesCount() < 1)
        return false;
    // Unlike PlaceLine, the name can carry both the Short and the harmonic suffix.
    CString name = kNames[2];
    if (shortWindow)
        name += kShort;
    if (harmonic > 0)
        name += CString::Formatted("%d", harmonic);
    // With onlyIfExists, only a shape already shown is redrawn. The shape is always removed and
    // added again, and with the display off it stays removed; autoRepaint is switched off here and
    // this method does not switch it back on.
    if (FindSeries(name) < 0 && onlyIfExists)
        return false;
    m_chart.autoRepaint = false;
    RemoveSeriesNamed(name);
    if (!m_context.displayTimeWindow)
        return false;
    const int i = m_chart.AddSeries(ChartSeries::FastLine);
    ChartSeries& s = *m_chart.Series(i);
    if (harmonic <= 0 && !shortWindow)
        s.cursor = -9;
    s.name = name;
    s.title = name;
    s.showInLegend = false;
    s.inAutoRange = false;
    s.color = color;
    s.pen = ChartPen{color, width, penStyle, true};

    int a = 0, b = 0;
    double lo = 0, hi = 0;
    if (shortWindow) {
        lo = GetLimit(0, a);
        hi = GetShortWindowEnd(b);
    } else if (harmonic > 0) {
        lo = GetHarmonicLimit(0, harmonic, a);
        hi = GetHarmonicLimit(1, harmonic, b);
    } else {
        lo = GetLimit(0, a);
        hi = GetLimit(1, b);
    }
    const TimeWindowSettings& w = *m_context.window;
    // Harmonics 2 and up are drawn with shape code 0 as a full window; the main, short and
    // first-harmonic shapes use the record's shape.
    const int code = harmonic < 2 ? w.WindowShape() : 0;
    const bool half = harmonic < 2 && w.IsHalfWindow();
    mlib::M<double> shape;
    // A failed computation, or fewer than 50 points, falls back to 50 ones.
    if (!ComputeFFTWindow(shape, static_cast<unsigned>(code), 1, 50, half) || shape.numel() < 50)
        shape = mlib::ones(50, 1);
    // Gives 50 points spaced evenly from the lower to the upper limit, with a step of (hi-lo)/49;
    // on an axis from -60 to 0, a shape value of 1 sits at -6 and 0 at -54. The matrix is indexed
    // from 1.
    for (int k = 0; k < 50; ++k)
        s.AddXY(lo + k * (hi - lo) / 49.0, axisMin + (0.8 * shape(k + 1) + 0.1) * (axisMax - axisMin));
    s.active = true;
    return true;
}

bool CTimeWindowTracker::OnClickSeries(int series, int, int button, int, int x, int)
{
    // Only button 1 can start a drag.
    if (button != 1 || series < 0 || series >= m_chart.SeriesCount())
        return false;
    const CString name = m_chart.Series(series)->name;
    if (name == CString(kNames[1]) && m_context.window && m_context.window->useFixedSize == 1) {
        // The upper line of a fixed-length window follows the lower one: the user is told where
        // to change it, and nothing is dragged.
        IsWindowLineSeries(name);
        return true;
    }
    // Drag kinds are 0 for the lower line, 1 for the upper, 2 for the shape (moving both limits)
    // and 3 for the short-window end; any other series returns false. The start position is kept
    // for kinds 0 to 2, and only kind 2 reads it.
    if (name == CString(kNames[1]) + kShort)
        m_nDragKind = 3;
    else if (name == CString(kNames[0]))
        m_nDragKind = 0;
    else if (name == CString(kNames[1]))
        m_nDragKind = 1;
    else if (name == CString(kNames[2]))
        m_nDragKind = 2;
    else
        return false;
    if (m_nDragKind <= 2)
        m_dLastDragX = m_chart.CalcPosPoint(ChartAxis::Bottom, x);
    return true;
}

bool CTimeWindowTracker::OnMouseMove(int, int x, int)
{
    // Returns false when no drag is in progress (kind -1).
    if (m_nDragKind < 0 || m_nDragKind > 3 || !m_context.window || !m_context.source)
        return false;
    const double xv = m_chart.CalcPosPoint(ChartAxis::Bottom, x);
    const int unit = m_context.unit;
    TimeWindowSettings& w = *m_context.window;
    TimeWindowLimits limits(w, *m_context.source, unit, m_context.speedOfSound);
    switch (m_nDragKind) {
    case 0:
        limits.UpdateLimitsFromLower(unit, xv);
        break;
    case 1:
        limits.GetLowerLimitSamples();
        limits.UpdateUpperLimit(unit, xv);
        break;
    case 2:
        // A drag that starts at or before the axis origin moves nothing until it reaches it.
        if (m_dLastDragX > 0) {
            const double delta = xv - m_dLastDragX;
            // The upper limit is saved before the lower one moves, so both shift by the same delta
            // even if moving the lower limit changes the record's upper. Limits of 2 and 12, a
            // last position of 5 and a pointer at 6 give 3 and 13.
            const double upper = w.upperLimit;
            limits.UpdateLimitsFromLower(unit, w.lowerLimit + delta);
            limits.UpdateUpperLimit(unit, upper + delta);
        }
        m_dLastDragX = xv;
        break;
    case 3:
        limits.GetLowerLimitSamples();
        limits.SetShortWindowEnd(unit, xv);
        break;
    }
    double lo = 0, hi = 0;
    // The line's height comes from the left axis range; limitsMoved runs before the redraw.
    m_chart.AxisRange(ChartAxis::Left, &lo, &hi);
    if (m_context.limitsMoved)
        m_context.limitsMoved();
    // The dragged line is redrawn in the drag colour with width 0 and pen style 0, without being
    // recreated; a shape drag redraws only the lower line.
    if (m_nDragKind == 3)
        PlaceLine(1, lo, hi, kDragGrey, 0, 0, false, 0, true);
    else
        PlaceLine(m_nDragKind == 2 ? 0 : m_nDragKind, lo, hi, kDragGrey, 0, 0, false);
    return true;
}

bool CTimeWindowTracker::OnMouseUp(int button, int shift, int x, int y)
{
    if (button != 1)
        return false;
    // The release position is applied as a last move before the drag ends, so a release with no
    // move before it still sets the limit.
    OnMouseMove(shift, x, y);
    m_nDragKind = -1;
    return true;
}
