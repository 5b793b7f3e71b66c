// The plot window's curve commands: erasing and adding curves, the overlay and refresh options,
// the statistics curves that follow the curves they summarise, solo, clearing a measurement from
// memory, waterfall slices, and curves read from column-data files.
#include "view/CTaveloView.h"

#include <algorithm>
#include <exception>

#include "charts/CPlot.h"
#include "core/CColumnDataFile.h"
#include "core/CFilePath.h"
#include "core/CMeasurement.h"
#include "core/ColumnSeriesSink.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/MainDocumentHost.h"
#include "framework/AfxConstants.h"
#include "framework/CCmdUI.h"
#include "platform/PromptService.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

namespace {

// The series the statistics computation makes from a plot's curves.
const char* const kStatisticsSeries[] = {"Mean", "MaxSTD", "MinSTD", "Max", "Min", "Add"};

// Curves the user switches in the legend; the helper series keep whatever state they had.
bool keepsItsState(const CString& name)
{
    // The names are compared exactly, so every other series, the statistics series included, is
    // hidden or shown by solo; ApplySoloCurve gives these three back the active flag they had
    // before its pass.
    return name == "XaxisLabels" || name == "RealFreqThick" || name == "RealFreqThin";
}

// Collects the CTaveloView windows of this view's document in the document's order; views of other
// types are skipped.
std::vector<CTaveloView*> documentViews(CTaveloView& view)
{
    std::vector<CTaveloView*> views;
    if (CTaveloDoc* doc = view.GetTaveloDoc())
        for (PlotViewCalls* v : doc->GetViews())
            if (auto* tv = dynamic_cast<CTaveloView*>(v))
                views.push_back(tv);
    // With no document, or none of its views being a CTaveloView, the caller alone is returned, so
    // the erase, refresh and clear loops always act on at least this window.
    if (views.empty())
        views.push_back(&view);
    return views;
}

// One plot's chart as the place a column-data file puts its curves: each curve a fast line,
// active, titled at the end.
class PlotColumnSink : public ColumnSeriesSink {
public:
    // The plot is held by reference, so it has to outlive the sink; GetPlotSink keeps one sink per
    // plot index and hands it out again for later files.
    explicit PlotColumnSink(CPlot& plot) : m_plot(plot) {}
    void BeginCurve(int curve) override
    {
        ChartModel& chart = m_plot.Chart();
        // Each call adds a new series, even for a curve number already mapped, and overwrites the
        // mapping. Example: curve 2 arriving first grows the map to three entries, with curves 0
        // and 1 left at -1 until their own BeginCurve.
        const int i = chart.AddSeries(ChartSeries::FastLine);
        chart.Series(i)->active = true;
        if (static_cast<int>(m_series.size()) <= curve)
            m_series.resize(static_cast<size_t>(curve) + 1, -1);
        m_series[static_cast<size_t>(curve)] = i;
    }
    void AddPoint(int curve, double x, double y) override
    {
        // Points for a curve that was never begun, or whose title has already been set, are
        // dropped because series() returns null.
        if (ChartSeries* s = series(curve))
            s->AddXY(x, y);
    }
    void SetCurveTitle(int curve, const CString& title) override
    {
        // The title closes the curve. After it, the curve number maps to -1, so further points
        // under that number are ignored until BeginCurve maps it again.
        if (ChartSeries* s = series(curve)) {
            s->title = title;
            m_plot.Chart().Invalidate();
        }
        // A later file starts its curves afresh.
        if (curve >= 0 && curve < static_cast<int>(m_series.size()))
            m_series[static_cast<size_t>(curve)] = -1;
    }

private:
    ChartSeries* series(int curve)
    {
        // Negative numbers, numbers past the map and numbers mapped to -1 all give null, which is
        // the only check AddPoint and SetCurveTitle rely on.
        if (curve < 0 || curve >= static_cast<int>(m_series.size()) || m_series[static_cast<size_t>(curve)] < 0)
            return nullptr;
        return m_plot.Chart().Series(m_series[static_cast<size_t>(curve)]);
    }
    CPlot& m_plot;
    std::vector<int> m_series;   // chart index of each curve of the block being read
};

}  // namespace

