/*
 * Build keeps the plot's active, non-auxiliary curves that have points and merges all their x
 * values into sorted, distinct rows. It then walks each curve's points in ascending x once along
 * those rows, writing a y or an empty field per curve. Write saves that text through an atomic
 * file at the resolved stored path.
 */
#include "shell/CurveDataText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "charts/CPlot.h"
#include "platform/AtomicFile.h"
#include "platform/StoredPath.h"

CString CurveDataText::Build(const CPlot& plot, const CDataExportOptions& options)
{
    // Chart() is reached through a non-const plot, but it is only read here.
    const ChartModel& chart = const_cast<CPlot&>(plot).Chart();
    std::vector<const ChartSeries*> curves;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const ChartSeries* s = chart.Series(i);
        if (s && s->active && !CPlot::IsAuxiliarySeriesName(s->name, false) && !s->XValues().empty())
            curves.push_back(s);
    }
    if (curves.empty())
        return CString();

    CString text;
    if (options.includeHeader) {
        text = "x-axis";
        for (const ChartSeries* s : curves)
            text += "\t" + s->title.Left(30);
        text += "\n";
    }

    std::vector<double> xs;
    for (const ChartSeries* s : curves)
        xs.insert(xs.end(), s->XValues().begin(), s->XValues().end());
    std::sort(xs.begin(), xs.end());
    // Only exactly equal x values merge: curves at x {1, 2} and {2, 3} give rows 1, 2 and 3.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // Each curve's points in ascending x (stable, so the first of equal x values is taken), walked
    // once along the rows.
    std::vector<std::vector<size_t>> order(curves.size());
    for (size_t c = 0; c < curves.size(); ++c) {
        const std::vector<double>& sx = curves[c]->XValues();
        order[c].resize(sx.size());
        for (size_t j = 0; j < sx.size(); ++j)
            order[c][j] = j;
        std::stable_sort(order[c].begin(), order[c].end(), [&](size_t a, size_t b) { return sx[a] < sx[b]; });
    }
    std::vector<size_t> next(curves.size(), 0);
    for (double x : xs) {
        text += options.FormatNumber(x);
        for (size_t c = 0; c < curves.size(); ++c) {
            const ChartSeries& s = *curves[c];
            const std::vector<double>& sx = s.XValues();
            text += "\t";
            size_t& k = next[c];
            // Rows ascend, so next[c] only moves forward and each curve's points are passed once
            // over all rows.
            while (k < order[c].size() && sx[order[c][k]] < x)
                ++k;
            // The first non-null point at exactly this x gives the value. With none, the field
            // stays empty after its tab.
            for (size_t j = k; j < order[c].size() && sx[order[c][j]] == x; ++j)
                if (!s.IsNull(static_cast<int>(order[c][j]))) {
                    text += options.FormatNumber(s.YValues()[order[c][j]]);
                    break;
                }
        }
        text += "\n";
    }
    return text;
}

bool CurveDataText::Write(const CPlot& plot, const CString& path, const CDataExportOptions& options)
{
    const CString text = Build(plot, options);
    // Build returns empty text only when no curve qualified, so no file is created then.
    if (text.IsEmpty())
        return false;
    AtomicFile file(StoredPath::Resolve(path.c_str()));
    if (!file.ok())
        return false;
    file.stream() << text.c_str();
    return file.Commit();
}
