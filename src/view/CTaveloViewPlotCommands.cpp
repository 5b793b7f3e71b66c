// The plot window's plot options (overlay, solo, automatic refresh, white background, smoothing,
// division by the reference, microphone compensation, guidelines) and its plot-type settings
// dialogs: change the option or run the dialog, re-plot what the change affects, and let the
// window compare its state with its stored setup.
#include "view/CTaveloView.h"

#include <array>
#include <tuple>

#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/AfxConstants.h"
#include "framework/CCmdUI.h"
#include "platform/PromptService.h"
#include "view/PlotViewHost.h"

namespace {

// The window's settings as a settings dialog may change them: compared before and after it.
struct SettingsSnapshot {
    // Copies everything a settings dialog can change into the snapshot at construction: the four
    // time-data settings, the calculation, guidelines, waterfall, frequency-response, phase,
    // group-delay and parameter-plot settings, the window's curve-style table and the layout
    // records. A later snapshot is then compared with this copy.
    explicit SettingsSnapshot(const CTaveloView& v)
        : settings(v.m_settings.timeData[0], v.m_settings.timeData[1], v.m_settings.timeData[2],
                   v.m_settings.timeData[3], v.m_settings.calculation, v.m_settings.guidelines,
                   v.m_settings.waterfall, v.m_settings.freqResponse, v.m_settings.phase, v.m_settings.groupDelay,
                   v.m_settings.parameterPlot),
          styles(v.m_curveStyleTable), records(v.m_settings.layout.records)
    {
    }
    // The defaulted comparison checks settings, styles and records in that order, so every stored
    // type needs its own operator==. A difference in any single field makes two snapshots unequal.
    bool operator==(const SettingsSnapshot&) const = default;
    std::tuple<TimeDataSettings, TimeDataSettings, TimeDataSettings, TimeDataSettings, CalculationOptions,
               GuidelinesSettings, WaterfallSettings, FreqResponseSettings, PhaseSettings, GroupDelaySettings,
               ParameterPlotSettings>
        settings;
    // Twenty rows, the same size as the table that DefaultCurveStyleTable builds.
    std::array<CurveStyle, 20> styles;
    std::array<CPlotInfo, CPlotInfo::kPlotTypes> records;
};

}  // namespace

// Returns false unless the dialog ends with IDOK. Plots of plotType are refreshed only when the
// snapshot changed, but the setup check runs after every OK.
bool CTaveloView::RunSettingsAndReplot(int templateId, int plotType, int instance)
{
    const SettingsSnapshot before(*this);
    if (RunDialog(templateId, instance) != IDOK)
        return false;
    // Comparing before and after means that an OK which changes nothing causes no re-plot.
    if (!(SettingsSnapshot(*this) == before))
        RefreshPlotsOfType(plotType, false);
    CheckSetupModified();
    return true;
}

// ---- overlay, solo, refresh modes, background ------------------------------------------------------

void CTaveloView::OnPlotOverlayOn() { m_bEraseBeforePlot = !m_bEraseBeforePlot; }

// The overlay check shows the inverse of m_bEraseBeforePlot: keeping old curves is overlay.
void CTaveloView::OnUpdatePlotOverlayOn(CCmdUI* ui) { ui->SetCheck(m_bEraseBeforePlot ? 0 : 1); }

void CTaveloView::OnOverlayCurves()
{
    // Toggles the same flag as OnPlotOverlayOn, but this command also marks the setup as possibly
    // changed.
    m_bEraseBeforePlot = !m_bEraseBeforePlot;
    CheckSetupModified();
}

void CTaveloView::OnUpdateOverlayCurves(CCmdUI* ui)
{
    ui->SetCheck(m_bEraseBeforePlot ? 0 : 1);
    CPlot* plot = m_plots->GetActivePlot();
    // The item is disabled when there is no active plot or plot info, and for plot type 7, the
    // type that the waterfall dialog refreshes.
    if (!plot || !plot->GetPlotInfo())
        ui->Enable(false);
    else
        ui->Enable(plot->GetPlotInfo()->GetPlotType() != 7);
}

