/*
 * Answers plot views' requests to the main frame, its status bar, its docked bars and the
 * application. Most settings are read from and written to the main frame when it exists. Without a
 * frame they fall back to this host's own members, so a value set then reads back until a frame
 * appears; after that the stored copy is ignored. The status bar grows separator panes on demand
 * for the readouts. The docked bars are touched only when they follow the view passed in. Wait
 * cursors are counted so that ends never outnumber begins.
 */
#include "shell/CShellPlotViewHost.h"

#include <algorithm>
#include <vector>

#include "framework/CMDIChildWnd.h"
#include "shell/CPlotDataCopy.h"

#include "plot/RoomAcDriver.h"
#include "rat/par2txt.h"

#include "shell/CProgressDlg.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"

#include <QApplication>
#include <QCursor>

#include "chart/ChartFile.h"
#include "framework/CStatusBar.h"
#include "chart/ui/ChartPicture.h"
#include "charts/CPlot.h"
#include "core/CChannelRef.h"
#include "engine/CLevelCalibration.h"
#include "platform/PromptService.h"
#include "platform/ProfileStore.h"
#include "framework/AfxConstants.h"
#include "framework/CMDIChildWnd.h"
#include "setups/COptionsDlg.h"
#include "shell/CLinkedMeasurements.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {
CMainFrame* mainFrame()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}
}  // namespace

// With an application, its active view answers even when that view is not a CTaveloView (null
// then); m_active is used only when there is no application at all.
CTaveloView* CShellPlotViewHost::GetActiveView()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? dynamic_cast<CTaveloView*>(app->GetActiveView()) : m_active;
}

void CShellPlotViewHost::SetActiveView(CTaveloView* view)
{
    if (CTaveloApp* app = CTaveloApp::Get())
        app->SetActiveView(view);
    else
        m_active = view;
}

// Without a main frame the host's own flag stands in, so a value set by
// SetOverlaySettingsBeforePlot before the frame exists reads back here.
bool CShellPlotViewHost::OverlaySettingsBeforePlot()
{
    const CMainFrame* frame = mainFrame();
    return frame ? frame->m_nDisplayOverlaySettingsBeforePlot != 0 : m_overlayBeforePlot;
}

void CShellPlotViewHost::SetOverlaySettingsBeforePlot(bool on)
{
    if (CMainFrame* frame = mainFrame())
        frame->m_nDisplayOverlaySettingsBeforePlot = on ? 1 : 0;
    else
        m_overlayBeforePlot = on;
}

bool CShellPlotViewHost::ShowPopupOnRightClick()
{
    // The start-up options' "Show popup on mouse right-click in plot window".
    CMainFrame* frame = mainFrame();
    // With no main frame the popup is shown.
    return frame ? frame->GetOptionsDlg().m_bShowPopup != 0 : true;
}

// False without a main frame; unlike the overlay setting, this one has no stored fallback.
bool CShellPlotViewHost::AskToRefreshPlot()
{
    const CMainFrame* frame = mainFrame();
    return frame && frame->m_nAskToRefreshPlot != 0;
}

// The profile entry is written whether or not a main frame exists; the frame's field changes only
// when there is one.
void CShellPlotViewHost::SetAskToRefreshPlot(bool on)
{
    if (CMainFrame* frame = mainFrame())
        frame->m_nAskToRefreshPlot = on ? 1 : 0;
    ProfileStore::instance().WriteProfileInt("Tavelo", "AskToRefreshPlot", on ? 1 : 0);
}

bool CShellPlotViewHost::IsLoadingMeasurementSetup()
{
    const CMainFrame* frame = mainFrame();
    return frame && frame->IsLoadingMeasSetup();
}

int CShellPlotViewHost::GetMarkerLink()
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetMarkerLink() : 0;
}

void CShellPlotViewHost::SetMarkerLink(int link)
{
    if (CMainFrame* frame = mainFrame())
        frame->SetMarkerLink(link);
}

void CShellPlotViewHost::IncrementOpenWindows()
{
    if (CMainFrame* frame = mainFrame())
        ++frame->m_nOpenPlotWindows;
}

void CShellPlotViewHost::DecrementOpenWindows()
{
    if (CMainFrame* frame = mainFrame())
        frame->m_nOpenPlotWindows = std::max(0, frame->m_nOpenPlotWindows - 1);
}

bool CShellPlotViewHost::SetupsIncludeMeasurements()
{
    CMainFrame* frame = mainFrame();
    // The size check keeps the kRun index inside m_keptMiddle; a shorter vector, like a missing
    // frame, means false.
    return frame && frame->m_keptMiddle.size() > CLinkedMeasurements::kRun &&
           CLinkedMeasurements::IsOn(frame->m_keptMiddle[CLinkedMeasurements::kRun]);
}