// ---- helpers of both command files --------------------------------------------------------------

int CTaveloView::TimeDataTemplate(int kind)
{
    static const int templates[] = {168, 292, 291, 290};
    // Kinds 0 to 3 pick their table entry; any other kind, negative ones included, gives -1.
    return kind >= 0 && kind < 4 ? templates[kind] : -1;
}

int CTaveloView::ActivePlotType()
{
    CPlot* plot = m_plots->GetActivePlot();
    // No active plot, or one without plot info, counts as type 0.
    return plot && plot->GetPlotInfo() ? plot->GetPlotInfo()->GetPlotType() : 0;
}

CPlotInfo& CTaveloView::ActiveLayoutRecord()
{
    // A type with no record of its own falls back to the first record, so the statistics toggles
    // always have a record to change. Example: an active plot without plot info is type 0, and if
    // Record(0) is null, records[0] is changed.
    CPlotInfo* record = m_settings.layout.Record(ActivePlotType());
    return record ? *record : m_settings.layout.records[0];
}

// Enabled only while the active plot has a channel routed to a measurement.
void CTaveloView::OnUpdateNeedsRoutedMeasurement(CCmdUI* ui) { ui->Enable(GetActivePlotChannel().measurement != nullptr); }

void CTaveloView::OnUpdateFileSaveAs(CCmdUI* ui)
{
    // The combos are refilled before the enable check, so the selection lists are current whenever
    // the menu is drawn.
    MainDocumentHost::Current().RefillMeasurementCombos();
    OnUpdateNeedsRoutedMeasurement(ui);
}

// ---- erase ----------------------------------------------------------------------------------------

void CTaveloView::OnPlotEraseCurves()
{
    const std::vector<CTaveloView*> views = documentViews(*this);
    CPlot* active = m_plots->GetActivePlot();
    if (!active)
        return;
    // These flags are set before the dialog opens. forceAll holds when only the active plot is in
    // scope and nothing is hidden, so there is no choice between visible and hidden curves to
    // make.
    m_erase.oneWindow = views.size() == 1;
    m_erase.onePlot = m_erase.oneWindow && m_plots->GetVisibleCount() == 1;
    m_erase.forceAll = (m_erase.scope == 0 || m_erase.onePlot) && !active->HasHiddenCurves();
    const int whichBefore = m_erase.which;
    // On cancel, the saved choice is put back only in the forced case; otherwise the dialog's own
    // handling of it stands.
    if (RunDialog(IDD_ERASE_CURVES) != IDOK) {
        if (m_erase.forceAll)
            m_erase.which = whichBefore;
        return;
    }
    // 2 erases every series. 1 erases the active (visible) ones, and any other value erases the
    // inactive ones. Example: with which 0, a hidden curve goes while a visible curve and a hidden
    // "Mean" stay.
    const int which = m_erase.forceAll ? 2 : m_erase.which;
    // A single window showing a single plot asks about "curves?" only: the active plot is all
    // there is, whatever scope was saved.
    const int scope = m_erase.onePlot ? 0 : m_erase.scope;

    PlotViewHost& host = PlotViewHost::Current();
    host.BeginWaitCursor();
    auto erase = [which](CTaveloView& v, CPlot& plot) {
        ChartModel& chart = plot.Chart();
        if (which == 2) {
            chart.RemoveAllSeries();
        } else {
            // The statistics and helper curves belong to the curves they summarise or mark: the
            // per-plot update re-makes or drops them, the legend choice does not erase them.
            const bool visible = which == 1;
            // The loop runs backwards because each removal shifts the indices of the series after
            // it.
            for (int i = chart.SeriesCount() - 1; i >= 0; --i) {
                const ChartSeries& s = *chart.Series(i);
                if (s.active == visible && !CPlot::IsAuxiliarySeriesName(s.name, true))
                    plot.RemoveSeries(i);
            }
        }
        // An emptied plot starts numbering its curve slots at 1 again.
        if (plot.CountCurves() == 0)
            v.SetSlotCounter(plot.GetIndex(), 1);
        chart.Invalidate();
    };
    // Scope 0 erases the active plot. Scope 1 erases this window's visible plots, and any other
    // scope erases the visible plots of every window of the document.
    if (scope == 0) {
        erase(*this, *active);
    } else {
        for (CTaveloView* v : views) {
            if (scope == 1 && v != this)
                continue;
            std::vector<CPlot*> plots;
            v->GetVisiblePlots(plots);
            for (CPlot* p : plots)
                erase(*v, *p);
        }
    }
    // Curve maps are rebuilt in every plot of every window, hidden and untouched plots included,
    // not only in the plots that lost series.
    for (CTaveloView* v : views)
        for (int i = 0; i < v->Plots().GetCount(); ++i)
            if (CPlot* p = v->Plots().GetPlot(i))
                p->RebuildCurveMap();
    host.ReadChartAxes(*this);
    // The forced "all" is not kept as the saved choice for the next erase.
    if (m_erase.forceAll)
        m_erase.which = whichBefore;
    // Measurements no longer plotted are cleared without asking, because ask is passed as false.
    if (m_erase.clearMemory)
        ClearUnplottedMeasurements(false);
    // The selection bar lists only what is left.
    RefillMeasurementCombos();
    host.EndWaitCursor();
}

