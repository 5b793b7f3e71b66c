// A plot's curves as tab-separated text, and the plot exported by the extension of a path.
#include <algorithm>
#include <cmath>

#include "chart/ChartFile.h"
#include "chart/ui/ChartPicture.h"
#include "charts/CPlot.h"
#include "platform/AtomicFile.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

constexpr int kLongCurve = 30000;

// The extension includes the dot and is lowercased, and counts only after the last slash. For
// example, "Plot.PNG" gives ".png", while "a.b/c" gives an empty string.
CString Extension(const CString& path)
{
    const int dot = path.ReverseFind('.');
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    if (dot < 0 || dot < slash)
        return CString();
    CString ext = path.Mid(dot);
    ext.MakeLower();
    return ext;
}

}  // namespace

// Gathers the indices of the active, non-auxiliary series: all of them, or only seriesIndex when
// it is 0 or more. For any curve longer than kLongCurve points it asks whether to go on.
// Cancelling empties the list and returns false; otherwise the result is true, even when nothing
// was taken.
bool CPlot::SelectExportCurves(int seriesIndex, std::vector<int>& taken) const
{
    taken.clear();
    const ChartModel& chart = Chart();
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        if (seriesIndex >= 0 && i != seriesIndex)
            continue;
        const ChartSeries* s = chart.Series(i);
        if (!s || !s->active || IsAuxiliarySeriesName(s->name, false))
            continue;
        if (s->Count() > kLongCurve) {
            // The curve as the legend names it: the series' own name is an internal key.
            const CString which = s->title.IsEmpty() ? s->name : s->title;
            // Cancelling at one curve abandons the whole selection, including curves already
            // taken.
            if (AfxMessageBox(CString::Formatted("The curve %s has a length of %i points. This may make copying of data "
                                                 "very slow, click CANCEL to cancel the operation.",
                                                 which.c_str(), s->Count()),
                              MB_OKCANCEL) == IDCANCEL) {
                taken.clear();
                return false;
            }
        }
        taken.push_back(i);
    }
    std::sort(taken.begin(), taken.end());
    return true;
}

int CPlot::GetCurveDataText(CString& text, int seriesIndex, bool header, bool separateX, const CString& lineEnd,
                            int digits, int format) const
{
    // Emptied first, so any failure leaves an empty text.
    text.Empty();
    std::vector<int> taken;
    if (!SelectExportCurves(seriesIndex, taken) || taken.empty())
        return 0;
    const ChartModel& chart = Chart();
    std::vector<const ChartSeries*> curves;
    for (int i : taken)
        curves.push_back(chart.Series(i));
    auto number = [&](double v) { return CDataExportOptions::FormatNumber(v, digits, format); };
    // When every curve has a single point, no x column is written.
    const bool singlePoint =
        std::all_of(curves.begin(), curves.end(), [](const ChartSeries* s) { return s->Count() == 1; });

    m_pHooks->SetStatusText(0, "Exporting...");
    CString out;
    // With a shared x column the header reads "x-axis", then the titles. With separateX, two
    // curves give "x-axis\tA\tx-axis\tB". Titles are cut to 30 characters.
    if (header) {
        bool first = true;
        if (!separateX && !singlePoint) {
            out += "x-axis";
            first = false;
        }
        for (size_t c = 0; c < curves.size(); ++c) {
            if (separateX) {
                if (c > 0)
                    out += "\t";
                out += "x-axis";
                first = false;
            }
            if (!first)
                out += "\t";
            first = false;
            out += curves[c]->title.Left(30);
        }
        out += lineEnd;
    }

    if (separateX) {
        // Rows continue until every curve runs out; a shorter curve leaves two empty cells in a
        // row.
        for (int row = 0;; ++row) {
            bool any = false;
            for (const ChartSeries* s : curves)
                any = any || row < s->Count();
            if (!any)
                break;
            for (size_t c = 0; c < curves.size(); ++c) {
                if (c > 0)
                    out += "\t";
                const ChartSeries* s = curves[c];
                if (row < s->Count())
                    out += number(s->XValue(row)) + "\t" + (s->IsNull(row) ? CString() : number(s->YValue(row)));
                else
                    out += "\t";
            }
            out += lineEnd;
        }
    } else {
        std::vector<double> xs;
        for (const ChartSeries* s : curves)
            xs.insert(xs.end(), s->XValues().begin(), s->XValues().end());
        std::sort(xs.begin(), xs.end());
        std::vector<double> distinct;
        // The union of all curves' x values, strictly ascending, one row each.
        for (double x : xs)
            if (distinct.empty() || x > distinct.back())
                distinct.push_back(x);
        // Each curve's point indices in ascending x, walked once along the rows (the first of
        // equal x values is the one a lookup by x finds).
        std::vector<std::vector<int>> order(curves.size());
        for (size_t c = 0; c < curves.size(); ++c) {
            const std::vector<double>& sx = curves[c]->XValues();
            order[c].resize(sx.size());
            for (size_t j = 0; j < sx.size(); ++j)
                order[c][j] = static_cast<int>(j);
            std::stable_sort(order[c].begin(), order[c].end(),
                             [&](int a, int b) { return sx[static_cast<size_t>(a)] < sx[static_cast<size_t>(b)]; });
        }
        // Rows go up in x, so each curve's cursor only moves forward. For example, curves A at x
        // {1,2} and B at x {2,3} give rows "1\tyA\t", "2\tyA\tyB" and "3\t\tyB".
        std::vector<size_t> next(curves.size(), 0);
        for (double x : distinct) {
            if (!singlePoint)
                out += number(x) + "\t";
            for (size_t c = 0; c < curves.size(); ++c) {
                if (c > 0)
                    out += "\t";
                const ChartSeries& s = *curves[c];
                size_t& k = next[c];
                while (k < order[c].size() && s.XValue(order[c][k]) < x)
                    ++k;
                // A curve with no point at this x, or a null one, leaves an empty cell.
                if (k < order[c].size() && s.XValue(order[c][k]) == x && !s.IsNull(order[c][k]))
                    out += number(s.YValue(order[c][k]));
            }
            out += lineEnd;
        }
    }
    m_pHooks->SetStatusText(0, "Ready");
    text = out;
    // The number of curves written.
    return static_cast<int>(curves.size());
}

