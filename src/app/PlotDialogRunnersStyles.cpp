/*
 * Runs the curve-style, refresh, erase, legend-text, copy, statistics-style and limit-test dialogs
 * of a plot window and registers them by dialog ID. Each runner loads a record held by the view,
 * runs its dialog modally and writes back on OK; the curve, statistics and limit-curve style
 * runners also keep colour picks after a cancel. The curve-style runner converts between the
 * view's per-row style array and the CCurveStyleTable the dialog edits. The copy-data options
 * belong to the main frame, which also gets a runner of its own for use outside a view.
 */
#include "app/PlotDialogRunnersStyles.h"

#include "charts/CPlot.h"
#include "plot/CCurveStyleTable.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CWinApp.h"
#include "plotsettings/CCopyActivePlotOptionsDlg.h"
#include "plotsettings/CCopyDataOptionsDlg.h"
#include "shell/CMainFrame.h"
#include "plotsettings/CCurveStylesDlg.h"
#include "plotsettings/CEraseCurvesDlg.h"
#include "plotsettings/CManualRefreshDlg.h"
#include "plotsettings/CRefreshCurvesDlg.h"
#include "plotsettings/CRefreshTextDlg.h"
#include "plotsettings/CStatisticsStylesDlg.h"
#include "plotsettings/CTestCurveStylesDlg.h"
#include "plotsettings/CTestOptionsDlg.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