void CTaveloView::OnUpdatePlotEraseCurves(CCmdUI* ui) { EnableIfDialog(ui, IDD_ERASE_CURVES); }

// ---- add curves, overlay and refresh options ------------------------------------------------------

void CTaveloView::OnPlotAddCurves33101()
{
    const bool erase = m_bEraseBeforePlot;
    m_bEraseBeforePlot = false;
    // The destructor puts the erase flag back on every return, the early ones included, so adding
    // never erases the curves already shown.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_bEraseBeforePlot, erase};

    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    // With at most one curve, command 32843 is sent instead of opening the add-curve dialog.
    if (plot->CountCurves() <= 1) {
        OnCmdMsg(32843, 0);
        return;
    }
    if (RunDialog(IDD_ADD_CURVE) != IDOK)
        return;
    PlotViewHost& host = PlotViewHost::Current();
    const int active = m_plots->GetActiveIndex();
    // Type 1 adds a statistics curve. The chosen series is stored under the active plot's index
    // and the kind in the active layout record, and both flags are restored after plotting.
    if (m_addCurve.curveType == 1) {
        m_bAddingStatistics = true;
        m_bRouteAndRetype = false;
        m_statisticsSeries[static_cast<size_t>(active)] = m_addCurve.selectedSeries;
        ActiveLayoutRecord().m_nStatisticsType = m_addCurve.statisticsKind;
        // The overlay dialog is shown only when the host asks for it; cancelling it skips
        // plotting.
        if (!host.OverlaySettingsBeforePlot() || DoAddCurveDialog(true))
            PlotActiveChannel();
        m_bRouteAndRetype = true;
        m_bAddingStatistics = false;
    } else if (!host.OverlaySettingsBeforePlot() || DoAddCurveDialog(true)) {
        PlotActiveChannel();
    }
}

void CTaveloView::OnPlotAddCurves()
{
    // The routed channel joins the curves already shown instead of replacing them.
    const bool erase = m_bEraseBeforePlot;
    m_bEraseBeforePlot = false;
    // The erase flag is restored after plotting, so the next ordinary plot replaces curves again.
    if (!PlotViewHost::Current().OverlaySettingsBeforePlot() || DoAddCurveDialog(true))
        PlotActiveChannel();
    m_bEraseBeforePlot = erase;
}

