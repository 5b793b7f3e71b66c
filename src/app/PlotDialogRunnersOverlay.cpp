#include "app/PlotDialogRunnersOverlay.h"

#include "charts/CPlot.h"
#include "plotsettings/CAddCurveDlg.h"
#include "plotsettings/COverlaySettingsDlg.h"
#include "plotsettings/CStatisticsStylesDlg.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

namespace {

// The window's overlay choices, the active plot type's statistics and the axes of new curves.
int RunOverlaySettings(CTaveloView& view, int)
{
    PlotViewHost& host = PlotViewHost::Current();
    // Statistics belong to the active plot's type; a plot with no type edits a scratch record.
    const int type = view.GetPlotType(view.Plots().GetActiveIndex());
    CPlotInfo scratch;
    CPlotInfo* record = view.m_settings.layout.Record(type);
    CPlotInfo& stats = record ? *record : scratch;
    COverlaySettingsDlg dlg(&view);
    dlg.m_strCaption = view.m_strOverlayCaption.IsEmpty() ? CString("Adding New Curve(s) to view") : view.m_strOverlayCaption;
    dlg.m_bDisplayBeforeAdding = host.OverlaySettingsBeforePlot() ? 1 : 0;
    dlg.m_nOverlayIndex = view.m_bEraseBeforePlot ? 1 : 0;
    dlg.m_nShowIndex = view.m_bSoloCurve ? 1 : 0;
    dlg.m_bStatisticsOn = stats.m_nStatisticsUse != 0 ? 1 : 0;
    dlg.m_nStatisticsType = stats.m_nStatisticsType;
    // "No extra" is the only extra curve offered here; another kept choice shows none.
    dlg.m_nExtraCurve = stats.m_nExtraCurveKind == 0 ? 0 : -1;
    dlg.m_nHorizontalAxis = view.m_strNewCurveXAxis == "Top" ? 0 : 1;
    dlg.m_nVerticalAxis = view.m_strNewCurveYAxis == "Right" ? 1 : 0;
    CPlot* plot = view.Plots().GetActivePlot();
    dlg.m_bFrequencyPlot = plot && plot->IsFrequencyPlot();
    dlg.m_onPlotType = [&view] { view.OnCmdMsg(32898, 0); };
    dlg.m_onCurveStyles = [&view] { view.OnCmdMsg(32885, 0); };
    dlg.m_onFreqDomain = [&view] { view.RunDialog(PlotDialogRegistry::kFreqDomainSettings); };
    dlg.m_onStatisticsStyles = [&view] { view.RunDialog(CStatisticsStylesDlg::IDD); };
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    host.SetOverlaySettingsBeforePlot(dlg.m_bDisplayBeforeAdding != 0);
    view.m_bEraseBeforePlot = dlg.m_nOverlayIndex == 1;
    view.m_bSoloCurve = dlg.m_nShowIndex == 1;
    stats.m_nStatisticsUse = dlg.m_bStatisticsOn != 0 ? 1 : 0;
    if (dlg.m_nStatisticsType >= 0 && dlg.m_nStatisticsType <= 3)
        stats.m_nStatisticsType = dlg.m_nStatisticsType;
    if (dlg.m_nExtraCurve == 0)
        stats.m_nExtraCurveKind = 0;
    view.m_strNewCurveXAxis = dlg.m_nHorizontalAxis == 0 ? "Top" : "Bottom";
    view.m_strNewCurveYAxis = dlg.m_nVerticalAxis == 1 ? "Right" : "Left";
    return IDOK;
}

// A curve of the active measurement or statistics over chosen curves of the active plot; the
// weights stay with the window (and its setup) whichever way the dialog closes.
int RunAddCurve(CTaveloView& view, int)
{
    CAddCurveDlg dlg(view.Plots().GetActivePlot(), &view.m_window.statWeights, &view);
    dlg.m_nStatisticsType = view.m_addCurve.statisticsKind;
    dlg.m_bUseWeights = view.m_addCurve.weights ? 1 : 0;
    dlg.m_nCurveKind = view.m_addCurve.curveType == 1 ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    view.m_addCurve.curveType = dlg.m_nCurveKind == 1 ? 1 : 0;
    view.m_addCurve.statisticsKind = dlg.GetStatisticsType();
    view.m_addCurve.weights = dlg.m_bUseWeights != 0;
    view.m_addCurve.selectedSeries = dlg.GetSelectedCurves();
    return IDOK;
}

}  // namespace

void RegisterOverlayDialogRunners()
{
    PlotDialogRegistry::Register(CAddCurveDlg::IDD, RunAddCurve);
    PlotDialogRegistry::Register(COverlaySettingsDlg::IDD, RunOverlaySettings);
}

