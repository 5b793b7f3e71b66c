// The main frame's calibration commands: the calibration centre, the input and output
// calibration questions and the automatic input and output volumes.
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CLevelCalibrationDlg.h"
#include "engine/ui/CLevelsWindow.h"
#include "engine/ui/CMeasAdvancedSettingsDlg.h"
#include "shell/IMainDocument.h"
#include "shell/CTaveloApp.h"
#include "framework/CWinApp.h"
#include "platform/PromptService.h"
#include "setups/CMeasSheet.h"
#include "shell/CMainFrame.h"
#include "shell/CShellEngineHost.h"

namespace {

// Gives null whenever the main window is not a CMainFrame, so the runners below fall back to
// running the dialogs on the parent they were given.
CMainFrame* mainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The settings sheet's "&Options..." and the Levels page's "Cal..." reach the frame's commands.
const bool kRunnersInstalled = [] {
    // The initialiser runs once when the program loads, before any frame exists, so each runner
    // looks the frame up only when it is called.
    CLevelCalibration::SetDialogRunners(
        [](CWnd* parent) {
            if (CMainFrame* frame = mainFrame())
                frame->DoCalibrationDlg();
            else
                CLevelCalibrationDlg::Run(parent);
        },
        [](CWnd* parent) {
            if (CMainFrame* frame = mainFrame())
                frame->CalibrateOutput();
            else
                CLevelCalibrationDlg::CalibrateOutput(parent);
        });
    return true;
}();

}  // namespace

void CMainFrame::DoCalibrationDlg()
{
    CLevelCalibrationDlg::Run(this);
}

void CMainFrame::OnHardwareCalibration()
{
    // The Levels page is refreshed only when the sheet exists and the page has a window of its
    // own; the setup is marked after every run of the dialog.
    DoCalibrationDlg();
    // The Levels page shows the output level in the calibrated unit.
    if (CMeasSheet* sheet = GetMeasSheet(); sheet && sheet->m_pageLevels.GetSafeHwnd())
        sheet->m_pageLevels.UpdateLevelUnitDisplay();
    UpdateSetupModified();
}

void CMainFrame::CalibrateOutput()
{
    CLevelCalibrationDlg::CalibrateOutput(this);
}

void CMainFrame::OnCalibrateInput()
{
    // With more than one channel the whole calibration centre opens instead of the single input
    // question.
    if (CMeasurementSettings::Current().channelCount > 1) {
        DoCalibrationDlg();
        return;
    }
    CLevelCalibrationDlg::CalibrateInput(this);
}

namespace {

// Sets the engine's flags before the run starts, so the measurement that follows runs as an
// automatic volume level test.
void startAutoVolume(CMainFrame* frame, bool input)
{
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    // Without a mixer nothing is started: the message is the only result.
    if (!CSoundCardSetup::Instance().Values().bMixer) {
        AfxMessageBox(CLevelCalibrationDlg::kNoMixer, MB_OK | MB_ICONHAND);
        return;
    }
    // The two notes only inform; the procedure goes on after either of them.
    if (input && s.inputCalibrationOn && !s.mixerInputCalibrated)
        AfxMessageBox("Note that the input has to be re-calibrated to be able to measure the correct calibrated input "
                      "level after finishing this procedure. This is true for the output as well.");
    if (!input && s.outputCalibrationOn && !s.mixerOutputCalibrated)
        AfxMessageBox("Note that this procedure will affect the level calibration. Both the input and output needs to "
                      "be re-calibrated.");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    (input ? engine.autoInputVolume : engine.autoOutputVolume) = true;
    engine.levelTest = true;
    frame->ShowLevelsWindow(true);
    CEngineHost::Current().ShowWaitCursor(true);
    frame->OnStartMeasurement();
}

}  // namespace

void CMainFrame::OnAutoInputVolume()
{
    startAutoVolume(this, true);
}

void CMainFrame::OnAutoOutputVolume()
{
    startAutoVolume(this, false);
}

void CMainFrame::OnAdvancedSettings()
{
    // The values travel in the measurement setup: a changed one makes the setup modified.
    if (!CMeasAdvancedSettingsDlg::Run(this))
        return;
    CTaveloApp* app = CTaveloApp::Get();
    // With no application or no main document the changed values are kept but nothing is marked
    // modified.
    if (app && app->GetMainDocument())
        app->GetMainDocument()->SetSetupModified(true);
}