void CTaveloView::OnUpdatePlotAddCurves(CCmdUI* ui)
{
    // Once set, the flag keeps the command disabled, so the message and the close happen only
    // once.
    if (m_bClosingBroken) {
        ui->Enable(false);
        return;
    }
    try {
        // Enabled only with a routed measurement and an active plot that is not of type 7.
        ui->Enable(GetActivePlotChannel().measurement != nullptr && GetPlotType(m_plots->GetActiveIndex()) != 7);
    } catch (const std::exception&) {
        // Update handlers run while the framework walks its menus: the window may not go away
        // under it. The user is told once, and the window closes when the walk is over.
        m_bClosingBroken = true;
        ui->Enable(false);
        AfxMessageBox(CString("The current view has not been properly initialized.  It will be closed."));
        PlotViewHost::Current().CloseView(*this);
    }
}

bool CTaveloView::DoAddCurveDialog(bool forNewCurve)
{
    // While a measurement runs no dialog is shown, and true lets the caller plot straight away.
    if (CTaveloDoc* doc = GetTaveloDoc(); doc && doc->IsMeasurementRunning(true))
        return true;
    // The caption is set only for this run of the dialog and emptied afterwards.
    m_strOverlayCaption = forNewCurve ? CString::Formatted("Adding new curve(s) to %s", GetPostProcSetupName(true).c_str())
                                      : CString("Adding New Curve(s) to view");
    const int result = RunDialog(PlotDialogRegistry::kOverlaySettings);
    m_strOverlayCaption.Empty();
    // The dialog writes the window's options itself; a file being opened keeps its own solo
    // choice, which the document puts back when the opening is over.
    return result == IDOK;
}

void CTaveloView::OnPlotOverlaySettings()
{
    if (DoAddCurveDialog(false))
        AutoRefresh();
}

void CTaveloView::OnUpdatePlotOverlaySettings(CCmdUI* ui) { EnableIfDialog(ui, PlotDialogRegistry::kOverlaySettings); }

bool CTaveloView::RunRefreshOptions(bool forActivePlot)
{
    CString caption("Refreshing of Curve(s) in Plot");
    if (forActivePlot) {
        const CPlotInfo* info = m_plotTypeDlg->GetPlotTypeInfo(m_plots->GetActiveIndex());
        // The caption names the active plot's type, or is left with an empty name when the plot
        // type dialog has no info for that index.
        caption.Format("Refresh curve(s) in %s Plot", info ? info->GetName().c_str() : "");
    }
    m_strDialogCaption = caption;
    const int result = RunDialog(PlotDialogRegistry::kRefreshCurves);
    m_strDialogCaption.Empty();
    return result == IDOK;
}

void CTaveloView::OnPlotAutoRefresh() { RunRefreshOptions(false); }

void CTaveloView::OnUpdatePlotAutoRefresh(CCmdUI* ui) { EnableIfDialog(ui, PlotDialogRegistry::kRefreshCurves); }

void CTaveloView::OnPlotRefresh()
{
    if (RunDialog(IDD_MANUAL_REFRESH) == IDOK)
        RunManualRefresh(m_manualRefresh);
    // The manual flag is cleared whether or not the dialog was accepted.
    m_bManualRefresh = false;
}

void CTaveloView::OnUpdatePlotRefresh(CCmdUI* ui) { EnableIfDialog(ui, IDD_MANUAL_REFRESH); }