void CTaveloView::OnPlotSoloCurve()
{
    // The solo flag toggles even when no measurement is routed; it is applied and the setup is
    // checked only when there is one.
    m_bSoloCurve = !m_bSoloCurve;
    if (GetActivePlotChannel().measurement) {
        ApplySoloCurve();
        CheckSetupModified();
    }
}

void CTaveloView::OnUpdatePlotSoloCurve(CCmdUI* ui)
{
    ui->SetCheck(m_bSoloCurve ? 1 : 0);
    CPlot* plot = m_plots->GetActivePlot();
    ui->Enable(plot && plot->GetPlotInfo());
}

void CTaveloView::OnAutoRefreshAllMeasurements()
{
    // The three auto-refresh commands form a radio group over two flags: all measurements is auto
    // and refresh-all, active is auto only, none clears auto.
    m_bAutoRefresh = true;
    m_bRefreshAll = true;
    CheckSetupModified();
}

void CTaveloView::OnUpdateAutoRefreshAllMeasurements(CCmdUI* ui) { ui->SetCheck(m_bAutoRefresh && m_bRefreshAll ? 1 : 0); }

void CTaveloView::OnAutoRefreshActiveMeasurement()
{
    m_bAutoRefresh = true;
    m_bRefreshAll = false;
    CheckSetupModified();
}

void CTaveloView::OnUpdateAutoRefreshActiveMeasurement(CCmdUI* ui)
{
    ui->SetCheck(m_bAutoRefresh && !m_bRefreshAll ? 1 : 0);
}

void CTaveloView::OnNoAutoRefresh()
{
    // m_bRefreshAll is left as it was, so choosing auto refresh again later depends only on which
    // command sets it.
    m_bAutoRefresh = false;
    CheckSetupModified();
}

void CTaveloView::OnUpdateNoAutoRefresh(CCmdUI* ui) { ui->SetCheck(m_bAutoRefresh ? 0 : 1); }

void CTaveloView::OnFileWhiteBackground()
{
    m_bWhiteBackground = !m_bWhiteBackground;
    CheckSetupModified();
}

void CTaveloView::OnUpdateFileWhiteBackground(CCmdUI* ui) { ui->SetCheck(m_bWhiteBackground ? 1 : 0); }

void CTaveloView::OnIncludeAllPlotsWhenExportingPrinting()
{
    m_bIncludeAllPlots = !m_bIncludeAllPlots;
    CheckSetupModified();
}

void CTaveloView::OnUpdateIncludeAllPlotsWhenExportingPrinting(CCmdUI* ui) { ui->SetCheck(m_bIncludeAllPlots ? 1 : 0); }

// Clears the measurements that no plot shows, passing true to ClearUnplottedMeasurements.
void CTaveloView::OnMeasurementClearMemory() { ClearUnplottedMeasurements(true); }

// ---- settings dialogs -------------------------------------------------------------------------------

void CTaveloView::OnCalculateCalculationOptions()
{
    // Opened from the plot window the dialog offers where its results go.
    m_bCalculationResultControls = true;
    // m_bCalculationResultControls is set only while this dialog runs; plots of type 9 are
    // refreshed if anything changed.
    RunSettingsAndReplot(IDD_CALCULATION_OPTIONS, 9);
    m_bCalculationResultControls = false;
}

void CTaveloView::OnUpdateCalculateCalculationOptions(CCmdUI* ui) { EnableIfDialog(ui, IDD_CALCULATION_OPTIONS); }

void CTaveloView::OnCalculateUserDefinedSettings() { RunSettingsAndReplot(IDD_USER_DEFINED_SETTINGS, 9); }

void CTaveloView::OnUpdateCalculateUserDefinedSettings(CCmdUI* ui) { EnableIfDialog(ui, IDD_USER_DEFINED_SETTINGS); }

// Only runs the filter-file dialog: there is no re-plot and no setup check.
void CTaveloView::OnCommand32881() { RunDialog(IDD_FILTER_FILE); }

void CTaveloView::OnPlotTypeSettingsWaterfall() { RunSettingsAndReplot(IDD_WATERFALL_SETTINGS, 7); }

void CTaveloView::OnUpdatePlotTypeSettingsWaterfall(CCmdUI* ui) { EnableIfDialog(ui, IDD_WATERFALL_SETTINGS); }