namespace {

// The view draws from its row array; the dialog works on the table, whose codes join width and
// line style. Line style -1 (a code never chosen) draws solid.
CCurveStyleTable TableOf(const CTaveloView& view)
{
    // A fresh table is filled from the view's rows, so the dialog never edits the view's array
    // directly.
    CCurveStyleTable table;
    for (int r = 0; r < CCurveStyleTable::kRows; ++r) {
        const CurveStyle& s = view.m_curveStyleTable[static_cast<size_t>(r)];
        // Width and line style pack into one code: width 2 with style 3 gives (2-1)*5+3 = 8, so
        // each width step spans five style values.
        table.SetStyle(r, s.color, (s.width - 1) * 5 + s.style);
    }
    // Until a count was chosen the window repeats after six rows.
    const int repeat = view.m_settings.curveStyles.repeatIndex;
    // A stored repeatIndex of 3 wraps after 4 rows; -1, or anything from 16 up, gives the six-row
    // default.
    table.SetWrapIndex(repeat >= 0 && repeat < 16 ? repeat + 1 : 6);
    table.SetPlotSelection(view.m_settings.curveStyles.plotSelection);
    return table;
}

void StoreTable(const CCurveStyleTable& table, CTaveloView& view)
{
    for (int r = 0; r < CCurveStyleTable::kRows; ++r) {
        CurveStyle& s = view.m_curveStyleTable[static_cast<size_t>(r)];
        // Only the rows go back through this function; wrap index and plot selection reach the
        // record through the dialog's own fields.
        table.GetStyle(r, s.color, s.width, s.style);
        // A negative style, the never-chosen code, is stored as 0.
        if (s.style < 0)
            s.style = 0;
    }
}

int RunCurveStyles(CTaveloView& view, int)
{
    CurveStyleTable& record = view.m_settings.curveStyles;
    // A local copy: the dialog edits it through the pointer set below, and StoreTable moves it
    // into the view only on OK.
    CCurveStyleTable table = TableOf(view);
    CCurveStylesDlg dlg(&view);
    dlg.m_nStyle = record.codes;
    dlg.m_nColor = record.colours;
    dlg.m_nRepeatIndex = record.repeatIndex;
    dlg.m_bUseDefault = record.useDefault;
    dlg.m_nPlotSelection = record.plotSelection;
    dlg.m_bApplyToAllWindows = record.applyToAllWindows ? 1 : 0;
    dlg.SetStyleTable(&table);
    // The curve type and the emphasis are those of the active plot's type.
    CPlotInfo* plotType = view.m_settings.layout.Record(view.GetPlotType(view.Plots().GetActiveIndex()));
    // Record can give no record for the active plot's type; then the dialog keeps its own curve
    // type and emphasis, and nothing of them is written back.
    if (plotType) {
        dlg.m_nCurveType = plotType->GetSelectedSeries();
        dlg.m_bEmphasise = plotType->m_nEmphasizeSelectedCurve == 1 ? 1 : 0;
        dlg.m_nEmphasiseWidth = plotType->m_nSelectedCurveWidth;
    }
    // Each shortcut button is wired only when its dialog is registered, so it never calls a runner
    // that does not exist.
    if (CTaveloView::HasDialog(CStatisticsStylesDlg::IDD))
        dlg.m_onStatistics = [&view] { view.RunDialog(CStatisticsStylesDlg::IDD); };
    if (CTaveloView::HasDialog(CTaveloView::IDD_GUIDELINES_SETTINGS))
        dlg.m_onGuidelines = [&view] { view.RunDialog(CTaveloView::IDD_GUIDELINES_SETTINGS); };
    if (CTaveloView::HasDialog(CTestCurveStylesDlg::IDD))
        dlg.m_onLimitCurves = [&view] { view.RunDialog(CTestCurveStylesDlg::IDD); };
    const int result = dlg.DoModal();
    // Colour picks stay with the dialog's copy whichever way it closed; the window's table only
    // changes on OK.
    record.colours = dlg.m_nColor;
    if (result != IDOK)
        return IDCANCEL;
    // The codes, repeat index, default flag and plot selection change only on OK, unlike the
    // colours above.
    record.codes = dlg.m_nStyle;
    record.repeatIndex = dlg.m_nRepeatIndex;
    record.useDefault = dlg.m_bUseDefault;
    record.plotSelection = dlg.m_nPlotSelection;
    record.applyToAllWindows = dlg.m_bApplyToAllWindows != 0;
    StoreTable(table, view);
    // The view keeps its own copy of the apply-to-all flag alongside the record's.
    view.m_bApplyColorsToAllWindows = record.applyToAllWindows;
    if (plotType) {
        plotType->SetSelectedSeries(dlg.m_nCurveType);
        // Emphasis is stored as exactly 1 or 0, whatever nonzero value the checkbox returns.
        plotType->m_nEmphasizeSelectedCurve = dlg.m_bEmphasise != 0 ? 1 : 0;
        plotType->m_nSelectedCurveWidth = dlg.m_nEmphasiseWidth;
    }
    return IDOK;
}

int RunManualRefresh(CTaveloView& view, int)
{
    CTaveloView::ManualRefreshChoice& r = view.m_manualRefresh;
    CManualRefreshDlg dlg(&view);
    // Which curves, the scope and the erase choice are copied as they stand, with no range check.
    dlg.m_nCurves = r.which;
    dlg.m_nScope = r.scope;
    dlg.m_bEraseAdded = r.eraseAdded ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.which = dlg.m_nCurves;
    r.scope = dlg.m_nScope;
    r.eraseAdded = dlg.m_bEraseAdded != 0;
    return IDOK;
}

// The view sets the modes from its windows and plots before it asks.
int RunEraseCurves(CTaveloView& view, int)
{
    CTaveloView::EraseCurvesChoice& r = view.m_erase;
    CEraseCurvesDlg dlg(&view);
    dlg.m_nScope = r.scope;
    dlg.m_nWhich = r.which;
    dlg.m_bClearMemory = r.clearMemory ? 1 : 0;
    // forceAll and onePlot only shape the dialog and are not written back; two scopes are offered
    // only when oneWindow is set and onePlot is not.
    dlg.m_bAllCurves = r.forceAll;
    dlg.m_bNoScope = r.onePlot;
    dlg.m_bTwoScopes = r.oneWindow && !r.onePlot;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.scope = dlg.m_nScope;
    r.which = dlg.m_nWhich;
    r.clearMemory = dlg.m_bClearMemory != 0;
    return IDOK;
}

int RunRefreshText(CTaveloView& view, int)
{
    RefreshTextValues& r = view.m_refreshText;
    CRefreshTextDlg dlg(&view);
    dlg.m_bUnits = r.units;
    dlg.m_bMeasurementDate = r.measurementDate;
    dlg.m_bPlotDate = r.lastPlotDate;
    dlg.m_bMeasurementName = r.measurementName;
    dlg.m_bMeasurementTitle = r.measurementTitle;
    dlg.m_bPlotTypeTitle = r.plotTypeTitle;
    dlg.m_bComment = r.comment;
    dlg.m_bFileExtension = r.fileExtensionInNames;
    dlg.m_bFolder = r.folderInNames;
    // Where the legend sits is the active chart's own state (kept in its chart file).
    CPlot* active = view.Plots().GetActivePlot();
    // With no active plot the dialog shows the record's own legendInside.
    dlg.m_bLegendInside = active ? active->Chart().legend.inside : r.legendInside;
    // The name new measurements get is the measurement setup's ("Legend_strInitCurveTitle").
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (frame)
        dlg.m_strInitialName = frame->GetInitialCurveTitle();
    dlg.m_bInfo = r.includeInfo;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.units = dlg.m_bUnits != 0;
    r.measurementDate = dlg.m_bMeasurementDate != 0;
    r.lastPlotDate = dlg.m_bPlotDate != 0;
    r.measurementName = dlg.m_bMeasurementName != 0;
    r.measurementTitle = dlg.m_bMeasurementTitle != 0;
    r.plotTypeTitle = dlg.m_bPlotTypeTitle != 0;
    r.comment = dlg.m_bComment != 0;
    r.fileExtensionInNames = dlg.m_bFileExtension != 0;
    r.folderInNames = dlg.m_bFolder != 0;
    r.legendInside = dlg.m_bLegendInside != 0;
    // Only a real change repaints the chart and marks the layout modified, so OK with the same
    // choice leaves the layout unmodified.
    if (active && active->Chart().legend.inside != r.legendInside) {
        active->Chart().legend.inside = r.legendInside;
        active->Chart().Repaint();
        view.MarkLayoutModified();
    }
    r.includeInfo = dlg.m_bInfo != 0;
    // Likewise the setup is marked modified only when the name actually changed.
    if (frame && frame->GetInitialCurveTitle() != dlg.m_strInitialName) {
        frame->SetInitialCurveTitle(dlg.m_strInitialName);
        frame->UpdateSetupModified();
    }
    return IDOK;
}

int RunCopyPlotOptions(CTaveloView& view, int flag)
{
    auto& r = view.m_copyOptions;
    CCopyActivePlotOptionsDlg dlg(&view);
    dlg.m_nWidth = r.width;
    dlg.m_nHeight = r.height;
    // Size mode 0 means the displayed size, 1 the stored width and height.
    dlg.m_nSizeMode = r.useDisplayedSize ? 0 : 1;
    dlg.m_bShowBeforeCopy = r.showBeforeCopy ? 1 : 0;
    dlg.m_bWhiteBackground = view.m_bWhiteBackground ? 1 : 0;
    // The caller's flag is passed straight through to the dialog.
    if (dlg.DoModalWithFlag(flag) != IDOK)
        return IDCANCEL;
    r.width = dlg.m_nWidth;
    r.height = dlg.m_nHeight;
    r.useDisplayedSize = dlg.m_nSizeMode == 0;
    r.showBeforeCopy = dlg.m_bShowBeforeCopy != 0;
    view.m_bWhiteBackground = dlg.m_bWhiteBackground != 0;
    return IDOK;
}

// The copy-data options live with the main frame. Instance 1 is the options command itself,
// which has nothing to copy, so its dialog shows no "&Copy".
int RunCopyDataOptions(CTaveloView& view, int instance)
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // Without a main frame the dialog edits default options, which are then dropped even on OK.
    CDataExportOptions options = frame ? frame->GetExportOptions() : CDataExportOptions();
    CCopyDataOptionsDlg dlg(&options, &view);
    dlg.m_bShowCopyButton = instance != 1;
    CTaveloDoc* doc = view.GetTaveloDoc();
    // Single-plot means at most one visible plot and at most one view of the document, or no
    // document at all.
    dlg.m_bSinglePlot = view.GetVisiblePlotCount() <= 1 && (!doc || doc->GetViews().size() <= 1);
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    if (frame)
        frame->SetExportOptions(options);
    return IDOK;
}

