/*
 * Runs the frequency-response, phase, group-delay, time-data and time-filter dialogs over the
 * view's settings records, passing each record to the dialog's constructor; none of these runners
 * copies values back itself. Buttons inside a dialog open further dialogs through the view's
 * RunDialog, so one dialog can stack others on top of it. The time plots share one filter record,
 * timeData[0].filter, and RunTimeFilter keeps its room-acoustics bandwidth in step with the
 * calculation options.
 */
#include "app/PlotDialogRunnersResponse.h"

#include "plotsettings/CFilterSettingsDlg.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"
#include "plotsettings/CGroupDelaySettingsDlg.h"
#include "plotsettings/CPhaseSettingsDlg.h"
#include "plotsettings/CTimeDataSettingsDlg.h"
#include "rat/ui/CAdvancedCalculationOptionsDlg.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"

namespace {

// Any close other than IDOK, including an error return from DoModal, reaches the callers as
// IDCANCEL.
int Result(int r) { return r == IDOK ? IDOK : IDCANCEL; }

// The time plots' filter, limited to one band while the time-data settings that open it are
// limited to their processing options (opened from another settings dialog).
int RunTimeFilter(CTaveloView& view, bool singleBandOnly)
{
    // The room-acoustics bank follows the window's calculation options both ways.
    FilterSettings& filter = view.m_settings.timeData[0].filter;
    // Copied in before the dialog opens, so it starts from the calculation options' current
    // bandwidth even if another dialog changed them since.
    filter.roomAcousticsBandwidth = view.m_settings.calculation.bandwidth;
    CFilterSettingsDlg dlg(filter, &view);
    // singleBandOnly is passed straight to the dialog's mode, so the same record is shown either
    // limited or full.
    const int result = Result(dlg.DoModalWithMode(singleBandOnly));
    if (result == IDOK)
        view.m_settings.calculation.bandwidth = filter.roomAcousticsBandwidth;
    return result;
}

}  // namespace

int RunFreqResponseSettings(CTaveloView& view, int)
{
    CFreqResponseSettingsDlg dlg(view.m_settings.freqResponse, &view);
    dlg.m_runFreqDomainSettings = [&view] { view.RunDialog(PlotDialogRegistry::kFreqDomainSettings); };
    dlg.m_runGuidelines = [&view] { view.RunDialog(CTaveloView::IDD_GUIDELINES_SETTINGS); };
    dlg.m_runDistortionSettings = [&view](bool) { view.RunDialog(PlotDialogRegistry::kHarmonicDistortionSettings); };
    dlg.m_runTypeSettings = [&view](int type) {
        // Only plot types 7 and 10 have a settings editor of their own; any other type asks for
        // nothing.
        if (type == 7)
            view.EditAirborneSettings();
        else if (type == 10)
            view.EditImpactSettings();
    };
    return Result(dlg.DoModal());
}

int RunPhaseSettings(CTaveloView& view, int)
{
    CPhaseSettingsDlg dlg(view.m_settings.phase, &view);
    dlg.m_runFreqDomainSettings = [&view] { view.RunDialog(PlotDialogRegistry::kFreqDomainSettings); };
    return Result(dlg.DoModal());
}

int RunGroupDelaySettings(CTaveloView& view, int)
{
    CGroupDelaySettingsDlg dlg(view.m_settings.groupDelay, &view);
    dlg.m_runFreqDomainSettings = [&view] { view.RunDialog(PlotDialogRegistry::kFreqDomainSettings); };
    return Result(dlg.DoModal());
}

int RunTimeDataSettings(CTaveloView& view, int instance)
{
    // Only kinds 0-3 have a timeData record, so any other instance is refused before the array is
    // indexed.
    if (instance < 0 || instance > 3)
        return IDCANCEL;
    CTimeDataSettingsDlg dlg(view.m_settings.timeData[instance], instance, &view);
    // Only instance 0 can be marked as opened from another dialog; the other time plots always get
    // the full filter.
    dlg.m_bOpenedFromOtherDialog = instance == 0 && view.m_bTimeDataFromOtherDialog;
    // The flag is read when the filter button is pressed, not when the lambda is made; capturing
    // dlg by reference holds because the button can only fire while DoModal runs.
    dlg.m_runFilterSettings = [&view, &dlg] { RunTimeFilter(view, dlg.m_bOpenedFromOtherDialog); };
    dlg.m_runTimeWindow = [&view] { view.RunDialog(CTaveloView::IDD_TIME_WINDOW, 0); };
    dlg.m_runRoomAcousticsOptions = [&view] { view.RunDialog(CAdvancedCalculationOptionsDlg::IDD); };
    dlg.m_setActiveAsReference = [&view] { view.SetActiveAsTimeReference(); };
    return Result(dlg.DoModal());
}

int RunTimeFilterSettings(CTaveloView& view, int)
{
    // Opened by the window itself: limited only while the time-data plot's settings are run
    // from another dialog.
    return RunTimeFilter(view, view.m_bTimeDataFromOtherDialog);
}