void CTaveloView::RunManualRefresh(const ManualRefreshChoice& choice)
{
    // The choice is stored so that the dialog and later manual refreshes start from it.
    m_manualRefresh = choice;
    m_bEraseAddedManual = choice.eraseAdded;
    m_bManualRefresh = true;
    // which 1 refreshes all curves; any other value is passed on as false.
    const bool all = choice.which == 1;
    if (choice.scope == 0) {
        ReplotActivePlot(all);
    } else if (choice.scope == 1) {
        RefreshAllPlots(all);
    } else {
        for (CTaveloView* v : documentViews(*this)) {
            // Each window refreshes with the choice made here.
            const bool manual = v->m_bManualRefresh, eraseAdded = v->m_bEraseAddedManual;
            v->m_bManualRefresh = true;
            v->m_bEraseAddedManual = choice.eraseAdded;
            v->RefreshAllPlots(all);
            v->m_bManualRefresh = manual;
            v->m_bEraseAddedManual = eraseAdded;
        }
    }
    m_bManualRefresh = false;
}

// ---- statistics and the per-plot update -----------------------------------------------------------

void CTaveloView::OnStatisticsAutomaticUpdate()
{
    // Solo is switched off through its own command first, so its hidden state is undone before the
    // statistics series change.
    if (m_bSoloCurve)
        OnPlotSoloCurve();
    CPlotInfo& r = ActiveLayoutRecord();
    // Any nonzero value counts as on and flips to 0; zero flips to 1.
    r.m_nStatisticsUse = r.m_nStatisticsUse != 0 ? 0 : 1;
    UpdatePlot(m_plots->GetActiveIndex());
}

void CTaveloView::OnUpdateStatisticsAutomaticUpdate(CCmdUI* ui) { ui->SetCheck(ActiveLayoutRecord().m_nStatisticsUse != 0 ? 1 : 0); }

void CTaveloView::OnCommand33168()
{
    CPlotInfo& r = ActiveLayoutRecord();
    // Flips the same flag as the automatic-update command but does not replot.
    r.m_nStatisticsUse = r.m_nStatisticsUse != 0 ? 0 : 1;
}

void CTaveloView::UpdatePlot(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return;
    const bool erase = m_bEraseBeforePlot;
    m_bEraseBeforePlot = false;
    const int active = m_plots->GetActiveIndex();
    // PlotActiveChannel works on the active plot, so n is made active for the update; the previous
    // active index and the erase flag are put back at the end.
    m_plots->SetActiveIndex(n);
    // While solo is on the list holds what was visible before it; the hidden state now is solo's.
    if (!m_bSoloCurve)
        RememberVisibleSeries(n);
    const int type = GetPlotType(n);
    if (m_settings.layout.IsStatisticsAutoUpdate(type)) {
        // With automatic statistics on, the routed channel is plotted again with retyping switched
        // off, which re-makes the statistics series.
        m_bRouteAndRetype = false;
        PlotActiveChannel();
        m_bRouteAndRetype = true;
    } else {
        ChartModel& chart = plot->Chart();
        for (int i = chart.SeriesCount() - 1; i >= 0; --i)
            for (const char* name : kStatisticsSeries)
                if (chart.Series(i)->name == name) {
                    // The break leaves the name loop once the series is gone, so no name is
                    // compared against a removed index.
                    chart.RemoveSeries(i);
                    break;
                }
        chart.Invalidate();
    }
    m_plots->SetActiveIndex(active);
    m_bEraseBeforePlot = erase;
}

void CTaveloView::UpdateAllPlots()
{
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    for (CPlot* p : plots)
        UpdatePlot(p->GetIndex());
}

// ---- solo -----------------------------------------------------------------------------------------

