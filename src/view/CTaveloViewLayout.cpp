// The rest of the plot window's layout commands (cursor, marker, animation, text refreshing,
// auto-refresh, white background), the time-data tool buttons (filter band, axis units), the
// frequency-domain inversion, the Edit menu's export and copy commands and the harmonic-distortion
// settings. Commands whose dialog the program does not have are disabled by their update handlers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/CPlot.h"
#include "core/CAxisType.h"
#include "core/CChannelRef.h"
#include "core/OctaveFraction.h"
#include "platform/AfxNumbers.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "core/CMeasurement.h"
#include "core/CProgramContext.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CCmdUI.h"
#include "rat/ComputeFilt.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

namespace {

// The chart flag the animation turns off while it runs and puts back when it stops; a chart
// without this key counts as orthogonal when the animation starts.
const char* const kOrthogonalFlag = "View3D.Orthogonal";

// Band steps of the time-data filter: octaves for wide band filters, else thirds (62.5 and 1260
// are what the steps have always shown, as "63" and "1260").
const std::vector<double> kOctaveSteps = {63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
// Both step tables must stay in ascending order: StepFilterBand finds the current band by counting
// the steps at or below it.
const std::vector<double> kThirdSteps = {40,   50,   62.5, 80,   100,  125,  160,  200,   250,   315,
                                         400,  500,  630,  800,  1000, 1260, 1600, 2000,  2500,  3150,
                                         4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

}   // namespace

// Converts a time-axis value from one unit to another by way of a sample count taken from the unit
// table, using the sampling frequency and the speed of sound.
double ConvertTimeAxisValue(double value, int fromUnit, int toUnit, double fs, double speedOfSound)
{
    const std::vector<CAxisType>& units = CAxisType::TimeAxisUnits();
    // A negative or too-large unit index on either side returns the value unchanged.
    if (fromUnit < 0 || toUnit < 0 || fromUnit >= static_cast<int>(units.size()) ||
        toUnit >= static_cast<int>(units.size()))
        return value;
    // Through whole samples, so that stepping through all four units comes back to the start.
    const double n = std::trunc(units[static_cast<size_t>(fromUnit)].UnitToSamples(value, fs, speedOfSound) + 0.5);
    return units[static_cast<size_t>(toUnit)].SamplesToUnit(n, fs, speedOfSound);
}

// Moves the band text one step up or down its step table, or turns filtering on or off at the
// ends. It returns false only for type 4 with no room bands, and in that case f and filtering are
// left untouched.
bool StepFilterBand(FilterSettings& f, bool& filtering, bool up, const std::vector<double>& roomBands)
{
    std::vector<double> steps;
    // Type 4 steps through the room bands the caller computed, not a fixed table.
    if (f.type == 4) {
        if (roomBands.empty())
            return false;
        steps = roomBands;
    } else if (ParseOctaveFraction(f.octave) >= 0.5 && (f.type == 0 || f.type == 1)) {
        f.octave = "1";
        steps = kOctaveSteps;
    } else {
        f.octave = "1/3";
        steps = kThirdSteps;
    }
    // Types 2, 3 and 5 step their cut-off text. The others step the centre frequency and lose the
    // multiple-band setting.
    const bool cutOff = f.type == 2 || f.type == 3 || f.type == 5;
    if (!cutOff)
        f.multipleBands = false;
    CString& text = cutOff ? f.cutOff : f.bpBsCenterFreq;
    // The stored end frequency caps stepping up: a next step above it turns filtering off instead.
    const double end = AfxAtof(f.bpBsCenterFreqEnd);
    const int count = static_cast<int>(steps.size());
    if (filtering) {
        const double now = AfxAtof(text);
        // k counts the steps at or below the current value, so steps[k] is the next band up and
        // steps[k-2] the one below. For example, thirds at 1000 give k = 15, so up gives 1260 and
        // down gives 800.
        const int k = static_cast<int>(std::count_if(steps.begin(), steps.end(), [now](double s) { return s <= now; }));
        if (up) {
            // Stepping up past the top of the table wraps to the lowest step.
            if (k >= count)
                text = CPlot::FormatBandFrequency(steps.front());
            else if (end < steps[static_cast<size_t>(k)])
                filtering = false;
            else
                text = CPlot::FormatBandFrequency(steps[static_cast<size_t>(k)]);
        } else {
            // At or below the lowest step (k of 0 or 1), stepping down turns filtering off.
            if (k > 1)
                text = CPlot::FormatBandFrequency(steps[static_cast<size_t>(k - 2)]);
            else
                filtering = false;
        }
    } else {
        // Switching on starts from the lowest step when going up, or from the stored end frequency
        // when going down.
        filtering = true;
        text = up ? CPlot::FormatBandFrequency(steps.front()) : f.bpBsCenterFreqEnd;
    }
    return true;
}

// ---- queries -----------------------------------------------------------------------------------

TimeDataSettings* CTaveloView::GetActiveTimeDataSettings()
{
    // A missing plot or missing plot-type info gives null, which the time-data buttons take as
    // nothing to do.
    const int n = m_plots->GetActiveIndex();
    if (!m_plots->GetPlot(n) || !m_plotTypeDlg->GetPlotTypeInfo(n))
        return nullptr;
    const int type = GetPlotType(n);
    // Only plot types 0 to 3 have time-data settings, one m_settings.timeData entry each; any
    // other type gives null.
    return type >= 0 && type <= 3 ? &m_settings.timeData[type] : nullptr;
}

void CTaveloView::RefreshTimeDataPlots()
{
    const int active = m_plots->GetActiveIndex();
    // If refreshing the type 0 plots leaves another plot active, the plot that was active before
    // is made active again.
    RefreshPlotsOfType(0, false);
    if (active >= 0 && active != m_plots->GetActiveIndex())
        SetActivePlot(active, false);
}

bool CTaveloView::IsActivePlotYAxisPlain()
{
    // True when the active plot's y-scale setting is 0 for its type. Type 10 always counts as
    // plain, and types without a case count as not plain.
    const int type = GetPlotType(m_plots->GetActiveIndex());
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3: return m_settings.timeData[type].yAxis == 0;
    case 4: return m_settings.freqResponse.yAxis == 0;
    case 5: return m_settings.phase.yAxis == 0;
    case 7: return m_settings.waterfall.yAxis == 0;
    case 10: return true;
    default: return false;   // group delay, imported data, room acoustics
    }
}

// ---- layout ------------------------------------------------------------------------------------

void CTaveloView::OnPlotLayoutCursor()
{
    const int n = m_plots->GetActiveIndex();
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return;
    // Toggles the first tool; if no cursor tool is found afterwards, the chart only needs
    // redrawing.
    plot->ToggleTool(0);
    const int tool = plot->FindCursorToolIndex();
    if (tool < 0) {
        plot->Chart().Invalidate();
        return;
    }
    // For type 7 with a waterfall layout mode other than 0, the toggled tool stays but is not
    // attached to a curve, and the chart is not invalidated.
    if (m_plotTypeDlg->GetPlotTypeInfo(n) && GetPlotType(n) == 7 && m_settings.waterfall.layoutMode != 0) {
        AfxMessageBox(CString("To use cursor on the waterfall plot you need to change the layout mode to 'Separate "
                              "lines waterfall'. To set this, go to 'Plot->Plot Type Settings->Waterfall...'."));
        return;
    }
    // Binds the cursor to the active curve so it reads that curve's values.
    plot->AttachCursorTool(FindActiveCurve(), tool, false, 0, 0);
    plot->Chart().Invalidate();
}

void CTaveloView::OnUpdatePlotLayoutCursor(CCmdUI* ui)
{
    bool on = false;
    if (CPlot* plot = m_plots->GetActivePlot()) {
        const ChartModel& chart = plot->Chart();
        // The menu item is checked if any tool of type 0 is active.
        for (int i = 0; i < chart.ToolCount() && !on; ++i)
            on = chart.Tool(i)->type == 0 && chart.Tool(i)->active;
    }
    ui->SetCheck(on ? 1 : 0);
}

void CTaveloView::OnPlotLayoutMarker()
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    // When OnMarkerCommand reports true, the cursor tool is attached to the active curve again, as
    // the cursor command does.
    if (plot->OnMarkerCommand()) {
        const int tool = plot->FindCursorToolIndex();
        if (tool >= 0)
            plot->AttachCursorTool(FindActiveCurve(), tool, false, 0, 0);
    }
    plot->Chart().Invalidate();
}

