// The measurement panel's side in the frame: what the bar asks of the document and the plot
// windows, its keys (Ctrl+digit shows or hides a snapshot, Ctrl+Alt+digit freezes the active
// measurement) and its lines in the measurement setup.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "core/CMeasurement.h"
#include "core/InvalidConfigFileException.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CMDIChildWnd.h"
#include "setups/CMeasTasksDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/IMainDocument.h"
#include "view/CTaveloView.h"

namespace {

CTaveloDoc* mainDocument()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? dynamic_cast<CTaveloDoc*>(app->GetMainDocument()) : nullptr;
}

std::vector<CTaveloView*> documentViews()
{
    std::vector<CTaveloView*> views;
    if (CTaveloApp* app = CTaveloApp::Get())
        for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<CTaveloView*>(frame->GetActiveView()))
                views.push_back(view);
    return views;
}

// The kept runs that hold the panel's lines: the folder closes the export run; the captions and
// the file names follow as two counted runs.
constexpr size_t kFolderRun = 9, kCaptionRun = 10, kFileRun = 11;

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

CTaveloView* CMainFrame::ActivePanelView()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? dynamic_cast<CTaveloView*>(child->GetActiveView()) : nullptr;
}

void CMainFrame::WireMeasPanel()
{
    CMeasPanelBar& bar = m_wndMeasPanel;
    // The windows a snapshot is drawn in or taken out of: every window while the tasks plot in
    // all windows, else the active one.
    auto windowsInScope = [this] {
        if (GetMeasTasksDlg().m_nPlotting == 2)
            return documentViews();
        std::vector<CTaveloView*> views;
        if (CTaveloView* view = ActivePanelView())
            views.push_back(view);
        return views;
    };
    auto replot = [this, windowsInScope](int n) {
        m_nPendingSnapshot = n;
        for (CTaveloView* view : windowsInScope())
            view->RefreshAllPlots(false);
        m_nPendingSnapshot = -1;
    };
    auto active = [this]() -> CMeasurement* {
        CTaveloView* view = ActivePanelView();
        int channel = 0;
        CMeasurement* m = view ? view->GetActivePlotChannel(channel) : nullptr;
        CTaveloDoc* doc = mainDocument();
        return m && doc && doc->ContainsMeasurement(m) ? m : nullptr;
    };
    bar.hasActiveMeasurement = [active] {
        CMeasurement* m = active();
        return m && m->GetChannelCount() > 0;
    };
    bar.activeSnapshotNumber = [active] {
        CMeasurement* m = active();
        return m ? m->snapshotNumber : -1;
    };
    bar.activeChannelTitle = [this, active] {
        CTaveloView* view = ActivePanelView();
        int channel = 0;
        CMeasurement* m = view ? view->GetActivePlotChannel(channel) : nullptr;
        return m && m == active() ? m->GetChannelTitle(channel) : CString();
    };
    bar.plottedSnapshots = [this] {
        std::vector<int> numbers;
        CTaveloView* view = ActivePanelView();
        CTaveloDoc* doc = view ? view->GetTaveloDoc() : nullptr;
        if (!doc)
            return numbers;
        // A curve can outlive its measurement for a moment (deleted from the document while a
        // dialog is open, the plot not yet refreshed): only measurements the document still
        // holds are read.
        const std::deque<CMeasurement*>& held = doc->GetMeasurements();
        for (CMeasurement* m : view->GetPlottedMeasurements())
            if (m && std::find(held.begin(), held.end(), m) != held.end() && m->snapshotNumber >= 0)
                numbers.push_back(m->snapshotNumber);
        return numbers;
    };
    bar.saveActive = [active, replot](const CString& path, int n, bool replotAfter) {
        CTaveloDoc* doc = mainDocument();
        CMeasurement* m = active();
        if (!doc || !m)
            return false;
        // The folder may not exist yet on a fresh setup.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(static_cast<const char*>(path)).parent_path(), ec);
        if (doc->GetCurrentMeasurement() != m)
            doc->SetCurrentMeasurement(m);
        if (!doc->SaveActiveMeasurementTo(path))
            return false;
        m->snapshotNumber = n;
        if (replotAfter)
            replot(n);
        return true;
    };
    bar.loadTagged = [this](const CString& path, int n) {
        CTaveloDoc* doc = mainDocument();
        if (!doc || !std::filesystem::exists(static_cast<const char*>(path)))
            return false;
        const size_t before = doc->GetMeasurements().size();
        // Whatever the opening plots is drawn as the button's snapshot.
        m_nPendingSnapshot = n;
        doc->OpenMeasurementFile(path);
        m_nPendingSnapshot = -1;
        if (doc->GetMeasurements().size() <= before)
            return false;
        doc->GetMeasurements().back()->snapshotNumber = n;
        return true;
    };
    bar.showSnapshot = [replot](int n) {
        CTaveloDoc* doc = mainDocument();
        if (!doc)
            return false;
        const auto& list = doc->GetMeasurements();
        auto it = std::find_if(list.begin(), list.end(), [n](CMeasurement* m) { return m && m->snapshotNumber == n; });
        if (it == list.end())
            return false;
        CMeasurement* current = doc->GetCurrentMeasurement();
        doc->SetCurrentMeasurement(*it);
        replot(n);
        // The measurement the user works on stays the newest.
        if (current && current != *it)
            doc->SetCurrentMeasurement(current);
        return true;
    };
    bar.removeSnapshotCurves = [windowsInScope](int n) {
        for (CTaveloView* view : windowsInScope())
            for (int i = 0; i < view->Plots().GetCount(); ++i)
                if (CPlot* plot = view->Plots().GetPlot(i))
                    plot->RemoveSnapshotCurves(n);
    };
    bar.untag = [](int n) {
        if (CTaveloDoc* doc = mainDocument())
            for (CMeasurement* m : doc->GetMeasurements())
                if (m && m->snapshotNumber == n)
                    m->snapshotNumber = -1;
    };
    bar.measuring = [] {
        CTaveloDoc* doc = mainDocument();
        return doc && doc->IsMeasurementRunning(false);
    };
    bar.curveStyleColor = [this](int entry, COLORREF& color) {
        CTaveloView* view = ActivePanelView();
        if (!view)
            return false;
        color = static_cast<COLORREF>(view->GetCurveStyle(entry).color);
        return true;
    };
    bar.editCurveStyles = [this] {
        if (CTaveloView* view = ActivePanelView())
            view->EditCurveStyles();
    };
    bar.restartEmptyPlotStyles = [] {
        for (CTaveloView* view : documentViews())
            for (int i = 0; i < view->Plots().GetCount(); ++i)
                if (CPlot* plot = view->Plots().GetPlot(i); plot && plot->Chart().SeriesCount() == 0)
                    view->SetSlotCounter(i, 1);
    };
    // The active window's "Overlay On" (the opposite of erasing before a plot): 1 on, 0 off, -1
    // without a window.
    bar.overlayOption = [this] {
        CTaveloView* view = ActivePanelView();
        return view ? (view->m_bEraseBeforePlot ? 0 : 1) : -1;
    };
    bar.setOverlayOption = [this](bool on) {
        if (CTaveloView* view = ActivePanelView())
            view->m_bEraseBeforePlot = !on;
    };
    bar.updateAll = [] {
        if (CTaveloDoc* doc = mainDocument()) {
            doc->UpdateWindowTitles(true);
            doc->UpdateAllPlotsInAllViews();
        }
    };
}

