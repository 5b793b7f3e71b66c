#include "shell/CShellWizardHost.h"

#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"

namespace {
CMainFrame* mainFrame()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}
}  // namespace

CWnd* CShellWizardHost::MainWindow() { return mainFrame(); }

void CShellWizardHost::PostStartMeasurement()
{
    // A start the wizard asks for is the user's own: the start-suppressed flag must not eat it.
    if (CTaveloApp* app = CTaveloApp::Get())
        app->SetStartSuppressed(false);
    if (CMainFrame* frame = mainFrame())
        frame->PostMessage(WM_COMMAND, 32791, 0);
}

void CShellWizardHost::ForgetViewFocus()
{
    // Our plot view keeps no focus window of its own to restore: Qt gives the focus back to the
    // widget that had it, and a destroyed one is forgotten by Qt itself.
}

void CShellWizardHost::SoundCardChangedPrompt()
{
    if (CMainFrame* frame = mainFrame())
        frame->SoundCardChangedPrompt();
}

CString CShellWizardHost::GetMeasSetupPath() const
{
    const CMainFrame* frame = mainFrame();
    return frame ? frame->GetMeasSetupPath(frame->GetMeasSetupName()) : CString();
}

CMeasWizard* CShellWizardHost::MainWizard()
{
    CMainFrame* frame = mainFrame();
    return frame ? &frame->GetWizard() : nullptr;
}

void CShellWizardHost::StoreMeasSetup()
{
    if (CMainFrame* frame = mainFrame())
        frame->OnStoreSetup();
}