// Automatic refresh: on or off, whether it draws all measurements or the active one, and whether
// the question comes before it.
int RunRefreshCurves(CTaveloView& view, int)
{
    CRefreshCurvesDlg dlg(&view);
    dlg.m_strCaption = view.m_strDialogCaption;
    dlg.m_bAutoRefresh = view.m_bAutoRefresh ? 1 : 0;
    dlg.m_nRefreshScope = view.m_bRefreshAll ? 1 : 0;
    dlg.m_bEraseAdded = view.m_bEraseAddedAuto ? 1 : 0;
    // "Display this before next auto-refresh" is the main window's option, for every window.
    PlotViewHost& host = PlotViewHost::Current();
    // The host's setting is shared by every window, so OK here changes it for all of them.
    dlg.m_bDisplayBeforeRefresh = host.AskToRefreshPlot() ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    host.SetAskToRefreshPlot(dlg.m_bDisplayBeforeRefresh != 0);
    view.m_bAutoRefresh = dlg.m_bAutoRefresh != 0;
    // Refresh scope 1 means all measurements; any other value means the active one.
    view.m_bRefreshAll = dlg.m_nRefreshScope == 1;
    view.m_bEraseAddedAuto = dlg.m_bEraseAdded != 0;
    return IDOK;
}

int RunStatisticsStyles(CTaveloView& view, int)
{
    StatisticsStyles& r = view.m_settings.statisticsStyles;
    CStatisticsStylesDlg dlg(&view);
    // The three colour IDs key the dialog's colour map in record order; they come back by position
    // through GetLineColor.
    for (size_t i = 0; i < 3; ++i)
        dlg.m_colors[CStatisticsStylesDlg::kColorIds[i]] = r.colours[i];
    dlg.m_nStyle = r.styles;
    dlg.m_nWidth = r.widths;
    dlg.m_nDecimals = r.decimals;
    dlg.m_bShowValues = r.showValues ? 1 : 0;
    dlg.m_bTransparent = r.transparentValues ? 1 : 0;
    dlg.m_nCurveType = r.curveType;
    const int result = dlg.DoModal();
    // Colour picks count at once, whichever way the dialog closes.
    for (int i = 0; i < 3; ++i)
        r.colours[static_cast<size_t>(i)] = dlg.GetLineColor(i);
    if (result != IDOK)
        return IDCANCEL;
    r.styles = dlg.m_nStyle;
    r.widths = dlg.m_nWidth;
    r.decimals = dlg.m_nDecimals;
    r.showValues = dlg.m_bShowValues != 0;
    r.transparentValues = dlg.m_bTransparent != 0;
    r.curveType = dlg.m_nCurveType;
    return IDOK;
}

