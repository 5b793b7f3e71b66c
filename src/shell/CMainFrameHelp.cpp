// The main frame's help commands, the start-up help and the run's progress timer.
#include <cmath>

#include "core/ui/ShowHelpTopic.h"
#include "engine/CEngineHost.h"
#include "engine/CMeasurementEngine.h"
#include "platform/ProfileStore.h"
#include "shell/CMainFrame.h"
#include "shell/CStartupHelpDlg.h"

namespace {
// The profile section under which the start-up dialog's "don't show" choice is read and written.
const char* const kSection = "Tavelo";
const unsigned kProgressTimerId = 1;
// A run shorter than 100 ms would give a step of 0, which the timer would run as fast as it
// can: the bar then fills in one second at most.
const unsigned kShortestStep = 10;
}  // namespace

void CMainFrame::OnHelpTopics() { ShowHelpTopic(11, this); }

// Made on first use and kept after that; its callback writes the same value into both overlay and
// refresh settings.
CStartupHelpDlg* CMainFrame::GetStartupHelpDlg()
{
    if (!m_pStartupHelp) {
        m_pStartupHelp = std::make_unique<CStartupHelpDlg>(this);
        m_pStartupHelp->onAssistingDialogs = [this](int value) {
            m_nDisplayOverlaySettingsBeforePlot = value;
            m_nAskToRefreshPlot = value;
        };
    }
    return m_pStartupHelp.get();
}

// Returns 0 without showing anything when initType is 2 or the stored choice is nonzero; if
// nothing is stored, the dialog's own m_nDontShow is the default.
int CMainFrame::ShowStartupHelpAtStart(int initType)
{
    CStartupHelpDlg* dlg = GetStartupHelpDlg();
    ProfileStore& profile = ProfileStore::instance();
    const int dontShow = profile.GetProfileInt(kSection, "DontDisplayStartupDialogBox", dlg->m_nDontShow);
    if (initType == 2 || dontShow != 0)
        return 0;
    dlg->m_bFromMenu = false;
    dlg->m_nInitType = initType;
    dlg->m_nDontShow = dontShow;
    const int result = dlg->DoModal();
    profile.WriteProfileInt(kSection, "DontDisplayStartupDialogBox", dlg->m_nDontShow);
    return result;
}

void CMainFrame::OnStartupHelp()
{
    CStartupHelpDlg* dlg = GetStartupHelpDlg();
    ProfileStore& profile = ProfileStore::instance();
    dlg->m_bFromMenu = true;
    // From the menu the dialog always shows, whatever the stored choice; a missing entry counts as
    // 0.
    dlg->m_nDontShow = profile.GetProfileInt(kSection, "DontDisplayStartupDialogBox", 0);
    const int result = dlg->DoModal();
    profile.WriteProfileInt(kSection, "DontDisplayStartupDialogBox", dlg->m_nDontShow);
    // Only OK marks the setup modified and reloads the sound card setup.
    if (result == IDOK) {
        UpdateSetupModified();
        LoadSoundCardSetup(true);
    }
}

// ---- the run's progress ------------------------------------------------------------------------

unsigned CMainFrame::ProgressTimerInterval(double length, double cycles, double fs)
{
    // The negated tests also catch NaN, which fails every comparison.
    if (!(fs > 0) || !(length > 0) || !(cycles > 0))
        return kShortestStep;
    // The run's duration in whole milliseconds, then a hundredth of it, both truncated.
    const double ms = std::trunc(length * cycles * 1000.0 / fs);
    const double step = std::trunc(ms / 100.0);
    if (step < 1)
        return kShortestStep;
    // Clamped so the conversion to unsigned cannot overflow.
    return step > 1e9 ? 1000000000u : static_cast<unsigned>(step);
}

void CMainFrame::StartProgressTimer(double cycles)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // Any running timer is stopped first, since the new one reuses the same id.
    StopProgressTimer();
    m_nProgressInterval = ProgressTimerInterval(engine.sequenceLength, cycles, engine.recordingFormat.samplesPerSec);
    m_nProgressTimer = SetTimer(kProgressTimerId, m_nProgressInterval);
    m_nProgressTicks = 0;
}

void CMainFrame::StartMeasurementProgress()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // The sequence plays once per average and once per pre-send, so both count as cycles.
    StartProgressTimer(engine.averages + engine.preSends);
}

void CMainFrame::StopProgressTimer()
{
    if (m_nProgressTimer != 0)
        KillTimer(kProgressTimerId);
    m_nProgressTimer = 0;
}

void CMainFrame::OnTimer(unsigned id)
{
    if (id == kProgressTimerId && m_nProgressTimer != 0) {
        // The ticks sent run from 0 to 99; the hundredth tick stops the timer.
        CEngineHost::Current().SetProgress(m_nProgressTicks);
        if (++m_nProgressTicks >= 100) {
            m_nProgressTicks = 100;
            StopProgressTimer();
        }
    }
    // Every timer id, including this one, still reaches the base class.
    CMDIFrameWnd::OnTimer(id);
}
