// The plot-type settings commands of the window. Each dialog runs between two temporary copies
// of the window's setup ("tmp1" before, "tmp2" after OK), so that plots are computed again only
// when a setting really changed, or asked about when a change makes the old curves meaningless.
#include <cstdlib>

#include "charts/CPlot.h"
#include "core/OctaveFraction.h"
#include "framework/CCmdUI.h"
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

void CTaveloView::OnPlotTypeSettingsTimeData()
{
    const int type = GetPlotType(m_plots->GetActiveIndex());
    const int kind = type >= 0 && type <= 3 ? type : 0;
    if (!RunSettingsBracket(kTimeDataSettingsDlg, kind))
        return;
    if (TempSetupsDiffer("tmp2", "tmp1"))
        RefreshPlotsOfType(kind, false);
    CheckSetupModifiedNow();
}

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
    const int before = m_room.parameter;
    if (RunSettingsBracket(kRoomAcousticsPlotSettingsDlg))
        FinishSettings(*this, 9, before, m_room.parameter);
}

void CTaveloView::OnPlotTypeSettingsParameter()
{
    // The parameter plot is cheap to compute: refreshed after every OK, without copies.
    if (RunDialog(kParameterPlotSettingsDlg) == IDOK)
        RefreshPlotsOfType(10, false);
}

void CTaveloView::OnPlotLayoutAdvanced()
{
    if (!RunSettingsBracket(PlotDialogRegistry::kAdvancedLayout))
        return;
    if (TempSetupsDiffer("tmp2", "tmp1"))
        AutoRefresh();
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

// ---- the time-data filter of the active plot -------------------------------------------------------

bool CTaveloView::StepFilterFrequency(bool up)
{
    const int type = GetPlotType(m_plots->GetActiveIndex());
    // Only the time plot types have a filter to step.
    if (type < 0 || type > 3)
        return false;
    FilterSettings& f = m_settings.timeData[0].filter;
    TimeDataSettings& t = m_settings.timeData[type];
    // The room-acoustics bank's bands depend on the routed channel's sampling rate.
    if (f.type == 4)
        return false;
    std::vector<double> steps;
    if (ParseOctaveFraction(f.octave) >= 0.5 && (f.type == 0 || f.type == 1)) {
        f.octave = "1";
        steps = {63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    } else {
        f.octave = "1/3";
        steps = {40,   50,   62.5, 80,   100,  125,  160,  200,  250,  315,   400,   500,   630,   800,
                 1000, 1260, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    }
    const bool cutoff = f.type == 2 || f.type == 3 || f.type == 5;
    if (!cutoff)
        f.multipleBands = false;
    CString& text = cutoff ? f.cutOff : f.bpBsCenterFreq;
    const double end = std::atof(f.bpBsCenterFreqEnd.c_str());
    const int n = static_cast<int>(steps.size());
    if (t.filtering) {
        const double now = std::atof(text.c_str());
        int k = 0;
        while (k < n && steps[static_cast<size_t>(k)] <= now)
            ++k;
        if (up) {
            if (k >= n)
                text = CPlot::FormatBandFrequency(steps[0]);
            else if (end < steps[static_cast<size_t>(k)])
                t.filtering = false;
            else
                text = CPlot::FormatBandFrequency(steps[static_cast<size_t>(k)]);
        } else if (k > 1) {
            text = CPlot::FormatBandFrequency(steps[static_cast<size_t>(k - 2)]);
        } else {
            t.filtering = false;
        }
    } else {
        t.filtering = true;
        text = up ? CPlot::FormatBandFrequency(steps[0]) : f.bpBsCenterFreqEnd;
    }
    AutoRefresh();
    return true;
}

void CTaveloView::OnIncreaseFilterFrequency() { StepFilterFrequency(true); }
void CTaveloView::OnDecreaseFilterFrequency() { StepFilterFrequency(false); }

void CTaveloView::OnFilterSettings()
{
    const int type = GetPlotType(m_plots->GetActiveIndex());
    // The filter dialog edits the time-data filter, which other plot types do not have; the
    // window still refreshes as the command always did.
    if (type >= 0 && type <= 3)
        RunDialog(kFilterSettingsDlg);
    AutoRefresh();
}

