/*
 * Builds tab-separated text from plot data, either from the active plot of the active view or from
 * the plots of every view. Those can be written as one block per window or merged into a single
 * table. When headers are wanted, comment blocks for the airborne and impact result windows come
 * first. BuildText picks the path from the options, and CopyToClipboard puts its text on the
 * clipboard. Inactive and auxiliary curves are skipped, the user is asked before long ones, and
 * each failure shows a message and leaves that part empty.
 */
#include "shell/CPlotDataCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "framework/CClipboard.h"
#include "platform/PromptService.h"
#include "view/CTaveloView.h"

namespace {

const char* const kNoData = "Error! Was not able to get data from active plot";
// Curves of more than this many points prompt first: 30000 points pass silently, 30001 ask.
constexpr int kLongCurve = 30000;

// The curves a data export takes from a plot: active, not a helper series; false when the user
// cancelled at a long curve.
bool TakenCurves(const CPlot& plot, std::vector<const ChartSeries*>& curves)
{
    // Cleared first, so a cancel always leaves an empty list.
    curves.clear();
    const ChartModel& chart = plot.Chart();
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const ChartSeries* s = chart.Series(i);
        if (!s || !s->active || CPlot::IsAuxiliarySeriesName(s->name, false))
            continue;
        // OK goes on and may ask again for a later long curve; Cancel empties the list and returns
        // false, so the caller skips the whole plot.
        if (s->Count() > kLongCurve &&
            AfxMessageBox(CString::Formatted("The curve %s has a length of %i points. This may make copying of data "
                                             "very slow, click CANCEL to cancel the operation.",
                                             s->title.c_str(), s->Count()),
                          MB_OKCANCEL) == IDCANCEL) {
            curves.clear();
            return false;
        }
        curves.push_back(s);
    }
    return true;
}

// Numbers of the merged table as a text stream writes them by default: six significant digits.
CString DefaultNumber(double v)
{
    char text[64];
    // With %g, for example, 1234567 is written as 1.23457e+06, and 0.5 stays 0.5.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

// Every part of the built text uses these Windows line ends.
const char* const CPlotDataCopy::kLineEnd = "\r\n";

CPlotDataCopy::CPlotDataCopy(std::vector<CTaveloView*> views, CTaveloView* active)
    : m_views(std::move(views)), m_active(active)
{
}

CString CPlotDataCopy::ActivePlotText(const CDataExportOptions& options) const
{
    CString text;
    CPlot* plot = m_active ? m_active->Plots().GetActivePlot() : nullptr;
    // A zero from GetCurveDataText counts as failure: the message is shown, and whatever text was
    // filled is returned anyway.
    if (!plot || plot->GetCurveDataText(text, -1, options.includeHeader, options.multipleXAxis, kLineEnd,
                                        options.digits, options.numberFormat) == 0)
        AfxMessageBox(kNoData);
    return text;
}

CString CPlotDataCopy::CommentBlocks() const
{
    CString out;
    bool airborne = false, impact = false;
    for (CTaveloView* v : m_views) {
        const PlotViewSettings& s = v->m_settings;
        // Each block is written once, from the first window of that name; later windows with the
        // same name add nothing.
        if (!airborne && v->m_strSetupName == "Airborne_Result") {
            airborne = true;
            out += CString("[Airborne comments]") + kLineEnd;
            out += "Result: " + s.airborne.result + kLineEnd;
            out += "Volume: " + s.airborne.volume + "\tm^3" + kLineEnd;
            out += "Area: " + s.airborne.area + "\tm^2" + kLineEnd;
            out += "Correction factors: " + s.airborne.footer + kLineEnd;
            out += "Ref. reverb. time: " + s.airborne.refReverb + " sec" + kLineEnd;
            out += kLineEnd;
        } else if (!impact && v->m_strSetupName == "Impact_Result") {
            impact = true;
            out += CString("[Impact comments]") + kLineEnd;
            out += "Result: " + s.impact.result + kLineEnd;
            out += "Volume: " + s.impact.volume + "\tm^3" + kLineEnd;
            out += "Correction factors: " + s.impact.footerText + kLineEnd;
            out += "Ref. reverb. time: " + s.impact.refReverb + " sec" + kLineEnd;
            out += kLineEnd;
        }
    }
    return out;
}

CString CPlotDataCopy::MergedTable(const CDataExportOptions& options) const
{
    std::vector<CString> titles;
    std::vector<const std::vector<double>*> columns;
    // With a single x-axis, only the first curve gives the x column. Two curves give x, y1, y2;
    // with multiple axes they give x, y1, x, y2.
    bool first = true;
    size_t commonLength = 0;
    bool lengthKnown = false, warned = false;
    for (CTaveloView* v : m_views) {
        for (int n = 0; n < v->Plots().GetShownCount(); ++n) {
            const CPlot* plot = v->Plots().GetPlot(n);
            std::vector<const ChartSeries*> curves;
            if (!plot || !TakenCurves(*plot, curves))
                continue;
            for (const ChartSeries* s : curves) {
                // One horizontal column for all plots, or one before every curve.
                if (options.multipleXAxis || first) {
                    titles.push_back("x-axis");
                    columns.push_back(&s->XValues());
                }
                first = false;
                // Titles are cut to 30 characters.
                titles.push_back(s->title.Left(30));
                columns.push_back(&s->YValues());
                if (!options.multipleXAxis) {
                    const size_t length = s->XValues().size();
                    // Each length is compared with the previous curve's length, and the warning
                    // shows at most once. Lengths 100, 100, 80 warn at the third curve.
                    if (lengthKnown && length != commonLength && !warned) {
                        AfxMessageBox("You have chosen to export multiple plots with a single x-axis.\nHowever, the "
                                      "lengths of the x-axes differ.Therefore, the x-axis will not be valid for all "
                                      "columns.",
                                      MB_ICONEXCLAMATION);
                        warned = true;
                    }
                    commonLength = length;
                    lengthKnown = true;
                }
            }
        }
    }
    CString out;
    if (options.includeHeader) {
        for (size_t i = 0; i < titles.size(); ++i)
            out += (i ? "\t" : "") + titles[i];
        out += kLineEnd;
    }
    // The row count is the longest column's length. Shorter columns and NaN values leave empty
    // cells, but their tabs stay so the columns keep lining up.
    size_t rows = 0;
    for (const auto* c : columns)
        rows = std::max(rows, c->size());
    for (size_t r = 0; r < rows; ++r) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i)
                out += "\t";
            const std::vector<double>& c = *columns[i];
            if (r < c.size() && !std::isnan(c[r]))
                out += DefaultNumber(c[r]);
        }
        out += kLineEnd;
    }
    return out;
}