void CTaveloView::ApplySoloCurve()
{
    CPlot* activePlot = m_plots->GetActivePlot();
    if (!activePlot)
        return;
    // A type-7 active plot only selects its selected series again; the other plots are left
    // untouched.
    if (GetPlotType(m_plots->GetActiveIndex()) == 7) {
        if (activePlot->GetSelectedSeries() >= 0)
            activePlot->SelectCurve(activePlot->GetSelectedSeries());
        return;
    }
    const int active = m_plots->GetActiveIndex();
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    for (CPlot* plot : plots) {
        ChartModel& chart = plot->Chart();
        // The list lives in the plot, so turning solo on replaces the saved set, while turning it
        // off reads from the set saved then.
        std::vector<CString>& visible = plot->GetVisibleSeriesNames();
        if (m_bSoloCurve)
            visible.clear();
        for (int i = 0; i < chart.SeriesCount(); ++i) {
            ChartSeries& s = *chart.Series(i);
            const bool before = s.active;
            if (m_bSoloCurve) {
                if (s.active)
                    visible.push_back(s.name);
                s.active = false;
            } else {
                s.active = plot->WasSeriesVisible(s.name);
            }
            if (keepsItsState(s.name))
                s.active = before;
        }
        if (m_bSoloCurve) {
            const int type = GetPlotType(plot->GetIndex());
            // In solo, a plot with automatic statistics shows its statistics and helper series.
            // Otherwise it shows only the routed curve that FindActiveCurve finds.
            if (m_settings.layout.IsStatisticsAutoUpdate(type)) {
                for (int i = 0; i < chart.SeriesCount(); ++i)
                    if (CPlot::IsAuxiliarySeriesName(chart.Series(i)->name, true))
                        chart.Series(i)->active = true;
            } else {
                // FindActiveCurve works on the active plot, so each plot is made active in turn;
                // the original active index is restored after the loop.
                m_plots->SetActiveIndex(plot->GetIndex());
                const int routed = FindActiveCurve();
                if (routed >= 0)
                    chart.Series(routed)->active = true;
            }
        }
        chart.Invalidate();
    }
    m_plots->SetActiveIndex(active);
}

void CTaveloView::SplitIntoTwoPlots()
{
    // The second plot is made active so that the routing and replot below act on it.
    m_plotTypeDlg->m_nPlotCountChoice = 1;
    m_plots->SetActiveIndex(1);
    if (GetActivePlotChannel().measurement) {
        m_plotTypeDlg->UpdateRoutings();
        std::vector<CChannelRef> curves;
        m_plots->GetPlot(0)->GetCurveList(curves);
        // Plot 1 is cleared, except for snapshots, only when erasing before plotting is off and
        // plot 1 is not of type 7; the slot counter then restarts at 1.
        const bool clear = !m_bEraseBeforePlot && GetPlotType(1) != 7;
        if (clear) {
            m_plots->GetPlot(1)->RemoveCurvesExceptSnapshots();
            m_nSlotCounter = 1;
        }
        ReplotCurves(clear, curves);
    }
    m_plots->SetActiveIndex(0);
    // Both plots are shown and solo is applied again, so the new plot follows the current solo
    // state.
    ShowPlots(2);
    ApplySoloCurve();
}

// ---- measurements ---------------------------------------------------------------------------------

std::vector<CMeasurement*> CTaveloView::GetPlottedMeasurements()
{
    // Each measurement appears once, in the order it is first met across the visible plots; series
    // without a measurement are skipped.
    std::vector<CMeasurement*> list;
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    for (CPlot* p : plots)
        for (int i = 0; i < p->Chart().SeriesCount(); ++i) {
            CMeasurement* m = p->GetCurve(i).measurement;
            if (m && std::find(list.begin(), list.end(), m) == list.end())
                list.push_back(m);
        }
    return list;
}

// The measurement-selection bar owns the clearing: its lists hold the measurements it removes.
void CTaveloView::ClearUnplottedMeasurements(bool ask) { PlotViewHost::Current().ClearUnplottedMeasurements(*this, ask); }