void CMainFrame::OnMeasPanelToggleButton(unsigned id)
{
    m_wndMeasPanel.ToggleButton(static_cast<int>(id) - 33213);
}

void CMainFrame::OnMeasPanelAssign(unsigned id)
{
    m_wndMeasPanel.AssignMeasurement(static_cast<int>(id) - 33230);
    m_wndMeasPanel.UpdateButtonStates();
}

void CMainFrame::StoreMeasPanelLines()
{
    const CMeasPanelSettings& settings = m_wndMeasPanel.Settings();
    std::ostringstream captions, files;
    settings.WriteCaptions(captions);
    settings.WriteFileNames(files);
    std::vector<std::string> lines = splitLines(captions.str());
    if (m_keptMiddle.size() <= kFileRun || m_keptMiddle[kFolderRun].empty() || lines.empty())
        return;
    m_keptMiddle[kFolderRun].back() = lines.front();
    m_keptMiddle[kCaptionRun].assign(lines.begin() + 1, lines.end());
    m_keptMiddle[kFileRun] = splitLines(files.str());
}

void CMainFrame::LoadMeasPanelLines()
{
    if (m_keptMiddle.size() <= kFileRun || m_keptMiddle[kFolderRun].empty())
        return;
    std::string text = m_keptMiddle[kFolderRun].back() + "\n";
    for (size_t run : {kCaptionRun, kFileRun})
        for (const std::string& line : m_keptMiddle[run])
            text += line + "\n";
    std::istringstream is(text);
    CMeasPanelSettings& settings = m_wndMeasPanel.Settings();
    try {
        settings.ReadCaptions(is);
        m_wndMeasPanel.UpdateCaptions();
        settings.ReadFileNames(is);
    } catch (const InvalidConfigFileException&) {
        // The frame's reader has already taken these lines as they stand; what was read stays.
    }
    m_wndMeasPanel.UpdateButtonStates();
}

void CMainFrame::OnMeasPanelRemoveMeasurements()
{
    m_wndMeasPanel.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasPanelBar::IDC_REMOVE, BN_CLICKED), 0);
}

void CMainFrame::OnMeasPanelOptions()
{
    m_wndMeasPanel.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasPanelBar::IDC_OPTIONS, BN_CLICKED), 0);
}