int CShellPlotViewHost::PendingSnapshotNumber()
{
    CMainFrame* frame = mainFrame();
    // -1 stands for no pending snapshot when there is no main frame.
    return frame ? frame->m_nPendingSnapshot : -1;
}

CString CShellPlotViewHost::SnapshotCaption(int number)
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetMeasPanelBar()->Settings().GetCaption(number) : CString();
}

void CShellPlotViewHost::SetStatusText(const CString& text)
{
    if (CMainFrame* frame = mainFrame())
        frame->SetMessageText(text.c_str());
}

namespace {

// Makes panes 1 to `last` separators: the indicator table is set anew with separators put in
// before the first indicator, each pane keeping its text and the separators their widths.
void addSeparatorPanes(CStatusBar& bar, int last)
{
    // Nothing is rebuilt when panes 1 to last already are all separators; with panes [message,
    // separator, CAPS] and last 2, pane 2 is not a separator, so the table is rebuilt.
    bool missing = bar.GetCount() <= last;
    for (int i = 1; i <= last && !missing; ++i)
        missing = bar.GetItemID(i) != ID_SEPARATOR;
    if (!missing)
        return;
    struct Pane {
        unsigned id;
        CString text;
        int width;
    };
    std::vector<Pane> panes;
    for (int i = 0; i < bar.GetCount(); ++i)
        panes.push_back({bar.GetItemID(i), bar.GetPaneText(i), bar.GetPaneWidth(i)});
    const int width = CShellPlotViewHost::ReadoutPaneWidth(bar);
    // New panes go in after the separators that follow pane 0, before the first indicator;
    // [message, separator, CAPS, NUM] with last 3 becomes [message, separator, separator,
    // separator, CAPS, NUM].
    size_t at = 1;
    while (at < panes.size() && panes[at].id == ID_SEPARATOR)
        ++at;
    while (static_cast<int>(at) <= last)
        panes.insert(panes.begin() + static_cast<long>(at++), Pane{ID_SEPARATOR, CString(), width});
    std::vector<unsigned> ids;
    for (const Pane& p : panes)
        ids.push_back(p.id);
    // If the bar refuses the new table, the function returns and no width or text is set.
    if (!bar.SetIndicators(ids.data(), static_cast<int>(ids.size())))
        return;
    // Pane 0 keeps its own style, and every separator after it gets no border and its saved or new
    // width; only separator panes get their texts back, while the indicators' saved texts are not
    // rewritten.
    for (int i = 0; i < static_cast<int>(panes.size()); ++i) {
        const Pane& p = panes[static_cast<size_t>(i)];
        if (i > 0 && p.id == ID_SEPARATOR)
            bar.SetPaneInfo(i, ID_SEPARATOR, SBPS_NOBORDERS, p.width);
        if (p.id == ID_SEPARATOR)
            bar.SetPaneText(i, p.text.c_str());
    }
}

}  // namespace

int CShellPlotViewHost::ReadoutPaneWidth(const CStatusBar& bar)
{
    // The readouts' long texts: a value of up to seven characters with the longer units of the
    // program's axes, a difference, a wavelength in feet. A time axis in samples reads whole up
    // to "x=-12345 samples"; its exponent forms beyond that may lose the unit's end: five panes
    // sized for them would make the status bar, and with it the main window, wider than an
    // 800-pixel screen.
    int width = 80;
    // The width is the widest of these sample texts as the bar measures them for pane 0, never
    // below 80.
    for (const char* text : {"x=12.900 Bark", "y=-243.67 dBFS", "dy=-0.1234 m/s^2", "x=-12345 samples", "w/2: 562.664 ft"})
        width = std::max(width, bar.GetTextWidth(0, text));
    return width;
}

void CShellPlotViewHost::SetPaneText(int pane, const CString& text)
{
    CMainFrame* frame = mainFrame();
    if (!frame)
        return;
    // Pane 0 is the message pane and goes through the frame's message text, never the bar's pane
    // list.
    if (pane == 0) {
        frame->SetMessageText(text.c_str());
        return;
    }
    CStatusBar* bar = frame->GetStatusBar();
    if (!bar || pane < 1)
        return;
    // The readouts write their texts to panes 1 on; a text past the last free pane (the
    // wavelengths beside the differences) gets a pane of its own before the key indicators.
    // Emptying a pane that is not there adds none.
    constexpr int kLastReadoutPane = 9;
    // Panes are added only up to kLastReadoutPane: a text for pane 10 or beyond is written only if
    // that pane already exists as a separator.
    if (!text.IsEmpty() && pane <= kLastReadoutPane)
        addSeparatorPanes(*bar, pane);
    // The check also stops writing into an indicator pane and an empty text for a pane that was
    // never added.
    if (pane < bar->GetCount() && bar->GetItemID(pane) == ID_SEPARATOR)
        bar->SetPaneText(pane, text.c_str());
}