// The limit test's look: colour picks count at once, the combos only with OK.
int RunTestCurveStyles(CTaveloView& view, int)
{
    TestCurveStyles& r = view.m_settings.testCurveStyles;
    CTestCurveStylesDlg dlg(&view);
    // Five limit-curve colours, mapped like the statistics colours but with their own ID table.
    for (size_t i = 0; i < 5; ++i)
        dlg.m_colors[CTestCurveStylesDlg::kColorIds[i]] = r.colours[i];
    dlg.m_nStyle = r.styles;
    dlg.m_nWidth = r.widths;
    const int result = dlg.DoModal();
    for (int i = 0; i < 5; ++i)
        r.colours[static_cast<size_t>(i)] = dlg.GetLineColor(i);
    if (result != IDOK)
        return IDCANCEL;
    r.styles = dlg.m_nStyle;
    r.widths = dlg.m_nWidth;
    return IDOK;
}

int RunTestOptions(CTaveloView& view, int)
{
    TestOptions& r = view.m_settings.testOptions;
    CTestOptionsDlg dlg(&view);
    dlg.m_bShowPassFail = r.showPassFail;
    dlg.m_bMessageBox = r.messageBox;
    dlg.m_bBackground = r.failureBackground;
    dlg.m_nInterpolation = r.interpolation;
    dlg.m_bPlotLimits = r.plotLimitCurves;
    dlg.m_bLogErrors = r.logErrors;
    dlg.m_bEmphasise = r.emphasiseErrors;
    dlg.m_bTolerances = r.tolerances;
    // Opens the limit-curve styles through the view, so their colours apply even if this dialog is
    // cancelled.
    dlg.onCurveStyles = [&view] { view.RunDialog(CTestCurveStylesDlg::IDD); };
    dlg.onSetReference = [&view] {
        // Reference curves are generated at once, before and regardless of OK; with no document
        // the button does nothing.
        if (CTaveloDoc* doc = view.GetTaveloDoc())
            doc->GenerateReferenceCurves();
    };
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.showPassFail = dlg.m_bShowPassFail != 0;
    r.messageBox = dlg.m_bMessageBox != 0;
    r.failureBackground = dlg.m_bBackground != 0;
    // Interpolation is stored as exactly 1 or 0; any dialog value other than 1 becomes 0.
    r.interpolation = dlg.m_nInterpolation == 1 ? 1 : 0;
    r.plotLimitCurves = dlg.m_bPlotLimits != 0;
    r.logErrors = dlg.m_bLogErrors != 0;
    r.emphasiseErrors = dlg.m_bEmphasise != 0;
    r.tolerances = dlg.m_bTolerances != 0;
    return IDOK;
}

}  // namespace