// Guideline changes re-plot type 4, the frequency-response plots.
void CTaveloView::EditGuidelines() { RunSettingsAndReplot(IDD_GUIDELINES_SETTINGS, 4); }

bool CTaveloView::EditTimeDataFromOtherDialog()
{
    // The flag is raised only around the kind 0 dialog, so the dialog can tell that it was opened
    // from another dialog.
    m_bTimeDataFromOtherDialog = true;
    const bool ok = EditTimeDataTypeSettings(0);
    m_bTimeDataFromOtherDialog = false;
    return ok;
}

bool CTaveloView::EditTimeDataTypeSettings(int kind)
{
    // kind indexes the four timeData entries, so any value outside 0..3 is refused.
    if (kind < 0 || kind > 3)
        return false;
    TimeDataSettings& t = m_settings.timeData[kind];
    // The axis units are recorded apart from the snapshot because a unit change takes its own path
    // below.
    const int xBefore = t.xAxis, yBefore = t.yAxis;
    const SettingsSnapshot before(*this);
    if (RunDialog(TimeDataTemplate(kind), kind) != IDOK)
        return false;
    // Same units: re-plot this kind, then the time-data plot (type 0) when kind is not 0, then the
    // frequency plots when they use time-data processing. For example, a change to kind 2
    // refreshes types 2 and 0.
    if (t.xAxis == xBefore && t.yAxis == yBefore) {
        if (!(SettingsSnapshot(*this) == before)) {
            RefreshPlotsOfType(kind, false);
            if (kind != 0)
                RefreshPlotsOfType(0, false);
            if (m_settings.freqDomain.useTimeDataProcessing)
                RefreshFrequencyPlots(false);
        }
    } else {
        // The time window is converted to the new unit before the curves of this kind are
        // re-plotted with the ask-first flag set.
        ConvertTimeWindowUnit();
        // A new unit or scale: the curves shown in the old one are asked about before they go.
        RefreshPlotsOfType(kind, true);
        // A time range fixed in the old unit shows the same stretch of data in the new one.
        if (t.xAxis != xBefore)
            RescaleTimeAxis(xBefore);
        // A level range fixed in the old scale (a dB bottom among linear values) would leave the
        // curves of the new one out of sight.
        if (t.yAxis != yBefore)
            ResetYAxisRange(t.yAxis != 0);
        // The zoom bar and the time-window bar show the converted ranges and limits.
        PlotViewHost::Current().ReadChartAxes(*this);
    }
    // Any OK ends with a setup check, whether or not the units changed.
    CheckSetupModified();
    return true;
}

// The four time-data dialogs share one speed of sound: the time-data plot's.
static void runTimeDataType(CTaveloView& v, int kind)
{
    // The kind's speed of sound is seeded from timeData[0] and copied back afterwards. The
    // copy-back runs whatever the dialog returned, because the result is ignored.
    v.m_settings.timeData[kind].speedOfSoundInMeterPerSec = v.m_settings.timeData[0].speedOfSoundInMeterPerSec;
    v.EditTimeDataTypeSettings(kind);
    v.m_settings.timeData[0].speedOfSoundInMeterPerSec = v.m_settings.timeData[kind].speedOfSoundInMeterPerSec;
}

void CTaveloView::OnPlotTypeSettingsStepResponse() { runTimeDataType(*this, 1); }

void CTaveloView::OnPlotTypeSettingsEnergyTimeCurve() { runTimeDataType(*this, 2); }

void CTaveloView::OnPlotTypeSettingsSchroederCurve() { runTimeDataType(*this, 3); }

void CTaveloView::OnUpdatePlotTypeSettingsTimeDataKind(CCmdUI* ui)
{
    // Maps the command id to a time-data kind: 32904 gives 1, 32902 gives 2, and every other id
    // gives 3.
    const int kind = ui->m_nID == 32904 ? 1 : ui->m_nID == 32902 ? 2 : 3;
    EnableIfDialog(ui, TimeDataTemplate(kind));
}

