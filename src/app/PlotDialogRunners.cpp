#include "app/PlotDialogRunners.h"
#include "app/PlotDialogRunnersRoomAcoustics.h"

#include "chart/ui/ChartEditorDlg.h"
#include "chart/ui/ChartExportDlg.h"
#include "charts/CPlot.h"
#include "platform/PromptService.h"
#include "plotsettings/CSmoothingSettingsDlg.h"
#include "rat/ui/CAdvancedCalculationOptionsDlg.h"
#include "rat/ui/CCalculationOptionsDlg.h"
#include "rat/ui/CSpeechSettingsDlg.h"
#include "rat/ui/CUserDefinedSettingsDlg.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"

namespace {

// The smoothing record of the frequency response (0), phase (1), group delay (2) or waterfall (3)
// settings; the dialog edits a copy, so Cancel leaves the record as it was.
int RunSmoothingSettings(CTaveloView& view, int instance)
{
    PlotViewSettings& s = view.m_settings;
    SmoothingSettings* records[] = {&s.freqResponse.smoothing, &s.phase.smoothing, &s.groupDelay.smoothing,
                                    &s.waterfall.smoothing};
    if (instance < 0 || instance > 3)
        return IDCANCEL;
    SmoothingSettings& r = *records[instance];

    CSmoothingSettingsDlg dlg(&view);
    dlg.m_bOpenedFromFreqResponse = instance == 0;
    dlg.m_strFraction = r.fraction;
    dlg.m_strPointsPerBandwidth = r.pointsPerBandwidth;
    dlg.m_strStartOctaveHz = r.startOctaveHz;
    dlg.m_strConstantHz = r.constantHz;
    dlg.m_bInterpolate = r.interpolate;
    dlg.m_bPowerSmoothing = r.powerSmoothing;
    dlg.m_bStopAtLowFreq = r.stopAtLowFreq;
    dlg.m_bIntegration = r.integration;
    dlg.m_nBandwidthType = r.bandwidthType;
    const int result = dlg.DoModal();
    if (result != IDOK)
        return IDCANCEL;
    r.fraction = dlg.m_strFraction;
    r.pointsPerBandwidth = dlg.m_strPointsPerBandwidth;
    r.startOctaveHz = dlg.m_strStartOctaveHz;
    r.constantHz = dlg.m_strConstantHz;
    r.interpolate = dlg.m_bInterpolate;
    r.powerSmoothing = dlg.m_bPowerSmoothing;
    r.stopAtLowFreq = dlg.m_bStopAtLowFreq;
    r.integration = dlg.m_bIntegration;
    r.bandwidthType = dlg.m_nBandwidthType;
    return IDOK;
}

// The window's plot type, routing and test settings; the dialog is also the store of the
// window's plot layout, so it runs on the view's own instance (Cancel keeps the stored values).
int RunPlotTypeRouting(CTaveloView& view, int)
{
    return view.PlotTypeSettings().DoModal() == IDOK ? IDOK : IDCANCEL;
}

// The chart control's editor and export dialog on plot `instance` of the window.
int RunChartEditor(CTaveloView& view, int instance)
{
    CPlot* plot = instance >= 0 && instance < view.Plots().GetCount() ? view.Plots().GetPlot(instance) : nullptr;
    if (!plot)
        return IDCANCEL;
    ChartEditorDlg dlg(plot->Chart(), &view);
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
}

int RunChartExport(CTaveloView& view, int instance)
{
    CPlot* plot = instance >= 0 && instance < view.Plots().GetCount() ? view.Plots().GetPlot(instance) : nullptr;
    ChartWidget* chart = plot ? plot->GetChartCtrl().Widget() : nullptr;
    if (!chart)
        return IDCANCEL;
    ChartExportDlg dlg(*chart, &view);
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
}

}  // namespace

void RegisterPlotDialogRunners()
{
    PlotDialogRegistry::Register(PlotDialogRegistry::kSmoothingSettings, RunSmoothingSettings);
    PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, RunPlotTypeRouting);

    // post-processing setups and plot-type settings

    // curve and plot commands

    // calculation commands

    // chart events, copy and print
    PlotDialogRegistry::Register(ChartEditorDlg::IDD, RunChartEditor);
    PlotDialogRegistry::Register(ChartExportDlg::IDD, RunChartExport);

    // layout and axis commands, export

    // time window, tracker and frequency domain

    // response, phase, group delay, time data and filter settings

    // waterfall, harmonics, parameter plot, guidelines and advanced layout

    // curve styles, overlay, limit test, statistics, export options and plot texts

    // room acoustics
    PlotDialogRegistry::Register(CCalculationOptionsDlg::IDD, RunCalculationOptions);
    PlotDialogRegistry::Register(CAdvancedCalculationOptionsDlg::IDD, RunAdvancedCalculationOptions);
    PlotDialogRegistry::Register(CUserDefinedSettingsDlg::IDD, RunUserDefinedSettings);
    PlotDialogRegistry::Register(CSpeechSettingsDlg::IDD, RunSpeechSettings);

    // setup selection
}
