#include "app/PlotDialogRunners.h"
#include "app/PlotDialogRunnersSetups.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "app/PlotDialogRunnersResponse.h"
#include "app/PlotDialogRunnersTimeWindow.h"
#include "app/PlotDialogRunnersLayout.h"
#include "app/PlotDialogRunnersStyles.h"
#include "app/PlotDialogRunnersOverlay.h"
#include "app/PlotDialogRunnersRoomAcoustics.h"
#include "app/PlotDialogRunnersBuilding.h"
#include "app/PlotDialogRunnersShell.h"

#include "chart/ui/ChartEditorDlg.h"
#include "chart/ui/ChartExportDlg.h"
#include "charts/CPlot.h"
#include "platform/PromptService.h"
#include "plotsettings/EditSmoothing.h"
#include "rat/ui/CAdvancedCalculationOptionsDlg.h"
#include "rat/ui/CCalculationOptionsDlg.h"
#include "rat/ui/CSpeechSettingsDlg.h"
#include "rat/ui/CStrengthCalibrationDlg.h"
#include "rat/ui/CStrengthSettingsDlg.h"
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
    return EditSmoothing(*records[instance], instance == 0, &view);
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
    RegisterOverlayDialogRunners();

    // calculation commands
    PlotDialogRegistry::Register(PlotDialogRegistry::kStandardToolbar, RunStandardToolbar);

    // chart events, copy and print
    PlotDialogRegistry::Register(ChartEditorDlg::IDD, RunChartEditor);
    PlotDialogRegistry::Register(ChartExportDlg::IDD, RunChartExport);

    // layout and axis commands, export

    // time window, tracker and frequency domain
    PlotDialogRegistry::Register(CTaveloView::IDD_TIME_WINDOW, RunTimeWindowSettings);
    PlotDialogRegistry::Register(PlotDialogRegistry::kFreqDomainSettings, RunFreqDomainSettings);

    // response, phase, group delay, time data and filter settings
    PlotDialogRegistry::Register(178, RunFreqResponseSettings);
    PlotDialogRegistry::Register(187, RunPhaseSettings);
    PlotDialogRegistry::Register(264, RunGroupDelaySettings);
    PlotDialogRegistry::Register(168, RunTimeDataSettings);
    PlotDialogRegistry::Register(292, [](CTaveloView& v, int) { return RunTimeDataSettings(v, 1); });
    PlotDialogRegistry::Register(291, [](CTaveloView& v, int) { return RunTimeDataSettings(v, 2); });
    PlotDialogRegistry::Register(290, [](CTaveloView& v, int) { return RunTimeDataSettings(v, 3); });
    PlotDialogRegistry::Register(400, RunTimeFilterSettings);

    // waterfall, harmonics, parameter plot, guidelines and advanced layout
    PlotDialogRegistry::Register(CTaveloView::IDD_WATERFALL_SETTINGS, RunWaterfallSettings);
    PlotDialogRegistry::Register(PlotDialogRegistry::kHarmonicDistortionSettings, RunHarmonicDistortionSettings);
    PlotDialogRegistry::Register(CTaveloView::kParameterPlotSettingsDlg, RunParameterPlotSettings);
    PlotDialogRegistry::Register(CTaveloView::IDD_GUIDELINES_SETTINGS, RunGuidelinesSettings);
    PlotDialogRegistry::Register(PlotDialogRegistry::kAdvancedLayout, RunAdvancedLayoutSettings);

    // curve styles, overlay, limit test, statistics, export options and plot texts
    RegisterStyleDialogRunners();

    // room acoustics
    PlotDialogRegistry::Register(CCalculationOptionsDlg::IDD, RunCalculationOptions);
    PlotDialogRegistry::Register(CAdvancedCalculationOptionsDlg::IDD, RunAdvancedCalculationOptions);
    PlotDialogRegistry::Register(CUserDefinedSettingsDlg::IDD, RunUserDefinedSettings);
    PlotDialogRegistry::Register(CSpeechSettingsDlg::IDD, RunSpeechSettings);
    PlotDialogRegistry::Register(PlotDialogRegistry::kRoomAcResults, RunRoomAcResults);
    PlotDialogRegistry::Register(CTaveloView::kRoomAcousticsPlotSettingsDlg, RunRoomAcousticsPlotSettings);
    PlotDialogRegistry::Register(CStrengthSettingsDlg::IDD, RunStrengthSettings);
    PlotDialogRegistry::Register(CStrengthCalibrationDlg::IDD, RunStrengthCalibration);

    // setup selection
    PlotDialogRegistry::Register(CTaveloView::kLoadPostProcSetupDlg, RunLoadPostProcSetup);
    PlotDialogRegistry::Register(CStorePostProcSetupDlg::IDD, RunStorePostProcSetup);

    // sound insulation ratings
    RegisterBuildingDialogRunners();
}