void CTaveloView::OnPlotTypeSettingsActive()
{
    // The settings command of each plot type; a levels plot has none of its own.
    static const unsigned commands[] = {32872, 32904, 32902, 32903, 32836, 32862, 32905, 32866, 0, 32996, 32994};
    // commands is indexed by plot type 0..10. For example, type 7 sends 32866 through OnCmdMsg as
    // if that menu command were chosen; a 0 entry sends nothing.
    const int type = ActivePlotType();
    if (type < 0 || type > 10 || commands[type] == 0)
        return;
    OnCmdMsg(commands[type], 0);
}

void CTaveloView::OnUniqueWindowSettingsForReferenceMeasurement()
{
    // Only IDCANCEL stops here, so any other result goes on to the setup check and the refresh.
    // Instance 1 selects the reference measurement's window.
    if (RunDialog(IDD_TIME_WINDOW, 1) == IDCANCEL)
        return;
    CheckSetupModified();
    AutoRefresh();
}

void CTaveloView::OnUpdateEditActiveTimeWindow(CCmdUI* ui) { EnableIfDialog(ui, IDD_TIME_WINDOW); }

void CTaveloView::EditActiveTimeWindow()
{
    if (RunDialog(IDD_TIME_WINDOW, 0) != IDOK)
        return;
    // The time-window bar is refreshed from the new window before AutoRefresh runs.
    PlotViewHost::Current().RefreshTimeWindowBar(*this);
    CheckSetupModified();
    AutoRefresh();
}

std::array<CurveStyle, 20> CTaveloView::DefaultCurveStyleTable()
{
    // One colour for each of the 20 rows, used in order; width and style keep CurveStyle's
    // defaults.
    static const int kColors[] = {0x0000FF, 0xFF0000, 0x008000, 0x800080, 0x008080, 0x808000, 0x000080, 0x800000,
                                  0x404040, 0x0080FF, 0xFF8000, 0x00C000, 0xC000C0, 0x00C0C0, 0xC0C000, 0x4040FF,
                                  0x00A000, 0xA00000, 0x808080, 0x000000};
    std::array<CurveStyle, 20> table;
    for (size_t i = 0; i < table.size(); ++i)
        table[i].color = kColors[i];
    return table;
}

// ---- curve styles -----------------------------------------------------------------------------------

void CTaveloView::TakeCurveStylesFromRecord()
{
    // Rows 0..18 are taken from the record; a negative code leaves its row unchanged. Each code
    // fills the row's second and third members with code / 5 + 1 and code % 5, so code 7 gives 2
    // and 2.
    const CurveStyleTable& r = m_settings.curveStyles;
    for (size_t row = 0; row + 1 < m_curveStyleTable.size(); ++row) {
        const int code = r.codes[row];
        if (code < 0)
            continue;
        m_curveStyleTable[row] = {r.colours[row], code / 5 + 1, code % 5};
    }
    // Row 19 takes only its colour, and only when the record's first code is valid.
    if (r.codes[0] >= 0)
        m_curveStyleTable[19].color = r.colours[19];
}

void CTaveloView::OnPlotLayoutCurvestylesAndColors() { EditCurveStyles(); }

void CTaveloView::OnUpdatePlotLayoutCurvestylesAndColors(CCmdUI* ui) { EnableIfDialog(ui, IDD_CURVE_STYLES); }

