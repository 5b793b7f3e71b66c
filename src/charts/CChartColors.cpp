/*
 * Maps each record index 0 to 23 to a reference into the chart's colour properties.
 * SwapChartColors uses that one mapping both to save the colours and put print colours in their
 * place, and to write them back. A restore writes back whatever the record holds, so it has to
 * follow a save into the same record.
 */
#include "charts/CChartColors.h"

#include "chart/ChartModel.h"

int& CChartColors::Entry(ChartModel& chart, int i)
{
    // Axes in the order bottom, top, left, right; text blocks subtitle, foot, subfoot, title.
    static const int axes[4] = {ChartAxis::Bottom, ChartAxis::Top, ChartAxis::Left, ChartAxis::Right};
    static const int texts[4] = {53, 10, 52, 22};
    // Record order: 0–3 panel, 4–7 walls, 8–11 text font colours, 12–15 axis titles, 16–19 axis
    // labels, 20–23 axis pens. For example, i = 13 gives axes[1], the top axis title colour, and i
    // = 21 gives (21 - 20) & 3 = 1, the top axis pen.
    switch (i) {
    case 0: return chart.panel.color;
    case 1: return chart.panel.gradientStart;
    case 2: return chart.panel.gradientEnd;
    case 3: return chart.panel.gradientMiddle;
    case 4: return chart.wallColor[1];
    case 5: return chart.wallColor[5];
    case 6: return chart.wallColor[2];
    case 7: return chart.wallColor[6];
    default: break;
    }
    if (i >= 8 && i < 12)
        return chart.TextBlock(texts[i - 8])->fontColor;
    if (i >= 12 && i < 16)
        return chart.Axis(axes[i - 12])->titleColor;
    if (i >= 16 && i < 20)
        return chart.Axis(axes[i - 16])->labelColor;
    return chart.Axis(axes[(i - 20) & 3])->axisPen.color;
}

void SwapChartColors(CChartColors& record, ChartModel& chart, bool save)
{
    if (save) {
        for (int i = 0; i < 8; ++i) {
            // Each entry is read before it is overwritten because Entry returns a reference into
            // the chart itself. The first eight take 0xFFFFFF and the other sixteen take 0.
            record.values[static_cast<size_t>(i)] = CChartColors::Entry(chart, i);
            CChartColors::Entry(chart, i) = 0xFFFFFF;
        }
        for (int i = 8; i < 24; ++i) {
            record.values[static_cast<size_t>(i)] = CChartColors::Entry(chart, i);
            CChartColors::Entry(chart, i) = 0;
        }
    } else {
        for (int i = 0; i < 24; ++i)
            CChartColors::Entry(chart, i) = record.values[static_cast<size_t>(i)];
    }
    chart.Repaint();
}