CString CPlotDataCopy::WindowBlocks(const CDataExportOptions& options) const
{
    CString out;
    if (options.includeHeader)
        out += CString("[MultipleWindowsVersion]\t1") + kLineEnd;
    for (CTaveloView* v : m_views) {
        if (options.includeHeader)
            out += "[WindowName]\t" + v->m_strSetupName + kLineEnd;
        const int shown = v->Plots().GetShownCount();
        for (int n = 0; n < shown; ++n) {
            // Plot numbers start at 0 and are written only when a window shows more than one plot.
            if (options.includeHeader && shown > 1)
                out += CString::Formatted("[PlotNumber]\t%d", n) + kLineEnd;
            CString text;
            const CPlot* plot = v->Plots().GetPlot(n);
            if (!plot || plot->GetCurveDataText(text, -1, options.includeHeader, options.multipleXAxis, kLineEnd,
                                                options.digits, options.numberFormat) == 0)
                AfxMessageBox(kNoData);
            out += text;
        }
    }
    return out;
}

CString CPlotDataCopy::AllWindowsText(const CDataExportOptions& options) const
{
    // Without all windows, the output is the same as the active-plot path.
    if (!options.exportAllWindows)
        return ActivePlotText(options);
    CString out;
    if (options.includeHeader)
        out += CommentBlocks();
    out += options.mergeWindows ? MergedTable(options) : WindowBlocks(options);
    return out;
}

bool CPlotDataCopy::BuildText(const CDataExportOptions& options, CString& text) const
{
    text.Empty();
    // Both an active view and at least one view are needed, even for the active plot alone;
    // otherwise the text stays empty.
    if (!m_active || m_views.empty())
        return false;
    text = options.exportAllWindows ? AllWindowsText(options) : ActivePlotText(options);
    return true;
}

bool CPlotDataCopy::CopyToClipboard(const CDataExportOptions& options) const
{
    CString text;
    // On failure, the no-data message shows and false returns; otherwise the result is whether the
    // clipboard took the text.
    if (!BuildText(options, text)) {
        AfxMessageBox(kNoData);
        return false;
    }
    return CClipboard::SetText(text);
}
