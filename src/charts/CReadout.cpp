/*
 * Turns a plot's cursor position into status-bar texts. BuildTexts chooses a series (the cursor
 * tool's own series, otherwise the active channel's curve), reads the point nearest the cursor and
 * formats x and y. With a marker cursor it also formats dx and dy and writes the result into an
 * annotation tool. WritePanes only sends the stored texts, so BuildTexts must run before it.
 */
#include "charts/CReadout.h"

#include "charts/CPlot.h"
#include "charts/PlotHooks.h"
#include "core/ValueFormatting.h"

namespace {

// The point of a series nearest to x (the only one of a one-point series).
int PointAt(const ChartSeries& s, double x) { return s.Count() == 1 ? 0 : CPlot::FindNearestValueIndex(s.XValues(), x); }

}  // namespace

bool CReadout::BuildTexts(PlotHooks& hooks, CPlot& plot, bool useGivenPoint, double x, double y)
{
    CString xText = "-", yText = "-", dxText, dyText;
    m_status.Empty();
    const ChartModel& chart = plot.Chart();
    const int cursorTool = plot.FindCursorToolIndex();
    int series = -1;
    if (const ChartTool* cursor = chart.Tool(cursorTool); cursor && cursor->series >= 0)
        series = cursor->series;
    else
        series = plot.FindCurveIndex(hooks.ActivePlotChannel());
    const ChartSeries* s = chart.Series(series);
    bool read = false;
    // With no series or no points, x and y stay "-" and the differences stay empty.
    if (s && s->Count() > 0) {
        const ChartTool* cursor = chart.Tool(cursorTool);
        const double x0 = cursor ? cursor->x : plot.GetPointerX();
        // The cursor tool's x is used, or the plot's pointer when there is no cursor.
        const int index = PointAt(*s, x0);
        double value = s->YValue(index);
        m_channel = hooks.ActivePlotChannel();
        if (m_channel.measurement) {
            read = true;
            m_x = useGivenPoint ? x : s->XValue(index);
            if (useGivenPoint)
                value = y;
            const CString xUnit = plot.GetAxisUnit(true), yUnit = plot.GetAxisUnit(false);
            xText = "x=" + FormatValueAuto(m_x) + " " + xUnit;
            yText = "y=" + FormatValueAuto(value) + " " + yUnit;
            // With a marker, dx and dy are cursor minus marker, and the x/y texts switch to the
            // marker's point without units.
            if (const ChartTool* marker = chart.Tool(plot.FindCursorTool(0))) {
                const int i2 = PointAt(*s, marker->x);
                dxText = "dx=" + FormatValueAuto(m_x - s->XValue(i2)) + " " + xUnit;
                dyText = "dy=" + FormatValueAuto(value - s->YValue(i2)) + " " + yUnit;
                xText = "x=" + FormatValueAuto(s->XValue(i2));
                yText = "y=" + FormatValueAuto(s->YValue(i2));
            }
            if (ChartTool* note = plot.Chart().Tool(plot.FindToolIndex(ChartTool::Annotation)))
                note->text = xText + ", " + dxText + "\r" + yText + ", " + dyText;
        }
    }
    m_texts = {xText, yText};
    // For plot type 4 with a marker, the four values go to the status text and the panes get only
    // x and y; otherwise dx and dy fill two more panes (possibly empty) and the status reads
    // "Ready".
    if (CPlotInfo::GetPlotType(m_pOwner) == 4 && plot.FindCursorTool(0) >= 0 && !dxText.IsEmpty()) {
        m_status = xText + ", " + dxText + ", " + yText + ", " + dyText;
    } else {
        m_texts.push_back(dxText);
        m_texts.push_back(dyText);
        m_status = "Ready";
    }
    return read;
}

void CReadout::WritePanes(PlotHooks& hooks) const
{
    int pane = 1;
    for (const CString& t : m_texts) {
        // Texts beyond pane kLastPane are dropped.
        if (pane > kLastPane)
            break;
        hooks.SetStatusText(pane++, t);
    }
    // Panes an earlier, longer readout filled are emptied (the host leaves indicator panes).
    for (; pane <= kLastPane; ++pane)
        hooks.SetStatusText(pane, CString());
    hooks.SetStatusText(0, m_status);
}