bool CShellPlotViewHost::AllWindowsCurveDataText(const CDataExportOptions& options, const CString& lineEnd,
                                                 CString& text)
{
    CMainFrame* frame = mainFrame();
    return frame && frame->AllWindowsCurveDataText(options, lineEnd, text);
}

void CShellPlotViewHost::BeginWaitCursor()
{
    // The depth counts only this host's begins, so EndWaitCursor restores no more cursors than
    // were set here.
    ++m_waitDepth;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CShellPlotViewHost::EndWaitCursor()
{
    // An end without its begin must not take away a cursor someone else set.
    if (m_waitDepth <= 0)
        return;
    --m_waitDepth;
    QApplication::restoreOverrideCursor();
}

void CShellPlotViewHost::CloseView(CTaveloView& view)
{
    CTaveloApp* app = CTaveloApp::Get();
    // Without an application the base class closes the view; with one, a view in none of the main
    // document frames stays open.
    if (!app)
        return PlotViewHost::CloseView(view);
    // Only the view's own child frame closes: the view's top-level window is the main frame.
    for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
        if (frame->GetActiveView() == &view) {
            // Posted rather than sent, so the frame closes after the current handler returns
            // instead of inside it.
            frame->PostMessage(WM_CLOSE);
            return;
        }
}

int CShellPlotViewHost::ShowMeasurementInfo(CTaveloView&, const CChannelRef& channel)
{
    CTaveloApp* app = CTaveloApp::Get();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return 0;
    // 0 when there is no main frame; otherwise the frame's result is returned unchanged.
    return frame->ShowMeasurementInfo(channel);
}

CString CShellPlotViewHost::SetupsFolder()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetSetupsFolder() : CString();
}

void CShellPlotViewHost::ShowPopupMenu(int menuId, int x, int y)
{
    CMainFrame* frame = mainFrame();
    if (!frame)
        return;
    // A click that came with no position of its own opens the menu where the pointer is.
    QPoint at(x, y);
    // (0, 0) is the "no position" sentinel, so a click given exactly at the origin also opens at
    // the pointer.
    if (x == 0 && y == 0)
        at = QCursor::pos();
    frame->TrackPopupMenu(menuId, at.x(), at.y());
}

bool CShellPlotViewHost::ExportPlot(CTaveloView&, CPlot& plot, const CString& path)
{
    // The options come through GetExportOptions, so they follow the main frame's whenever it
    // exists.
    return plot.ExportToTextFile(path, GetExportOptions());
}

CDataExportOptions CShellPlotViewHost::GetExportOptions()
{
    CMainFrame* frame = mainFrame();
    // Without a main frame, the options last set through SetExportOptions are returned.
    return frame ? frame->GetExportOptions() : m_exportOptions;
}

void CShellPlotViewHost::SetExportOptions(const CDataExportOptions& options)
{
    if (CMainFrame* frame = mainFrame())
        frame->SetExportOptions(options);
    else
        m_exportOptions = options;
}

bool CShellPlotViewHost::ComputeRoomAcParameters(CTaveloView& view, bool secondary, RoomAcResults& results)
{
    // Forwards to the free function of the same name; results' fields are passed by reference and
    // filled there.
    return ::ComputeRoomAcParameters(secondary, false, results.pars, results.fs, results.irname, nullptr, 0,
                                     results.fileName, view);
}

bool CShellPlotViewHost::WriteRoomAcResultsText(const RoomAcResults& results, const CString& path)
{
    // The path goes to par2txt as a row of doubles, one per byte: "a.txt" becomes [97, 46, 116,
    // 120, 116]; bytes are read unsigned, so those above 127 stay 128 to 255.
    std::vector<double> codes;
    for (unsigned char c : std::string(path.c_str()))
        codes.push_back(c);
    // Only exceptions derived from std::exception are turned into a message box and false.
    try {
        par2txt(results.pars, results.irname, mlib::M<double>::fromRow(codes));
    } catch (const std::exception& e) {
        AfxMessageBox(CString(e.what()));
        return false;
    }
    return true;
}

void CShellPlotViewHost::ShowRoomAcResults(CTaveloView& view, const RoomAcResults&)
{
    // The results argument is not read; the dialog is chosen by its registry id.
    view.RunDialog(PlotDialogRegistry::kRoomAcResults);
}

int CShellPlotViewHost::GetVoltageReference() { return CLevelCalibration::Instance().voltageReference; }

std::unique_ptr<RoomAcProgress> CShellPlotViewHost::MakeRoomAcProgress(CTaveloView& view)
{
    return std::make_unique<CProgressDlg>(&view);
}