// Appends to values and titles without clearing them, one x column followed by one y column per
// curve. An x column goes before every curve with separateX; otherwise it goes before the first
// curve only, and only when firstPlot is set. Null points become NaN. It returns the curve count,
// or 0 when nothing is taken.
int CPlot::CollectCurveData(int seriesIndex, bool header, bool separateX, bool firstPlot,
                            std::vector<std::vector<double>>& values, std::vector<CString>& titles) const
{
    std::vector<int> taken;
    if (!SelectExportCurves(seriesIndex, taken) || taken.empty())
        return 0;
    const ChartModel& chart = Chart();
    for (size_t c = 0; c < taken.size(); ++c) {
        const ChartSeries& s = *chart.Series(taken[c]);
        const bool xColumn = separateX || (firstPlot && c == 0);
        if (header) {
            if (xColumn)
                titles.push_back("x-axis");
            titles.push_back(s.title.Left(30));
        }
        if (xColumn)
            values.push_back(s.XValues());
        std::vector<double> y = s.YValues();
        for (int k = 0; k < s.Count(); ++k)
            if (s.IsNull(k))
                y[static_cast<size_t>(k)] = std::nan("");
        values.push_back(std::move(y));
    }
    return static_cast<int>(taken.size());
}

int CPlot::WriteCurveDataFile(const CString& path, int seriesIndex, const CDataExportOptions& options) const
{
    CString text;
    int result = 0;
    // The all-windows text counts as a single result, whatever number of curves it holds.
    if (options.exportAllWindows && m_pHooks->AllWindowsCurveDataText(options, "\n", text))
        result = 1;
    else
        result = GetCurveDataText(text, seriesIndex, options.includeHeader, options.multipleXAxis, "\n",
                                  options.digits, options.numberFormat);
    // Nothing taken (no curve, or the long-curve question cancelled): the file stays as it was.
    if (result == 0)
        return 0;
    AtomicFile file(StoredPath::Resolve(path.str()));
    if (!file.ok())
        return 0;
    file.stream() << text.c_str();
    // Returns 0 when the file cannot be opened or the commit fails.
    return file.Commit() ? result : 0;
}

// Picks the export by extension. .txt writes the curve data; .tee and .ttx save the chart file;
// picture extensions save an image. Any other extension returns false without a message, and a
// failure with a message shows it.
bool CPlot::ExportToTextFile(const CString& path, const CDataExportOptions& options, int metafileWidth,
                             int metafileHeight)
{
    const CString ext = Extension(path);
    CString message;
    bool ok = false;
    if (ext == ".txt") {
        ok = WriteCurveDataFile(path, -1, options) != 0;
        if (!ok)
            message = "Error with exporting to text-file.  Perhaps the file is in use by another application, or "
                      "there were no data to export.";
    } else if (ext == ".tee" || ext == ".ttx") {
        // The chart file is text already: both forms go straight to the path, with the pass/fail
        // picture out of it.
        const ChartModel::Panel saved = Chart().panel;
        Chart().panel.pictureVisible = false;
        Chart().panel.picturePath.Empty();
        ok = ChartFile::Save(Chart(), StoredPath::Resolve(path.str()), true);
        Chart().panel = saved;
        if (!ok)
            message = CString::Formatted("The file %s\ncould not be written", path.c_str());
    } else if (ext == ".jpg" || ext == ".bmp" || ext == ".png" || ext == ".pcx" || ext == ".emf" || ext == ".wmf" ||
               ext == ".svg" || ext == ".pdf") {
        ChartWidget* widget = m_chart.Widget();
        if (!widget)
            return false;
        const bool metafile = ext == ".emf" || ext == ".wmf";
        // No Windows metafile writer exists here: the vector picture is SVG, and it goes under
        // its own name rather than one that promises a format the file is not.
        const CString target = metafile ? path.Left(path.GetLength() - ext.GetLength()) + ".svg" : path;
        // Raised only during the save, so DrawBandTicks picks its export pen colour while the
        // picture is drawn.
        m_bMetafileExport = metafile;
        ok = ChartPicture::Save(*widget, target, metafile ? metafileWidth : 0, metafile ? metafileHeight : 0, &message);
        m_bMetafileExport = false;
    } else {
        return false;
    }
    if (!ok && !message.IsEmpty())
        AfxMessageBox(message);
    return ok;
}