void CTaveloView::OnUpdatePlotLayoutMarker(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    ui->SetCheck(plot && plot->FindCursorTool(0) >= 0 ? 1 : 0);
}

void CTaveloView::OnPlotLayoutStartStopAnimation()
{
    const int n = m_plots->GetActiveIndex();
    CPlot* plot = m_plots->GetPlot(n);
    // The index is checked against m_animation because the per-plot animation state lives there.
    if (!plot || n < 0 || n >= static_cast<int>(m_animation.size()))
        return;
    ChartModel& chart = plot->Chart();
    AnimationState& a = m_animation[static_cast<size_t>(n)];
    a.running = !a.running;
    if (!a.running) {
        // The view the chart had comes back; the turn it was given stays.
        chart.flags[kOrthogonalFlag] = a.orthogonal ? 1 : 0;
        chart.view3D.enabled = a.view3D;
        chart.view3D.tilt = a.tilt;
        plot->GetChartCtrl().SetChartTimer(false, 0);
    } else {
        // The chart's orthogonal flag, 3D switch and tilt are saved so that stopping can restore
        // them.
        auto it = chart.flags.find(kOrthogonalFlag);
        a.orthogonal = it == chart.flags.end() || it->second != 0;
        a.view3D = chart.view3D.enabled;
        a.tilt = chart.view3D.tilt;
        // Rotation starts at 300, inside the 275 to 355 swing that AnimateChart reverses at. Each
        // 150 ms timer tick then turns the view one step, unless a right press is being counted.
        a.rotationStep = 4;
        a.elevationStep = 3;
        a.tiltStep = 5;
        chart.view3D.enabled = true;
        chart.flags[kOrthogonalFlag] = 0;
        chart.view3D.rotation = 300;
        plot->GetChartCtrl().SetChartTimer(true, 150);
    }
    chart.Invalidate();
}

