/*
 * Answers the setups store's questions from the application, the main frame, the active plot
 * window, the tasks dialog and the measurement engine. Most calls look up the main frame afresh
 * and do nothing, or give an empty or base-class answer, when there is no frame yet. A measurement
 * series is driven from here: completion is passed to the document, empty measurements are checked
 * and removed, the next run is started, and stop requests are read from the engine. The filter
 * settings dialog runs through a runner that has to be registered first.
 */
#include "shell/CShellSetupsHost.h"

#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CLevelsWindow.h"
#include "framework/CMDIChildWnd.h"
#include "setups/CMeasSheet.h"
#include "setups/CMeasTasksDlg.h"
#include "setups/COptionsDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/CViewSetupWindow.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"

namespace {
CMainFrame* mainFrame()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}
}  // namespace

bool CShellSetupsHost::IsStartingUp() const
{
    const CTaveloApp* app = CTaveloApp::Get();
    return app && app->IsStartingUp();
}

CString CShellSetupsHost::GetMeasSetupName() const
{
    const CMainFrame* frame = mainFrame();
    return frame ? frame->GetMeasSetupName() : CString();
}

void CShellSetupsHost::SetMeasSetupName(const CString& name)
{
    if (CMainFrame* frame = mainFrame())
        frame->SetCurrentSetupName(name);
}

// Closes the sheet only while it is open, so a closed sheet is left alone.
void CShellSetupsHost::CloseSettingsSheet()
{
    CMainFrame* frame = mainFrame();
    if (frame && frame->GetMeasSheet() && frame->GetMeasSheet()->IsOpen())
        frame->GetMeasSheet()->OnClose();
}

// One name per plot window: its temporary setup name with ".tvq" added, so "tmp1" gives
// "tmp1.tvq".
std::vector<CString> CShellSetupsHost::TemporaryPostProcSetupNames() const
{
    std::vector<CString> names;
    if (CTaveloApp* app = CTaveloApp::Get())
        for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
            if (const auto* view = dynamic_cast<const CTaveloView*>(frame->GetActiveView()))
                names.push_back(view->m_strTempSetupName + ".tvq");
    return names;
}

void CShellSetupsHost::EnableMeasureBar(bool enable)
{
    if (CMainFrame* frame = mainFrame())
        frame->EnableMeasureBar(enable);
}

void CShellSetupsHost::SetStatusText(const CString& text)
{
    if (CMainFrame* frame = mainFrame())
        frame->SetMessageText(text.c_str());
}

void CShellSetupsHost::StartNextMeasurement()
{
    if (CTaveloApp* app = CTaveloApp::Get())
        app->OnStartMeasurement();
}

// In run-and-exit mode the application is told whether the run succeeded and left a measurement
// with at least one channel; a null document counts as a failure.
bool CShellSetupsHost::OnMeasurementCompleted(CTaveloDoc* doc)
{
    // A run whose document has gone ends the series.
    const bool ok = doc && doc->OnMeasurementCompleted();
    CTaveloApp* app = CTaveloApp::Get();
    if (app && app->GetCommandLine().m_bRunAndExit)
        app->NoteScriptedRunCompleted(ok && doc->GetCurrentMeasurement()->GetChannelCount() > 0);
    return ok;
}

// A missing document does not count as empty, so nothing is removed for it.
bool CShellSetupsHost::CurrentMeasurementIsEmpty(CTaveloDoc* doc) const
{
    return doc && doc->GetCurrentMeasurement()->GetChannelCount() == 0;
}

void CShellSetupsHost::RemoveCurrentMeasurement(CTaveloDoc* doc)
{
    if (doc)
        doc->RemoveMeasurement(doc->GetCurrentMeasurement());
}

// ---- the sound-card settings and the levels window ----------------------------------------------------

void CShellSetupsHost::ShowSoundCardSettings()
{
    CSoundCardSetup::Instance().ShowDialog(mainFrame());
}

void CShellSetupsHost::ShowLevelsWindow()
{
    if (CMainFrame* frame = mainFrame())
        frame->ShowLevelsWindow(true);
}

void CShellSetupsHost::RefreshLevelsWindow()
{
    CLevelsWindow::Instance().Refresh();
}

