// The plot view's sound insulation commands and the curves a rating hands back.
#include "chart/ChartSeries.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"

namespace {
// Templates of the airborne and impact settings dialogs.
constexpr int kAirborneSettings = 488;
constexpr int kImpactSettings = 561;
}  // namespace

void CTaveloView::PlotRatingCurves(CPlot& plot, const CString& name)
{
    ChartModel& chart = plot.Chart();
    auto removeNamed = [&](const CString& n) {
        if (n.IsEmpty())
            return;
        for (int i = CPlot::FindSeriesByName(chart, n); i >= 0; i = CPlot::FindSeriesByName(chart, n))
            chart.RemoveSeries(i);
    };
    removeNamed(m_lastRatingName);
    removeNamed(name);
    removeNamed("Reference");
    // The colours of the first two guideline rows (maximum and minimum gain). Their default
    // blues differ by a shade only: the reference keeps a dashed line, two pixels wide, unless
    // the row was given a style and width of its own, so the rated curve stands apart from it.
    const GuidelinesSettings& g = m_settings.guidelines;
    auto add = [&](const CString& n, const mlib::M<double>& x, const mlib::M<double>& y, int row) {
        if (x.numel() == 0 || x.numel() != y.numel())
            return;
        ChartSeries& s = *chart.Series(chart.AddSeries(ChartSeries::Line));
        s.name = n;
        s.title = n;
        s.color = g.color[row];
        s.pen.color = g.color[row];
        const bool reference = row == 1;
        s.pen.style = g.lineStyle[row] >= 0 ? g.lineStyle[row] : reference ? 1 : 0;
        s.pen.width = g.lineWidth[row] >= 0 ? g.lineWidth[row] + 1 : 2;
        std::vector<double> xs(static_cast<size_t>(x.numel())), ys(xs.size());
        for (int i = 1; i <= x.numel(); ++i) {
            xs[static_cast<size_t>(i - 1)] = x(i);
            ys[static_cast<size_t>(i - 1)] = y(i);
        }
        s.AddArrays(std::move(xs), std::move(ys));
    };
    add(name, m_ratingCurves.f, m_ratingCurves.values, 0);
    add("Reference", m_ratingCurves.fRef, m_ratingCurves.ref, 1);
    // The correction factors in the footer, when the rating's settings ask for them.
    const bool airborne = m_settings.freqResponse.type == 7;
    const bool footer = airborne ? m_settings.airborne.infoToFooter != 0 : m_settings.impact.footer != 0;
    const CString text = airborne ? m_settings.airborne.footer : m_settings.impact.footerText;
    if (footer && !text.IsEmpty())
        if (ChartTextBlock* foot = chart.TextBlock(10)) {
            foot->lines = {text};
            foot->visible = true;
        }
    if (ChartWidget* widget = plot.GetChartCtrl().Widget())
        widget->Rebuild();
}

void CTaveloView::RefreshRatingPlots()
{
    const bool off = m_bRatingDialogOff;
    m_bRatingDialogOff = true;
    for (int i = 0; i < m_plots->GetCount() && i < GetVisiblePlotCount(); ++i)
        if (GetPlotType(i) == 4)
            PlotByType(CChannelRef(), i, -1);
    m_bRatingDialogOff = off;
}

void CTaveloView::EditAirborneSettings()
{
    if (RunDialog(kAirborneSettings) != IDOK)
        return;
    CheckSetupModifiedNow();
    if (m_settings.freqResponse.type == 7)
        RefreshRatingPlots();
}

void CTaveloView::EditImpactSettings()
{
    if (RunDialog(kImpactSettings) != IDOK)
        return;
    if (m_settings.freqResponse.type == 10)
        RefreshRatingPlots();
}