void CTaveloView::EditCurveStyles()
{
    // Without the curve-style dialog the command does nothing.
    if (!HasDialog(IDD_CURVE_STYLES))
        return;
    const SettingsSnapshot before(*this);
    // Collects the document's views that are CTaveloView; views of any other kind are skipped.
    std::vector<CTaveloView*> views;
    if (CTaveloDoc* doc = GetTaveloDoc())
        for (PlotViewCalls* v : doc->GetViews())
            if (auto* tv = dynamic_cast<CTaveloView*>(v))
                views.push_back(tv);
    PlotViewHost& host = PlotViewHost::Current();
    // Every window's dialog starts from this window's table; the user works on this window, so it
    // stays the active view however many windows were visited.
    CTaveloView* activeBefore = host.GetActiveView();
    // The destructor restores the active view on every return, including the resource error and
    // the cancel, and after the loop below has made other views active.
    struct RestoreActive {
        PlotViewHost& host;
        CTaveloView* view;
        ~RestoreActive() { host.SetActiveView(view); }
    } restore{host, activeBefore};

    const int result = RunDialog(IDD_CURVE_STYLES);
    // Results -1 and 3 are both reported as a resource failure and change nothing.
    if (result == -1 || result == 3) {
        AfxMessageBox(CString("Not enough free system resources to open this dialog box. Please close one or more "
                              "programs and try again."),
                      MB_ICONERROR);
        return;
    }
    if (result != IDOK)
        return;
    // Each view is made active in turn; every other view receives this window's colour and width
    // per row, but keeps its own style.
    if (m_bApplyColorsToAllWindows)
        for (CTaveloView* v : views) {
            host.SetActiveView(v);
            if (v == this)
                continue;
            for (size_t i = 0; i < v->m_curveStyleTable.size(); ++i) {
                v->m_curveStyleTable[i].color = m_curveStyleTable[i].color;
                v->m_curveStyleTable[i].width = m_curveStyleTable[i].width;
            }
        }
    // The snapshot includes this window's style table, so any edited row triggers a refresh of the
    // visible plots.
    if (!(SettingsSnapshot(*this) == before)) {
        std::vector<CPlot*> plots;
        GetVisiblePlots(plots);
        for (CPlot* p : plots)
            RefreshPlot(p->GetIndex());
    }
    // A refresh re-uses the series it finds, so their pens would keep the old rows.
    RestyleDrawnCurves();
    // Other windows are restyled only when the colours were applied to all windows.
    if (m_bApplyColorsToAllWindows)
        for (CTaveloView* v : views)
            if (v != this)
                v->RestyleDrawnCurves();
    CheckSetupModified();
}

// Each drawn curve of a measurement is restyled. A snapshot measurement takes row snapshotNumber +
// 6 (snapshot 0 takes row 6); any other measurement takes the slot style of its plot. Auxiliary
// series are skipped.
void CTaveloView::RestyleDrawnCurves()
{
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    for (CPlot* plot : plots) {
        ChartModel& chart = plot->Chart();
        // The slot counter restarts at 1 for each plot before its series are styled.
        m_nSlotCounter = 1;
        for (int i = 0; i < chart.SeriesCount(); ++i) {
            ChartSeries& s = *chart.Series(i);
            const CChannelRef ref = plot->GetCurve(i);
            if (!ref.measurement || CPlot::IsAuxiliarySeriesName(s.name, true))
                continue;
            const CurveStyle cs = ref.measurement->snapshotNumber >= 0 ? GetCurveStyle(ref.measurement->snapshotNumber + 6)
                                                                       : GetSlotStyle(plot->GetIndex());
            s.pen.color = cs.color;
            s.pen.width = cs.width;
            s.pen.style = cs.style;
            // The width is also stored on the measurement itself, not only on the series pen.
            ref.measurement->curveWidth = cs.width;
        }
        EmphasiseRoutedCurve(plot->GetIndex());
        chart.Invalidate();
    }
}

// Returns false for a missing plot, an index outside 0..7, type 7, or a type with emphasis off.
// Otherwise only "Main" series of a measurement are touched.
bool CTaveloView::EmphasiseRoutedCurve(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    const int type = GetPlotType(n);
    if (!plot || n < 0 || n > 7 || type == 7 || !m_settings.layout.IsEmphasiseActive(type))
        return false;
    const CChannelRef routed = PlotChannel(n);
    // The width list's entry "1" is 0.
    const int emphasised = m_settings.layout.GetEmphasiseWidth(type) + 1;
    ChartModel& chart = plot->Chart();
    bool found = false;
    // Walking from the last series means that only the highest-index series of the routed channel
    // is emphasised; any duplicates get row 0's width.
    for (int i = chart.SeriesCount() - 1; i >= 0; --i) {
        ChartSeries& s = *chart.Series(i);
        const CChannelRef ref = plot->GetCurve(i);
        if (!ref.measurement || s.name.Find("Main") < 0)
            continue;
        int width = m_curveStyleTable[0].width;
        if (!found && ref == routed) {
            width = emphasised;
            found = true;
        }
        // Only line series take the width; series of other kinds keep their pens.
        if (s.kind == ChartSeries::Line || s.kind == ChartSeries::FastLine)
            s.pen.width = width;
    }
    chart.Invalidate();
    return true;
}

