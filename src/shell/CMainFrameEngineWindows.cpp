// The main frame's commands of the sound-card windows and the levels window.
#include "engine/CSoundCardSetup.h"
#include "engine/InitMeasurement.h"
#include "engine/ui/CLevelsWindow.h"
#include "engine/ui/CMeasurementDialog.h"
#include "framework/CCmdUI.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"

void CMainFrame::OnSoundCardSettings()
{
    CSoundCardSetup::Instance().ShowDialog(this);
    UpdateSetupModified();
}

void CMainFrame::OnSystemDelay()
{
    CSoundCardSetup::Instance().ShowSystemDelayDialog(this);
}

void CMainFrame::ShowLevelsWindow(bool show)
{
    CLevelsWindow& levels = CLevelsWindow::Instance();
    if (!show) {
        levels.Close();
        return;
    }
    // Start and stop of the window go to the run window.
    levels.Show(GetRunWindow(), this);
}

void CMainFrame::OnLevels()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app || !app->GetActiveView())
        return;
    if (CLevelsWindow::Instance().IsOpen()) {
        ShowLevelsWindow(false);
        CloseMixerApps();
        return;
    }
    UpdateChannelsAndSync();
    // The sound card's own mixer beside the levels, when the setup names one.
    OpenMixerApp();
    ShowLevelsWindow(true);
}

void CMainFrame::RestartLevelsAndMixer()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app || !app->GetActiveView())
        return;
    // A setup may name another mixer program: an open levels window keeps its place and gets the
    // program anew; without the window no program stays running.
    if (!CLevelsWindow::Instance().IsOpen()) {
        CloseMixerApps();
        return;
    }
    UpdateChannelsAndSync();
    OpenMixerApp();
    ShowLevelsWindow(true);
}

void CMainFrame::OnUpdateLevels(CCmdUI* ui)
{
    ui->SetCheck(CLevelsWindow::Instance().IsOpen() ? 1 : 0);
}
