/*
 * Answers the Setups bar's store from the main frame, which is held by reference, and from the
 * application's main document. Plot windows are the main document's child frames whose active view
 * is a plot view. They are named by each view's setup name and activated through their child
 * frame. Loading a measurement setup for a window briefly switches off the loading of
 * post-processing setups and marks the settings as activating, then puts both back.
 */
#include "shell/CShellSetupsFrame.h"

#include "engine/ui/CLevelsWindow.h"
#include "framework/CMDIChildWnd.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/COptionsDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/CViewSetupWindow.h"
#include "shell/IMainDocument.h"
#include "view/CTaveloView.h"

namespace {
// Finds the main document's child frame whose active view is the given view, or null when there is
// no application, no view, or no frame showing it.
CMDIChildWnd* frameOf(CView* view)
{
    CTaveloApp* app = CTaveloApp::Get();
    if (app && view)
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (child->GetActiveView() == view)
                return child;
    return nullptr;
}
}  // namespace

// Follows the order of the main document's frames and skips those whose active view is not a plot
// view, so an index here matches an index in WindowTitles but not always a frame's position.
std::vector<CTaveloView*> CShellSetupsFrame::Views() const
{
    std::vector<CTaveloView*> views;
    if (CTaveloApp* app = CTaveloApp::Get())
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* v = dynamic_cast<CTaveloView*>(child->GetActiveView()))
                views.push_back(v);
    return views;
}

std::vector<CString> CShellSetupsFrame::WindowTitles()
{
    std::vector<CString> titles;
    for (CTaveloView* v : Views())
        titles.push_back(v->m_strSetupName);
    return titles;
}

// Only a plot view gives a window, and each call makes a new wrapper that the caller owns.
std::unique_ptr<SetupWindow> CShellSetupsFrame::WindowOf(CView* view)
{
    auto* v = dynamic_cast<CTaveloView*>(view);
    return v ? std::make_unique<CViewSetupWindow>(*v) : nullptr;
}

// The case-insensitive match takes the first window in frame order, so "room" finds a window named
// "Room"; null when none matches.
CView* CShellSetupsFrame::ActivateViewByName(const CString& title)
{
    for (CTaveloView* v : Views())
        if (v->m_strSetupName.CompareNoCase(title) == 0) {
            ActivateView(v);
            return v;
        }
    return nullptr;
}

void CShellSetupsFrame::ActivateView(CView* view)
{
    if (CMDIChildWnd* child = frameOf(view))
        child->MDIActivate();
}

void CShellSetupsFrame::UpdateWindowTitles()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (app && app->GetMainDocument())
        app->GetMainDocument()->UpdateWindowTitles(true);
}

bool CShellSetupsFrame::LinkMeasurementsOption() { return frame_.LinkMeasurementsOption(); }

void CShellSetupsFrame::SetLinkMeasurementsOption(bool on) { frame_.SetLinkMeasurementsOption(on); }

void CShellSetupsFrame::SetStartupWindows(const CString& titles) { frame_.GetOptionsDlg().SetStartupWindows(titles); }

bool CShellSetupsFrame::WriteMeasSetupFile(const CString& path) { return frame_.WriteMeasSetupFile(path); }

void CShellSetupsFrame::SetCurrentMeasSetupName(const CString& name) { frame_.SetCurrentMeasSetupName(name); }

void CShellSetupsFrame::ClearSetupModified()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (app && app->GetMainDocument())
        app->GetMainDocument()->SetSetupModified(false);
}

void CShellSetupsFrame::SetStatusText(const CString& text) { frame_.SetMessageText(text.c_str()); }

// The result tells whether the window was open before the call, so the caller knows whether to
// show it again later.
bool CShellSetupsFrame::CloseLevelsWindow()
{
    const bool open = CLevelsWindow::Instance().GetSafeHwnd() != nullptr;
    if (open)
        frame_.ShowLevelsWindow(false);
    return open;
}

void CShellSetupsFrame::ShowLevelsWindow() { frame_.ShowLevelsWindow(true); }

void CShellSetupsFrame::ActivateMeasurementSetup(CView* view, const CString& name)
{
    if (!view || name.IsEmpty())
        return;
    // The window brings a measurement setup, not windows: the setup's own post-processing setups
    // and window list stay out of this load, and the user's choice comes back afterwards.
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    CMeasSetupDlg& dlg = frame_.GetMeasSetupDlg();
    // Saved so the user's choice can be put back once the load returns; the flags are changed just
    // around this one load.
    const int loadPostProc = dlg.m_bLoadPostProc;
    settings.activating = true;
    dlg.m_bLoadPostProc = 0;
    frame_.LoadMeasSetup(name, false, false, false);
    dlg.m_bLoadPostProc = loadPostProc;
    settings.activating = false;
}