bool CTaveloView::IsAnimating(int n) const
{
    return n >= 0 && n < static_cast<int>(m_animation.size()) && m_animation[static_cast<size_t>(n)].running;
}

void CTaveloView::OnPlotLayoutText()
{
    // Snapshot compared after the dialog to decide whether this window's texts need refreshing.
    const RefreshTextValues before = m_refreshText;
    // The name of unsaved measurements is the program's, not this window's: every window shows it.
    const CString nameBefore = CProgramContext::Current().GetInitialCurveTitle();
    CPlot* active = m_plots->GetActivePlot();
    const bool legendInside = active && active->Chart().legend.inside;
    // On Cancel, nothing is refreshed or marked.
    if (RunDialog(kRefreshTextTemplate) != IDOK)
        return;
    const bool nameChanged = CProgramContext::Current().GetInitialCurveTitle() != nameBefore;
    // This window draws again when its texts changed; every window of the document when the
    // curve names did.
    std::vector<CTaveloView*> windows{this};
    // Other windows of the document are added only when the unsaved-measurement name changed.
    if (CTaveloDoc* doc = GetTaveloDoc(); doc && nameChanged)
        for (PlotViewCalls* v : doc->GetViews())
            if (auto* tv = dynamic_cast<CTaveloView*>(v); tv && tv != this)
                windows.push_back(tv);
    for (CTaveloView* window : windows) {
        // Other windows refresh only for a name change; this window also refreshes when its own
        // text settings differ from the snapshot.
        if (nameChanged || (window == this && !(before == m_refreshText)))
            window->AutoRefresh();
        if (window != this)
            window->CheckSetupModified();
    }
    // This window's setup check runs once, after the loop, whatever changed.
    CheckSetupModified();
    // The legend's place lives in the chart file, which the setup comparison does not see.
    if (active && active == m_plots->GetActivePlot() && active->Chart().legend.inside != legendInside)
        MarkLayoutModified();
}

void CTaveloView::OnUpdatePlotLayoutText(CCmdUI* ui) { EnableIfDialog(ui, kRefreshTextTemplate); }

void CTaveloView::OnAutoRefresh()
{
    // Flipping the flag is part of the setup, so the modified check follows.
    m_bAutoRefresh = !m_bAutoRefresh;
    CheckSetupModified();
}

void CTaveloView::OnUpdateAutoRefresh(CCmdUI* ui)
{
    ui->SetCheck(m_bAutoRefresh ? 1 : 0);
    const int n = m_plots->GetActiveIndex();
    // Disabled without a plot or plot-type info, and for type 7 plots.
    if (!m_plots->GetPlot(n) || !m_plotTypeDlg->GetPlotTypeInfo(n))
        ui->Enable(false);
    else
        ui->Enable(GetPlotType(n) != 7);
}

// ---- time-data and frequency-domain buttons -------------------------------------------------------

