#include "shell/CShellDocumentHost.h"

#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSequencer.h"
#include "setups/CMeasSheet.h"
#include "shell/CMainFrame.h"
#include "shell/CSaveMeasurementDlg.h"
#include "shell/CTaveloApp.h"

namespace {
CMainFrame* mainFrame()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

CMeasSequencer* sequencer()
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetSequencer() : nullptr;
}
}  // namespace

int CShellDocumentHost::GetSavingMode() const
{
    // A scripted run must never lose its result: with "/F" it saves automatically, under that
    // name, whatever the setup asks for.
    const CTaveloApp* app = CTaveloApp::Get();
    if (app && app->GetCommandLine().m_bRunAndExit && !app->GetCommandLine().m_strFileName.IsEmpty())
        return 3;
    // The measurement tasks' "Post_SavingOfMeas", as the setup and the sheet keep it.
    return CMeasBarSettings::Instance().Sheet().general.savingOfMeas;
}

CSavingDefaults* CShellDocumentHost::GetSavingDefaults()
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetSavingDefaults() : nullptr;
}

bool CShellDocumentHost::IsRunOnce() const
{
    // Nobody is asked to save when the program was run once by a script or leaves on a signal.
    const CTaveloApp* app = CTaveloApp::Get();
    return app && (app->GetCommandLine().m_bRunAndExit || app->GetQuitSignal() != 0);
}

CString CShellDocumentHost::GetMeasSetupName(bool nameOnly) const
{
    const CMainFrame* frame = mainFrame();
    if (!frame)
        return "";
    // Setup names may carry a sub-folder ("temp\temp"); the bare name is the part after it.
    const std::string name = frame->GetMeasSetupName().str();
    if (!nameOnly)
        return name.c_str();
    const size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name.c_str() : name.substr(slash + 1).c_str();
}

CString CShellDocumentHost::GetMeasSetupFullPath() const
{
    const CMainFrame* frame = mainFrame();
    return frame ? frame->GetMeasSetupPath(frame->GetMeasSetupName()) : CString();
}

void CShellDocumentHost::SetStatusText(const CString& text)
{
    if (CMainFrame* frame = mainFrame())
        frame->SetMessageText(text.c_str());
}

void CShellDocumentHost::SetMainWindowText(const CString& text)
{
    // "Tavelo - <setup>" as the document builds it; the framework never adds a document title.
    if (CMainFrame* frame = mainFrame())
        frame->SetTitle(text.c_str());
}

void CShellDocumentHost::OnStartMeasurement(CTaveloDoc&)
{
    if (CTaveloApp* app = CTaveloApp::Get())
        app->OnStartMeasurement();
}

bool CShellDocumentHost::SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve)
{
    CMainFrame* frame = mainFrame();
    return frame && frame->SelectMeasurementFiles(paths, deconvolve);
}

int CShellDocumentHost::AskSaveMeasurement(const CString& text)
{
    CSaveMeasurementDlg dlg(mainFrame());
    dlg.m_strText = text;
    dlg.DoModal();
    return dlg.m_nAnswer;
}

CTaveloDoc* CShellDocumentHost::GetTargetDocument() const { return CMeasSequencer::GetTargetDocument(); }

void CShellDocumentHost::SetTargetDocument(CTaveloDoc* document) { CMeasSequencer::SetTargetDocument(document); }

bool CShellDocumentHost::StartSequencer(CTaveloDoc& document)
{
    CMeasSequencer* s = sequencer();
    return s && s->StartMeasurement(&document);
}

bool CShellDocumentHost::StopSequencer()
{
    CMeasSequencer* s = sequencer();
    return s && s->StopMeasurement();
}

void CShellDocumentHost::SetAutoRestart(bool on)
{
    if (CMeasSequencer* s = sequencer())
        s->SetAutoRestart(on);
}

bool CShellDocumentHost::IsContinuing() const
{
    const CMeasSequencer* s = sequencer();
    return s && s->GetAutoRestart();
}

void CShellDocumentHost::SaveMeasurementAsSystemCorrection()
{
    CMainFrame* frame = mainFrame();
    if (CMeasSheet* sheet = frame ? frame->GetMeasSheet() : nullptr)
        sheet->m_pageGeneral.SaveMeasurementAsSystemCorrection(false);
}