// Each runner is keyed by its dialog's IDD, the same IDs passed to view.RunDialog elsewhere in
// these runners.
void RegisterStyleDialogRunners()
{
    PlotDialogRegistry::Register(CCurveStylesDlg::IDD, RunCurveStyles);
    PlotDialogRegistry::Register(CManualRefreshDlg::IDD, RunManualRefresh);
    PlotDialogRegistry::Register(CEraseCurvesDlg::IDD, RunEraseCurves);
    PlotDialogRegistry::Register(CRefreshTextDlg::IDD, RunRefreshText);
    PlotDialogRegistry::Register(CCopyActivePlotOptionsDlg::IDD, RunCopyPlotOptions);
    PlotDialogRegistry::Register(CCopyDataOptionsDlg::IDD, RunCopyDataOptions);
    // The frame's own runner shows no Copy button, always treats the data as a single plot, and
    // reports true only on OK.
    CMainFrame::SetCopyDataOptionsRunner([](CDataExportOptions& options, CWnd* parent) {
        CCopyDataOptionsDlg dlg(&options, parent);
        dlg.m_bShowCopyButton = false;
        dlg.m_bSinglePlot = true;
        return dlg.DoModal() == IDOK;
    });
    PlotDialogRegistry::Register(CRefreshCurvesDlg::IDD, RunRefreshCurves);
    PlotDialogRegistry::Register(CStatisticsStylesDlg::IDD, RunStatisticsStyles);
    PlotDialogRegistry::Register(CTestOptionsDlg::IDD, RunTestOptions);
    PlotDialogRegistry::Register(CTestCurveStylesDlg::IDD, RunTestCurveStyles);
}
