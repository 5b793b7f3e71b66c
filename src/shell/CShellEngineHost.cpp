#include "shell/CShellEngineHost.h"

#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/ui/CLevelCalibrationDlg.h"

#include <QApplication>
#include <QCursor>
#include "engine/ui/CLevelsWindow.h"
#include "framework/CStatusBar.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSequencer.h"
#include "setups/CMeasSheet.h"
#include "shell/CMainFrame.h"
#include "shell/CProgressDlg.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {
CMainFrame* mainFrame()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}
}  // namespace

bool CShellEngineHost::SetMeasurementChannels(int count, const float* const* samples, const CChannelInfo* records)
{
    CTaveloDoc* doc = CMeasSequencer::GetTargetDocument();
    if (!doc)
        return false;
    // The comments of the channels come from the saving defaults, as for every run.
    return doc->GetCurrentMeasurement()->SetChannels(count, samples, records, true, GUID{});
}

CString CShellEngineHost::GetSystemCorrectionFileName(int channelNumber, int rate)
{
    // The settings sheet's general page names the correction in use (and reports a missing file).
    CMainFrame* frame = mainFrame();
    CMeasSheet* sheet = frame ? frame->GetMeasSheet() : nullptr;
    return sheet ? sheet->m_pageGeneral.GetSystemCorrectionFileName(channelNumber, rate) : CString();
}

void CShellEngineHost::UpdateViews(int hint)
{
    // A recording deconvolved while files are opened is announced by the document itself once
    // every file is in: the views would otherwise plot it twice.
    if (CTaveloDoc::openingFiles)
        return;
    if (CTaveloDoc* doc = CMeasSequencer::GetTargetDocument())
        doc->UpdateViews(nullptr, hint, nullptr);
}

void CShellEngineHost::OnMeasurementFinished()
{
    CMainFrame* frame = mainFrame();
    if (frame && frame->GetSequencer())
        frame->GetSequencer()->OnMeasurementFinished();
}

void CShellEngineHost::CancelMeasurement()
{
    if (CMainFrame* frame = mainFrame())
        frame->SendMessage(WM_COMMAND, 32801, 0);
}

void CShellEngineHost::StopMeasurement()
{
    CMainFrame* frame = mainFrame();
    if (frame && frame->GetSequencer())
        frame->GetSequencer()->StopMeasurement();
}

void CShellEngineHost::StartMeasurement()
{
    // A new attempt after a lost end sync: a fresh run for the active view's document. Not F2,
    // which resets the engine's modes: a calibration or level test is retried as itself.
    CTaveloApp* app = CTaveloApp::Get();
    auto* view = app ? dynamic_cast<CTaveloView*>(app->GetActiveView()) : nullptr;
    if (CTaveloDoc* doc = view ? view->GetTaveloDoc() : nullptr)
        doc->StartMeasurement();
}

void CShellEngineHost::CloseMainWindow()
{
    if (CTaveloApp* app = CTaveloApp::Get())
        app->CloseMainWindow();
}

void CShellEngineHost::SetStatusText(int pane, const CString& text)
{
    CMainFrame* frame = mainFrame();
    if (!frame)
        return;
    if (pane == 0)
        frame->SetMessageText(text.c_str());
    else if (CStatusBar* bar = frame->GetStatusBar())
        bar->SetPaneText(pane, text.c_str());
}

CShellEngineHost::CShellEngineHost() = default;
CShellEngineHost::~CShellEngineHost()
{
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

void CShellEngineHost::ShowPreparing(bool show)
{
    m_preparing.reset();
    if (!show)
        return;
    CMainFrame* frame = mainFrame();
    CTaveloApp* app = CTaveloApp::Get();
    CWnd* over = app ? app->GetActiveView() : nullptr;
    auto dlg = std::make_unique<CProgressDlg>();
    if (!dlg->Create(over ? over : frame, "Preparing for measurement",
                     "Please wait, this should take less time for next measurement..."))
        return;
    dlg->SetRange(0, 2);
    dlg->SetPos(1);
    m_preparing = std::move(dlg);
}

void CShellEngineHost::StartMeasurementProgress()
{
    if (CMainFrame* frame = mainFrame())
        frame->StartMeasurementProgress();
}

void CShellEngineHost::StopMeasurementProgress()
{
    if (CMainFrame* frame = mainFrame())
        frame->StopProgressTimer();
}

// ---- the levels window ------------------------------------------------------------------------------

void CShellEngineHost::EnableStartStop(bool enable)
{
    CLevelsWindow::Instance().EnableStartStop(enable);
}

void CShellEngineHost::ShowChannelResult(int channel, int clips, double level)
{
    // The window numbers its channels from 1.
    CLevelsWindow::Instance().ShowChannelResult(channel + 1, clips, level);
}

void CShellEngineHost::SetLevelsItemText(int id, const CString& text)
{
    CLevelsWindow::Instance().SetItemText(id, text);
}

void CShellEngineHost::SetMeter(int index, int average, double level)
{
    CLevelsWindow::Instance().SetMeter(index, average, level);
}

void CShellEngineHost::SetProgress(int percent)
{
    CLevelsWindow::Instance().SetProgress(percent);
}

void CShellEngineHost::RefreshLevelsWindow(bool force)
{
    (void)force;   // an unopened window has nothing to refresh either way
    CLevelsWindow::Instance().Refresh();
}

bool CShellEngineHost::AutoVolumeStep(double level, int channel, CString& advice)
{
    return CLevelsWindow::Instance().AutoVolumeStep(level, channel, advice);
}

bool CShellEngineHost::ProcessGainStepBlock(bool input, const double* samples, int n)
{
    return CLevelCalibrationDlg::ProcessGainStepBlock(input, samples, n);
}

bool CShellEngineHost::ReadMeasurementSetup(const CString& path)
{
    return CMeasBarSettings::Instance().Read(path);
}

bool CShellEngineHost::WriteMeasurementSetup(const CString& path)
{
    return CMeasBarSettings::Instance().Write(path);
}

void CShellEngineHost::ShowWaitCursor(bool wait)
{
    // One wait cursor however often the run asks for it; the first "done" puts the arrow back.
    if (wait == m_waitCursor)
        return;
    m_waitCursor = wait;
    if (wait)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

CFFTEngine& CShellEngineHost::FFT()
{
    // The application owns the engine (and its wisdom); this host only lives inside it.
    return CTaveloApp::Get()->GetFFTEngine();
}
