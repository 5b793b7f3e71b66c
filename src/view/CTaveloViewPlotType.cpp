// The plot window's plot type, routing and test command: the dialog edits the window's plot
// layout in place; what the plots show follows it afterwards.
#include "view/CTaveloView.h"

#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CCmdUI.h"
#include "framework/CStatic.h"
#include "view/PlotDialogRegistry.h"

void CTaveloView::OnPlotTypeRoutingTest()
{
    CPlotTypeDlg& dlg = *m_plotTypeDlg;
    // What each plot shows now: its type and its channel choice. A plot is redrawn only when one
    // of them changes, so that curves the user overlaid stay where nothing changed.
    int typeBefore[CPlotCollection::kPlots];
    std::vector<int> channelsBefore[CPlotCollection::kPlots];
    for (int i = 0; i < CPlotCollection::kPlots; ++i) {
        CPlot* plot = m_plots->GetPlot(i);
        typeBefore[i] = plot && plot->GetPlotInfo() ? plot->GetPlotInfo()->GetPlotType() : -1;
        channelsBefore[i] = dlg.GetChartChannels(i);
    }
    const int active = m_plots->GetActiveIndex();
    const int shownBefore = dlg.GetPlotCount();

    if (RunDialog(PlotDialogRegistry::kPlotTypeRouting) != IDOK)
        return;

    const int shown = dlg.GetPlotCount();
    for (int i = 0; i < CPlotCollection::kPlots; ++i) {
        CPlot* plot = m_plots->GetPlot(i);
        if (!plot)
            continue;
        m_plots->SetActiveIndex(i);
        const std::vector<int> channels = dlg.GetChartChannels(i);
        const bool channelsChanged = channels != channelsBefore[i];
        // A plot given one channel shows that channel of the measurement it shows (or of the
        // document's current one): the routed channel is what its curves are drawn from.
        if (channelsChanged && channels.size() == 1 && channels.front() >= 0) {
            CMeasurement* m = dlg.GetRoutingRef(i).measurement;
            if (!m)
                if (CTaveloDoc* doc = GetTaveloDoc())
                    m = doc->GetCurrentMeasurement();
            if (m && channels.front() < m->GetChannelCount())
                dlg.SetRouting(i, CChannelRef(m, channels.front()));
        }
        const CPlotInfo* info = dlg.GetPlotTypeInfo(i);
        if (info && info->GetPlotType() != typeBefore[i])
            plot->ChangePlotType(info->GetPlotType());
        // A plot given other channels, or shown for the first time, would otherwise keep the
        // curves of its former channels or stay empty until the next measurement: it is drawn
        // again from its routing.
        const bool newlyShown = i >= shownBefore && i < shown;
        if (i < shown && (channelsChanged || newlyShown)) {
            m_plots->SetActiveIndex(i);
            plot->RemoveCurvesExceptSnapshots();
            m_nSlotCounter = 1;
            PlotActiveChannel();
        }
    }

    ApplyPlotLayout();
    m_plots->SetActiveIndex(active < dlg.GetPlotCount() ? active : 0);
    ApplyPlotLayout();
    RedrawWindow();
    PlaceActivePlotFrame();
}

void CTaveloView::OnUpdatePlotTypeRoutingTest(CCmdUI* ui)
{
    ui->Enable(true);
    EnableIfDialog(ui, PlotDialogRegistry::kPlotTypeRouting);
}

void CTaveloView::OnRefreshActivePlot()
{
    // Every curve is computed again when the routed channel is among them; a waterfall holds one
    // measurement only, and a plot without the routed channel gets it drawn.
    const bool all = FindActiveCurve() >= 0 && GetPlotType(m_plots->GetActiveIndex()) != 7;
    ReplotActivePlot(all);
}

void CTaveloView::OnManualRefresh() { ReplotActivePlot(false); }
