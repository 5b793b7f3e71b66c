// The plot-type settings commands of the window. Each dialog runs between two temporary copies
// of the window's setup ("tmp1" before, "tmp2" after OK), so that plots are computed again only
// when a setting really changed, or asked about when a change makes the old curves meaningless.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "charts/CPlot.h"
#include "core/OctaveFraction.h"
#include "framework/CCmdUI.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"

bool CTaveloView::RunSettingsBracket(int templateId, int instance)
{
    SaveTempSetup("tmp1");
    if (RunDialog(templateId, instance) != IDOK)
        return false;
    SaveTempSetup("tmp2");
    return true;
}

// "Time Data..." edits the time-data plot's own settings whichever plot is active: the step
// response, energy-time and Schroeder settings have their own commands, and F5 opens the
// active plot's.
void CTaveloView::OnPlotTypeSettingsTimeData() { EditTimeDataTypeSettings(0); }

void CTaveloView::OnPlotTypeSettingsFreqDomain()
{
    if (!RunSettingsBracket(PlotDialogRegistry::kFreqDomainSettings))
        return;
    if (TempSetupsDiffer("tmp2", "tmp1")) {
        RefreshPlotsOfType(0, false);
        RefreshFrequencyPlots(false);
    }
    CheckSetupModifiedNow();
}

void CTaveloView::OnPlotTypeSettingsFreqResponse()
{
    const int scaling = m_settings.freqResponse.yAxis;
    const int type = m_settings.freqResponse.type;
    if (!RunSettingsBracket(kFreqResponseSettingsDlg))
        return;
    if (CPlot* plot = m_plots->GetPlot(m_plots->GetActiveIndex())) {
        const int labels = plot->FindSeriesIndex("XaxisLabels");
        if (labels >= 0)
            plot->RemoveSeries(labels);
    }
    // Moving between the spectra (magnitude, real, imaginary) and the band sums makes the old
    // curves incomparable: those plots are asked about.
    const bool bandsChanged = (type <= 2) != (m_settings.freqResponse.type <= 2);
    if (scaling != m_settings.freqResponse.yAxis || bandsChanged) {
        RefreshPlotsOfType(4, true);
        RefreshPlotsOfType(0, false);
    } else if (TempSetupsDiffer("tmp2", "tmp1")) {
        RefreshPlotsOfType(4, false);
        RefreshPlotsOfType(0, false);
    }
    CheckSetupModifiedNow();
}

namespace {

// The common end of the phase, group-delay and room-acoustics commands.
template <typename Watched>
void FinishSettings(CTaveloView& view, int type, const Watched& before, const Watched& after)
{
    if (before != after)
        view.RefreshPlotsOfType(type, true);
    else if (view.TempSetupsDiffer("tmp2", "tmp1"))
        view.RefreshPlotsOfType(type, false);
    view.CheckSetupModifiedNow();
}

}  // namespace

void CTaveloView::OnPlotTypeSettingsPhase()
{
    const int before = m_settings.phase.yAxis;
    if (RunSettingsBracket(kPhaseSettingsDlg))
        FinishSettings(*this, 5, before, m_settings.phase.yAxis);
}

void CTaveloView::OnPlotTypeSettingsGroupDelay()
{
    const int before = m_settings.groupDelay.yAxis;
    if (RunSettingsBracket(kGroupDelaySettingsDlg))
        FinishSettings(*this, 6, before, m_settings.groupDelay.yAxis);
}

void CTaveloView::OnPlotTypeSettingsRoomAcoustics()
{
    const int before = m_settings.roomAcPlot.plotType;
    if (RunSettingsBracket(kRoomAcousticsPlotSettingsDlg))
        FinishSettings(*this, 9, before, m_settings.roomAcPlot.plotType);
}

void CTaveloView::OnPlotTypeSettingsParameter()
{
    // The parameter plot is cheap to compute: refreshed after every OK, without copies.
    if (RunDialog(kParameterPlotSettingsDlg) == IDOK)
        RefreshPlotsOfType(10, false);
}

void CTaveloView::OnPlotLayoutAdvanced()
{
    // The chart file each shown plot's type had chosen before the dialog.
    const int shown = std::clamp(m_plotTypeDlg->GetPlotCount(), 0, CPlotCollection::kPlots);
    std::array<CString, CPlotCollection::kPlots> before;
    for (int p = 0; p < shown; ++p)
        if (const CPlotInfo* info = AdvancedLayoutPlotInfo(GetPlotType(p)))
            before[static_cast<size_t>(p)] = info->GetSelectedFile();
    if (!RunSettingsBracket(PlotDialogRegistry::kAdvancedLayout))
        return;
    const int active = m_plots->GetActiveIndex();
    bool refreshed = false;
    for (int p = 0; p < shown; ++p) {
        CPlot* plot = m_plots->GetPlot(p);
        const CPlotInfo* info = AdvancedLayoutPlotInfo(GetPlotType(p));
        if (!plot || !info)
            continue;
        plot->CopyPlotInfoSelection(*info);
        if (info->GetSelectedFile().CompareNoCase(before[static_cast<size_t>(p)].c_str()) == 0) {
            // One automatic refresh serves every plot whose chart file stayed.
            if (!refreshed && TempSetupsDiffer("tmp2", "tmp1"))
                AutoRefresh();
            refreshed = true;
            continue;
        }
        // Another chart file replaces the plot's look and its curves: the user decides.
        if (AfxMessageBox("All curves that have been plotted will be erased\nand the active measurement will be replotted "
                          "using the current settings.\nDo you want to proceed?",
                          MB_YESNO | MB_ICONSTOP) != IDYES)
            continue;
        if (!info->GetChartFileName().IsEmpty())
            plot->LoadChartFile(CString(StoredPath::SetupsRoot()) + info->GetChartFileName(), false);
        SetActivePlot(p, false);
        PlotActiveChannel();
        SetActivePlot(active, false);
    }
    CheckSetupModifiedNow();
}

void CTaveloView::OnUpdatePlotTypeSettingsTimeData(CCmdUI* ui) { EnableIfDialog(ui, kTimeDataSettingsDlg); }
void CTaveloView::OnUpdatePlotTypeSettingsFreqDomain(CCmdUI* ui)
{
    EnableIfDialog(ui, PlotDialogRegistry::kFreqDomainSettings);
}
void CTaveloView::OnUpdatePlotTypeSettingsFreqResponse(CCmdUI* ui) { EnableIfDialog(ui, kFreqResponseSettingsDlg); }
void CTaveloView::OnUpdatePlotTypeSettingsPhase(CCmdUI* ui) { EnableIfDialog(ui, kPhaseSettingsDlg); }
void CTaveloView::OnUpdatePlotTypeSettingsGroupDelay(CCmdUI* ui) { EnableIfDialog(ui, kGroupDelaySettingsDlg); }
void CTaveloView::OnUpdatePlotTypeSettingsRoomAcoustics(CCmdUI* ui)
{
    EnableIfDialog(ui, kRoomAcousticsPlotSettingsDlg);
}
void CTaveloView::OnUpdatePlotTypeSettingsParameter(CCmdUI* ui) { EnableIfDialog(ui, kParameterPlotSettingsDlg); }
void CTaveloView::OnUpdatePlotLayoutAdvanced(CCmdUI* ui) { EnableIfDialog(ui, PlotDialogRegistry::kAdvancedLayout); }