std::unique_ptr<PlotProgress> CShellPlotViewHost::MakeProgress(CTaveloView& view, const CString& caption)
{
    auto dlg = std::make_unique<CProgressDlg>();
    // Null when the dialog cannot be created, so callers must handle having no progress window.
    if (!dlg->Create(&view, caption, CString()))
        return nullptr;
    return dlg;
}

void CShellPlotViewHost::ShowPlotTypeToolbar(CTaveloView& view)
{
    CTaveloApp* app = CTaveloApp::Get();
    // Only the active window's plot decides which toolbar shows.
    if (app && app->GetMainFrame() && app->GetActiveView() == &view)
        app->GetMainFrame()->ShowPlotTypeToolbar();
}

CChannelRef CShellPlotViewHost::SelectedReferenceChannel()
{
    CTaveloApp* app = CTaveloApp::Get();
    const CChannelRef* item = app && app->GetMainFrame() ? app->GetMainFrame()->GetSelectedReferenceItem() : nullptr;
    // A default CChannelRef stands for no main frame or no selected reference item.
    return item ? *item : CChannelRef();
}

void CShellPlotViewHost::EndWizardRun()
{
    CTaveloApp* app = CTaveloApp::Get();
    // Without a main frame there is no wizard to stop, and nothing happens.
    if (app && app->GetMainFrame())
        app->GetMainFrame()->GetWizard().SetRunning(false);
}

void CShellPlotViewHost::ReadChartAxes(CTaveloView& view)
{
    // Each bar is updated only when it follows this view; RefreshTimeWindowBar and
    // AttachChartCommander make the same check themselves, so they are called unconditionally.
    CMainFrame* frame = CMainFrame::BarsOwner();
    if (frame && frame->GetZoomBar()->GetPlotView() == &view)
        frame->GetZoomBar()->ReadChartAxes();
    // Another active plot may cut the window from another channel.
    RefreshTimeWindowBar(view);
    // The list of curves and the chart commander follow the active chart too.
    if (frame && frame->GetTeeListBoxBar()->GetPlotView() == &view)
        frame->GetTeeListBoxBar()->Refresh();
    AttachChartCommander(view);
}

void CShellPlotViewHost::ReloadBars(CTaveloView& view)
{
    CMainFrame* frame = CMainFrame::BarsOwner();
    // The impulse selection combos are refilled before the curve list is refreshed.
    if (frame && frame->GetImpulseSelectBar()->GetPlotView() == &view)
        frame->GetImpulseSelectBar()->UpdateCombos();
    if (frame && frame->GetTeeListBoxBar()->GetPlotView() == &view)
        frame->GetTeeListBoxBar()->Refresh();
    // A new measurement brings its own window limits.
    RefreshTimeWindowBar(view);
}

void CShellPlotViewHost::CopyActivePlotData(CTaveloView& view)
{
    // Collects the active plot view of every main document frame, skipping views of other types,
    // and adds the given view if absent; that view is also passed as the copy's second argument.
    std::vector<CTaveloView*> views;
    if (CTaveloApp* app = CTaveloApp::Get())
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* v = dynamic_cast<CTaveloView*>(child->GetActiveView()))
                views.push_back(v);
    if (std::find(views.begin(), views.end(), &view) == views.end())
        views.push_back(&view);
    CPlotDataCopy(views, &view).CopyToClipboard(GetExportOptions());
}

void CShellPlotViewHost::RefreshTimeWindowBar(CTaveloView& view)
{
    CMainFrame* frame = CMainFrame::BarsOwner();
    if (frame && frame->GetFreqResBar()->GetPlotView() == &view)
        frame->GetFreqResBar()->UpdateLimitControls();
}

bool CShellPlotViewHost::SameMeasurementInBothPlots()
{
    CMainFrame* frame = CMainFrame::BarsOwner();
    // Without the bars' owner frame, the flag last set through SetSameMeasurementInBothPlots is
    // used.
    return frame ? frame->GetImpulseSelectBar()->m_nSame != 0 : m_sameMeasurement;
}

void CShellPlotViewHost::SetSameMeasurementInBothPlots(bool on)
{
    if (CMainFrame* frame = CMainFrame::BarsOwner())
        frame->GetImpulseSelectBar()->m_nSame = on ? 1 : 0;
    else
        m_sameMeasurement = on;
}

void CShellPlotViewHost::AttachChartCommander(CTaveloView& view)
{
    CMainFrame* frame = CMainFrame::BarsOwner();
    // Only the zoom bar's view gets the chart commander, so other plots calling this leave it
    // where it is.
    if (frame && frame->GetZoomBar()->GetPlotView() == &view)
        frame->AttachChartCommander();
}