void CShellSetupsHost::CloseLevelsWindow()
{
    if (CMainFrame* frame = mainFrame())
        frame->ShowLevelsWindow(false);
}

// Without a main frame the base class writes the file.
bool CShellSetupsHost::WriteMeasSetupFile(const CString& path)
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->WriteMeasSetupFile(path) : SetupsHost::WriteMeasSetupFile(path);
}

namespace {
// The main frame's active child window; a child whose active view is not a plot view gives none.
CTaveloView* activePlotView()
{
    CMainFrame* frame = mainFrame();
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CTaveloView*>(child->GetActiveView()) : nullptr;
}
}  // namespace

// Three states: -1 when no plot view is active, otherwise 1 or 0 for the view's distortion
// setting.
int CShellSetupsHost::PlotsHarmonicDistortion() const
{
    const CTaveloView* view = activePlotView();
    return view ? (view->m_settings.freqResponse.distortion ? 1 : 0) : -1;
}

void CShellSetupsHost::SetPlotsHarmonicDistortion(bool on)
{
    if (CTaveloView* view = activePlotView())
        view->m_settings.freqResponse.distortion = on;
}

// The wrapper belongs to this host and is replaced on every call, so a pointer from an earlier
// call stops being valid after the next one; with no plot view it is released and null is
// returned.
SetupWindow* CShellSetupsHost::ActiveSetupWindow()
{
    CMainFrame* frame = mainFrame();
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    auto* view = child ? dynamic_cast<CTaveloView*>(child->GetActiveView()) : nullptr;
    if (!view) {
        activeWindow_.reset();
        return nullptr;
    }
    activeWindow_ = std::make_unique<CViewSetupWindow>(*view);
    return activeWindow_.get();
}

void CShellSetupsHost::ClearWizard()
{
    if (CMainFrame* frame = mainFrame())
        frame->GetWizard().Clear();
}

void CShellSetupsHost::OnMeasurementDone()
{
    CMainFrame* frame = mainFrame();
    if (!frame)
        return;
    // Once per measurement, after every window has plotted it.
    frame->RunAfterMeasurementAction();
    frame->GetWizard().OnMeasurementMade();
}

// Only a run-new value of exactly 1 counts as on, while display-levels is on for any nonzero
// value.
SetupsHost::Tasks CShellSetupsHost::GetTasks() const
{
    CMainFrame* frame = mainFrame();
    if (!frame)
        return SetupsHost::GetTasks();
    const CMeasTasksDlg& dlg = frame->GetMeasTasksDlg();
    Tasks tasks;
    tasks.runNew = dlg.m_bRunNew == 1;
    tasks.delayInBetween = dlg.m_fDelayInBetween;
    tasks.displayLevels = dlg.m_bDisplayLevels != 0;
    return tasks;
}

void CShellSetupsHost::ShowMeasTasks()
{
    if (CMainFrame* frame = mainFrame())
        frame->OnMeasTasks();
}

void CShellSetupsHost::ShowSavingDefaults()
{
    if (CMainFrame* frame = mainFrame())
        frame->OnSavingDefaults();
}

void CShellSetupsHost::RememberStartupSetup(const CString& path)
{
    if (CMainFrame* frame = mainFrame())
        frame->GetOptionsDlg().StoreStartupSetupName(path);
}

namespace {
// Kept in a function-local static so it exists on first use; it stays empty until
// SetFilterDialogRunner is called.
CShellSetupsHost::FilterDialogRunner& filterDialogRunner()
{
    static CShellSetupsHost::FilterDialogRunner runner;
    return runner;
}
}  // namespace

void CShellSetupsHost::SetFilterDialogRunner(FilterDialogRunner runner) { filterDialogRunner() = std::move(runner); }

// With no runner registered the dialog counts as cancelled, and the filter is left unchanged.
int CShellSetupsHost::RunFilterSettingsDialog(FilterSettings& filter, bool singleBand)
{
    const FilterDialogRunner& run = filterDialogRunner();
    return run ? run(filter, singleBand) : IDCANCEL;
}

bool CShellSetupsHost::EngineStopRequested() const
{
    // The user pressed Escape during the run, or the engine left an abort for its cancel
    // handler: either way nobody wants the next run of the series.
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    return engine.escapePressed || !engine.abortText.IsEmpty();
}