bool CTaveloView::StepFilterFrequency(bool up)
{
    TimeDataSettings* t = GetActiveTimeDataSettings();
    // Frequency plots have no time-data filter: the buttons do nothing there.
    if (!t)
        return false;
    std::vector<double> roomBands;
    // The band is kept in the first time-data entry's filter whatever the active type; only the
    // on/off flag comes from the active type's settings.
    FilterSettings& f = m_settings.timeData[0].filter;
    // Type 4 takes its bands from ComputeFilt, using the active channel's sampling frequency and
    // the calculation bandwidth. Without a measurement on the active channel, nothing happens.
    if (f.type == 4) {
        const CChannelRef ref = GetActivePlotChannel();
        if (!ref.measurement)
            return false;
        mlib::M<double> a, fc;
        ComputeFilt(mlib::M<double>(ref.measurement->GetChannelInfo(ref.channel).samplingFrequency),
                    mlib::M<double>(static_cast<double>(m_settings.calculation.bandwidth)), a, fc);
        // The band matrix is indexed from 1.
        for (int i = 1; i <= fc.numel(); ++i)
            roomBands.push_back(fc(i));
    }
    // If nothing was stepped, no refresh follows.
    if (!StepFilterBand(f, t->filtering, up, roomBands))
        return false;
    AutoRefresh();
    return true;
}

void CTaveloView::OnDecreaseFilterFrequency() { StepFilterFrequency(false); }

void CTaveloView::OnIncreaseFilterFrequency() { StepFilterFrequency(true); }

void CTaveloView::OnFilterSettings()
{
    // The dialog opens only for time-data plots, but the refresh runs in every case.
    if (GetActiveTimeDataSettings())
        RunDialog(kFilterSettingsTemplate);
    AutoRefresh();
}

void CTaveloView::OnSetNewXAxisSamplesMsMeterFeet()
{
    TimeDataSettings* t = GetActiveTimeDataSettings();
    if (!t)
        return;
    // The unit cycles 0, 1, 2, 3, 0. An out-of-range value is clamped first, so 7 counts as 3 and
    // becomes 0.
    const int oldUnit = std::clamp(t->xAxis, 0, 3);
    t->xAxis = (oldUnit + 1) % 4;
    // Order matters: the time window is converted and the plots are redrawn in the new unit before
    // the fixed axis range is converted from oldUnit. The type 0 plots are then refreshed with the
    // active plot kept.
    ConvertTimeWindowUnit();
    RefreshPlotsOfType(t->kind, true);
    RescaleTimeAxis(oldUnit);
    RefreshTimeDataPlots();
}

void CTaveloView::RescaleTimeAxis(int oldUnit)
{
    TimeDataSettings* t = GetActiveTimeDataSettings();
    CPlot* plot = m_plots->GetActivePlot();
    const CChannelRef ref = GetActivePlotChannel();
    if (!t || !plot || !ref.measurement)
        return;
    // The sampling frequency comes from the active channel, while the speed of sound always comes
    // from the first time-data entry.
    const double fs = ref.measurement->GetChannelInfo(ref.channel).samplingFrequency;
    const double c = m_settings.timeData[0].speedOfSoundInMeterPerSec;
    ChartAxis& bottom = *plot->Chart().Axis(ChartAxis::Bottom);
    // Only a range the user fixed needs converting: an automatic one follows the new curves.
    if (bottom.automatic)
        return;
    // Both ends are converted through whole samples, so the range covers the same samples as
    // before.
    const double hi = ConvertTimeAxisValue(bottom.maximum, oldUnit, t->xAxis, fs, c);
    const double lo = ConvertTimeAxisValue(bottom.minimum, oldUnit, t->xAxis, fs, c);
    bottom.minimum = lo;
    bottom.maximum = hi;
    plot->Chart().Invalidate();
}

void CTaveloView::OnUpdateSetNewXAxisSamplesMsMeterFeet(CCmdUI* ui) { ui->Enable(GetActiveTimeDataSettings() != nullptr); }

void CTaveloView::OnSetNewYAxisLinearSquaredDB()
{
    TimeDataSettings* t = GetActiveTimeDataSettings();
    // Frequency plots take the command but have no time scale to change.
    if (!t)
        return;
    // Cycles 0, 1, 2, 0.
    t->yAxis = (t->yAxis + 1) % 3;
    RefreshPlotsOfType(t->kind, true);
    // Only when the cycle returns to setting 0 is the bottom fixed below the top; for 1 and 2 both
    // ends follow the curves.
    ResetYAxisRange(t->yAxis != 0);
}

void CTaveloView::ResetYAxisRange(bool automaticOnly)
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    ChartModel& chart = plot->Chart();
    ChartAxis& left = *chart.Axis(ChartAxis::Left);
    // A range fixed for the old scale means nothing in the new one: both ends follow the curves.
    left.automatic = true;
    // Erasing both flags clears any half-fixed range left from before.
    left.flags.erase(ChartAxis::kAutomaticMinimumFlag);
    left.flags.erase(ChartAxis::kAutomaticMaximumFlag);
    if (!automaticOnly) {
        // A level in dB shows the 90 dB below its top. Only the bottom is fixed: the top still
        // follows the curves plotted later.
        double lo = 0, hi = 0;
        // Reads the range the chart has now. The flags then mark the minimum as fixed (0) and the
        // maximum as automatic (1).
        chart.AxisRange(ChartAxis::Left, &lo, &hi);
        left.minimum = hi - kTimeLevelRangeDb;
        left.maximum = hi;
        left.flags[ChartAxis::kAutomaticMinimumFlag] = 0.0;
        left.flags[ChartAxis::kAutomaticMaximumFlag] = 1.0;
    }
    chart.Invalidate();
    // The host reads the new axis range back from the chart.
    PlotViewHost::Current().ReadChartAxes(*this);
}

