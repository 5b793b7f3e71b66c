/*
 * Builds one text of every window's curve data. When windows are merged, each plot's columns and
 * titles are gathered through CollectCurveData into one table and written row by row,
 * tab-separated. Otherwise each plot writes its own text through GetCurveDataText, under key lines
 * naming its window and plot number. The return tells whether any plot yielded data.
 */
#include "charts/AllWindowsExport.h"

#include <algorithm>
#include <cmath>

#include "charts/CPlot.h"
#include "platform/PromptService.h"

namespace {

CString KeyLine(const char* key, const CString& value, const CString& lineEnd)
{
    // Writes "[key]", a tab, the value and the line end, for example "[PlotNumber]\t1".
    return CString("[") + key + "]\t" + value + lineEnd;
}

// The stream's default number form, six significant digits, in the C locale whatever the user's.
CString General(double v) { return CDataExportOptions::FormatNumber(v, 6, CDataExportOptions::Automatic); }

}  // namespace

bool AllWindowsExport::Text(const std::vector<ResultsWindow>& windows, const CDataExportOptions& o,
                            const CString& lineEnd, const CString& comments, CString& text)
{
    CString out;
    if (o.includeHeader)
        out += comments;
    bool any = false;
    if (o.mergeWindows) {
        std::vector<std::vector<double>> columns;
        std::vector<CString> titles;
        // Stays true until some plot yields data, and is passed to every collection call.
        bool first = true;
        bool lengthsDiffer = false;
        int length = -1;
        for (const ResultsWindow& w : windows) {
            for (const CPlot* plot : w.plots) {
                if (!plot)
                    continue;
                const int taken =
                    plot->CollectCurveData(-1, o.includeHeader, o.multipleXAxis, first, columns, titles);
                if (taken > 0)
                    first = false;
                any = any || taken > 0;
                // With separate x columns, series lengths are not compared.
                if (o.multipleXAxis)
                    continue;
                const ChartModel& chart = plot->Chart();
                for (int i = 0; i < chart.SeriesCount(); ++i) {
                    const ChartSeries& s = *chart.Series(i);
                    if (!s.active || CPlot::IsAuxiliarySeriesName(s.name, false))
                        continue;
                    // Each counted series is compared with the one before, across plots and
                    // windows alike; any mismatch gives one warning after everything is gathered.
                    if (length >= 0 && s.Count() != length)
                        lengthsDiffer = true;
                    length = s.Count();
                }
            }
        }
        if (lengthsDiffer)
            AfxMessageBox("You have chosen to export multiple plots with a single x-axis.\nHowever, the lengths of the "
                          "x-axes differ.Therefore, the x-axis will not be valid for all columns.",
                          MB_OK | MB_ICONEXCLAMATION);
        if (o.includeHeader && !titles.empty()) {
            for (size_t t = 0; t < titles.size(); ++t)
                out += (t ? "\t" : "") + titles[t];
            out += lineEnd;
        }
        // The table runs to the longest column. Shorter columns and NaN cells are written as empty
        // fields that keep their tab, so later columns stay aligned: with columns of 3 and 2
        // values, the third row is the value, then a tab.
        size_t rows = 0;
        for (const std::vector<double>& c : columns)
            rows = std::max(rows, c.size());
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < columns.size(); ++c) {
                if (c)
                    out += "\t";
                if (r < columns[c].size() && !std::isnan(columns[c][r]))
                    out += General(columns[c][r]);
            }
            out += lineEnd;
        }
    } else {
        if (o.includeHeader)
            out += KeyLine("MultipleWindowsVersion", "1", lineEnd);
        for (const ResultsWindow& w : windows) {
            if (o.includeHeader)
                out += KeyLine("WindowName", w.name, lineEnd);
            for (size_t i = 0; i < w.plots.size(); ++i) {
                // Plot numbers count from 0 and are written only when the window has more than one
                // plot.
                if (o.includeHeader && w.plots.size() > 1)
                    out += KeyLine("PlotNumber", CString::Formatted("%d", static_cast<int>(i)), lineEnd);
                CString plotText;
                if (w.plots[i] && w.plots[i]->GetCurveDataText(plotText, -1, o.includeHeader, o.multipleXAxis, lineEnd,
                                                               o.digits, o.numberFormat) > 0)
                    any = true;
                // A null plot or one that yields nothing adds an empty text.
                out += plotText;
            }
        }
    }
    // The text is set even when no plot gave data.
    text = out;
    return any;
}