void CTaveloView::OnMeasurementClearMemoryActiveMeasurement()
{
    const CChannelRef routed = GetActivePlotChannel();
    // Nothing changes unless the user answers Yes and a measurement is routed.
    if (AfxMessageBox(CString("Are you sure you want to clear the active measurement from memory?\n\nNote 1: The "
                              "measurement will be lost if it is not already saved.\nNote 2: Plotted curves belonging "
                              "to the active measurement will be erased."),
                      MB_YESNO) != IDYES ||
        !routed.measurement)
        return;
    CTaveloDoc* doc = GetTaveloDoc();
    CMeasurement* m = routed.measurement;
    PlotViewHost& host = PlotViewHost::Current();
    for (CTaveloView* v : documentViews(*this)) {
        // Every plot of every window loses the routed channel's series, including plots that are
        // not visible.
        for (int i = 0; i < v->Plots().GetCount(); ++i) {
            CPlot* p = v->Plots().GetPlot(i);
            if (!p)
                continue;
            p->RemoveMeasurementSeries(routed);
            if (p->CountCurves() == 0)
                v->SetSlotCounter(i, 1);
            p->Chart().Invalidate();
        }
        // A frequency reference taken from this measurement is dropped, and the plot-type toolbar
        // is shown again for that window.
        if (v->GetFreqReference().measurement == m) {
            v->SetFreqReference(CChannelRef());
            host.ShowPlotTypeToolbar(*v);
        }
        // A measurement made later may be given the same address: a routing left behind would
        // then name it with a channel it may not have.
        v->PlotTypeSettings().ForgetMeasurement(m);
    }
    // The document removes the measurement only after every window has dropped its curves,
    // reference and routings.
    if (doc)
        doc->RemoveMeasurement(m, true);
    // The curve maps are synced in a second pass, after the measurement is gone from the document.
    for (CTaveloView* v : documentViews(*this))
        v->SyncCurveMaps();
    RefillMeasurementCombos();
}

void CTaveloView::OnUpdateMeasurementClearMemoryActiveMeasurement(CCmdUI* ui) { OnUpdateNeedsRoutedMeasurement(ui); }

// ---- waterfall slices -----------------------------------------------------------------------------

void CTaveloView::OnWaterfallSliceScrollingLowerArrowKey()
{
    if (CPlot* plot = m_plots->GetActivePlot())
        plot->SelectCurve(plot->GetSelectedSeries() + 1);
}

void CTaveloView::OnWaterfallSliceScrollingUpperArrowKey()
{
    if (CPlot* plot = m_plots->GetActivePlot())
        plot->SelectCurve(plot->GetSelectedSeries() - 1);
}

void CTaveloView::OnUpdateWaterfallSliceScrolling(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    // Slices drawn as separate lines are series of their own; the other layouts draw one surface.
    ui->Enable(plot && GetPlotType(m_plots->GetActiveIndex()) == 7 && m_settings.waterfall.layoutMode == 0 &&
               plot->Chart().SeriesCount() > 0);
}

// ---- column data ----------------------------------------------------------------------------------

ColumnSeriesSink* CTaveloView::GetPlotSink(int plot)
{
    CPlot* p = m_plots->GetPlot(plot);
    if (!p)
        return nullptr;
    // The vector only grows, to the current plot count, and keeps the sinks already made.
    if (m_columnSinks.size() < static_cast<size_t>(m_plots->GetCount()))
        m_columnSinks.resize(static_cast<size_t>(m_plots->GetCount()));
    std::shared_ptr<ColumnSeriesSink>& sink = m_columnSinks[static_cast<size_t>(plot)];
    // A sink is made once per plot index and reused, so its curve map is kept from one file to the
    // next.
    if (!sink)
        sink = std::make_shared<PlotColumnSink>(*p);
    return sink.get();
}

bool CTaveloView::ReadColumnsIntoActivePlot(CColumnDataFile& file)
{
    // These values are used unless GetCurveNameDisplay changes them.
    int depth = 1;
    bool withExtension = true;
    GetCurveNameDisplay(depth, withExtension);
    const CString name = CFilePath(file.GetFileName().c_str()).GetShortDisplayPath(depth, withExtension);
    const bool read = file.ReadIntoView(GetPlotSink(m_plots->GetActiveIndex()), name);
    // The chart is redrawn whether or not the read succeeded, and the read's result is returned
    // unchanged.
    if (CPlot* plot = m_plots->GetActivePlot())
        plot->Chart().Invalidate();
    return read;
}