void CTaveloView::OnUpdateSetNewYAxisLinearSquaredDB(CCmdUI* ui)
{
    const int n = m_plots->GetActiveIndex();
    const int type = m_plots->GetPlot(n) && m_plotTypeDlg->GetPlotTypeInfo(n) ? GetPlotType(n) : -1;
    // Disabled only for types 2 and 3; with no plot, the type is -1 and the command stays enabled.
    ui->Enable(type != 2 && type != 3);
}

void CTaveloView::OnInvertFrequencyResponseComplex()
{
    // The inversion applies to every frequency plot of the window and is saved with the setup.
    m_settings.freqDomain.invertFrequencyResponse = !m_settings.freqDomain.invertFrequencyResponse;
    RefreshFrequencyPlots(false);
    CheckSetupModified();
}

void CTaveloView::OnUpdateInvertFrequencyResponseComplex(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    // Enabled only for frequency plots with plot-type info; otherwise the check mark is also
    // cleared.
    const bool frequency = plot && m_plotTypeDlg->GetPlotTypeInfo(m_plots->GetActiveIndex()) && plot->IsFrequencyPlot();
    ui->Enable(frequency);
    ui->SetCheck(frequency && m_settings.freqDomain.invertFrequencyResponse ? 1 : 0);
}

// ---- edit and settings ---------------------------------------------------------------------------


void CTaveloView::OnEditCopyDataInPlot()
{
    // The profile entry defaults to 1, so the options dialog is shown unless it was turned off.
    // Cancelling it stops the copy.
    if (ProfileStore::instance().GetProfileInt("Tavelo", "Show options before copy", 1) != 0 &&
        RunDialog(kCopyDataOptionsTemplate) != IDOK)
        return;
    PlotViewHost::Current().CopyActivePlotData(*this);
}

void CTaveloView::OnUpdateEditCopyDataInPlot(CCmdUI* ui)
{
    // Needs both an active plot and the copy-data options dialog.
    ui->Enable(m_plots->GetActivePlot() != nullptr && HasDialog(kCopyDataOptionsTemplate));
}

void CTaveloView::OnEditCopyPlotOptions() { RunDialog(kCopyPlotOptionsTemplate); }

// The options alone: the dialog's instance 1 has no "Copy" button.
void CTaveloView::OnEditCopyDataOptions() { RunDialog(kCopyDataOptionsTemplate, 1); }

void CTaveloView::OnUpdateEditCopyDataOptions(CCmdUI* ui) { EnableIfDialog(ui, kCopyDataOptionsTemplate); }

void CTaveloView::OnUpdateEditCopyPlotOptions(CCmdUI* ui) { EnableIfDialog(ui, kCopyPlotOptionsTemplate); }

void CTaveloView::OnPlotTypeSettingsHarmonicDistortion() { EditHarmonicDistortion(); }

void CTaveloView::OnUpdatePlotTypeSettingsHarmonicDistortion(CCmdUI* ui)
{
    EnableIfDialog(ui, PlotDialogRegistry::kHarmonicDistortionSettings);
}

bool CTaveloView::EditHarmonicDistortion()
{
    // The whole settings object is copied, but only the harmonics part is compared after the
    // dialog.
    const PlotViewSettings before = m_settings;
    if (RunDialog(PlotDialogRegistry::kHarmonicDistortionSettings) != IDOK)
        return false;
    // The harmonics are drawn in frequency responses and marked in the time data.
    if (!(before.harmonics == m_settings.harmonics)) {
        // Frequency responses (type 4) and time data (type 0) are redrawn only when the harmonics
        // settings changed.
        RefreshPlotsOfType(4, false);
        RefreshPlotsOfType(0, false);
    }
    // On OK, the setup check runs even when nothing changed, and true is returned.
    CheckSetupModified();
    return true;
}

// Neither handler changes anything; the update handler leaves the CCmdUI as it is.
void CTaveloView::OnDoNothing() {}

void CTaveloView::OnUpdateDoNothing(CCmdUI*) {}