// ---- options of the active plot type -----------------------------------------------------------------

void CTaveloView::OnSmoothingOfActivePlot()
{
    const int type = ActivePlotType();
    // Plot types 4 to 7 each have their own smoothing flag; any other type changes nothing but
    // still runs the setup check.
    bool* flag = type == 4   ? &m_settings.freqResponse.useSmoothing
                 : type == 5 ? &m_settings.phase.useSmoothing
                 : type == 6 ? &m_settings.groupDelay.useSmoothing
                 : type == 7 ? &m_settings.waterfall.smoothingOn
                             : nullptr;
    if (flag) {
        *flag = !*flag;
        RefreshPlotsOfType(type, false);
    }
    CheckSetupModified();
}

void CTaveloView::OnUpdateSmoothingOfActivePlot(CCmdUI* ui)
{
    const int type = ActivePlotType();
    const bool on = type == 4   ? m_settings.freqResponse.useSmoothing
                    : type == 5 ? m_settings.phase.useSmoothing
                    : type == 6 ? m_settings.groupDelay.useSmoothing
                    : type == 7 ? m_settings.waterfall.smoothingOn
                                : false;
    ui->SetCheck(on ? 1 : 0);
    CPlot* plot = m_plots->GetActivePlot();
    ui->Enable(plot && plot->IsFrequencyPlot());
}

void CTaveloView::OnDivideUsingReferenceMeasurementAsDivisor()
{
    int& divide = m_settings.freqDomain.divideUsingRefMeasAsDivisor;
    // Any value of 1 or more counts as on, so 2 toggles to 0 and 0 toggles to 1.
    divide = divide < 1 ? 1 : 0;
    RefreshFrequencyPlots(false);
    CheckSetupModified();
}

void CTaveloView::OnUpdateDivideUsingReferenceMeasurementAsDivisor(CCmdUI* ui)
{
    CPlot* plot = m_plots->GetActivePlot();
    const bool frequency = plot && plot->IsFrequencyPlot();
    ui->Enable(frequency);
    ui->SetCheck(frequency && m_settings.freqDomain.divideUsingRefMeasAsDivisor >= 1 ? 1 : 0);
}

void CTaveloView::OnMemoryReferenceUpdate()
{
    bool& update = m_settings.freqDomain.updateRefMeasInMemoryOnMeas;
    update = !update;
    CheckSetupModified();
}

void CTaveloView::OnUpdateMemoryReferenceUpdate(CCmdUI* ui)
{
    // The item is enabled only while division by the reference is on, the same test as its check
    // mark.
    ui->Enable(m_settings.freqDomain.divideUsingRefMeasAsDivisor >= 1);
    ui->SetCheck(m_settings.freqDomain.updateRefMeasInMemoryOnMeas ? 1 : 0);
}

void CTaveloView::OnMicrophoneCompensationOfFrequencyResponseMagnitude()
{
    const int type = ActivePlotType();
    // Both plot types 4 and 7 read the shared micCompensation flag, so both are re-plotted.
    if (type == 4 || type == 7) {
        m_settings.freqResponse.micCompensation = !m_settings.freqResponse.micCompensation;
        RefreshPlotsOfType(4, false);
        RefreshPlotsOfType(7, false);
    }
    CheckSetupModified();
}

void CTaveloView::OnUpdateMicrophoneCompensationOfFrequencyResponseMagnitude(CCmdUI* ui)
{
    const int type = ActivePlotType();
    ui->Enable(type == 4 || type == 7);
    ui->SetCheck((type == 4 || type == 7) && m_settings.freqResponse.micCompensation ? 1 : 0);
}

void CTaveloView::OnGuidelinesForFrequencyResponseMagnitude()
{
    // The toggle runs from any active plot type, although its menu item is enabled only for type
    // 4.
    m_settings.freqResponse.guidelines = !m_settings.freqResponse.guidelines;
    RefreshFrequencyPlots(false);
    CheckSetupModified();
}

void CTaveloView::OnUpdateGuidelinesForFrequencyResponseMagnitude(CCmdUI* ui)
{
    const bool response = ActivePlotType() == 4;
    ui->Enable(response);
    ui->SetCheck(response && m_settings.freqResponse.guidelines ? 1 : 0);
}
