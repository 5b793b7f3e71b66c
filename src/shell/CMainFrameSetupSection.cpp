#include "shell/CMainFrameSetupSection.h"

#include "setups/CMeasBarSettings.h"
#include "setups/COptionsDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"

bool CMainFrameSetupSection::Write(std::ostream& os) const
{
    m_frame.WriteWindowLayout(os);
    return m_frame.WriteMeasSetup(os);
}

bool CMainFrameSetupSection::Read(std::istream& is)
{
    const CMeasBarSettings& settings = CMeasBarSettings::Instance();
    const CTaveloApp* app = CTaveloApp::Get();
    const bool startingUp = app && app->IsStartingUp();
    // Bar positions follow the setup unless the user froze them or the setup leaves its
    // post-processing setup aside (both outside start-up), or a plot window is activating a
    // setup of its own.
    const bool frozen = m_frame.GetOptionsDlg().IsToolbarPositionFrozen();
    const bool applyBars = !settings.activating && ((settings.loadPostProcWithMeas && !frozen) || startingUp);
    m_frame.ReadWindowLayout(is);
    // Putting the values back after a failed read restores the hardware rows too.
    const bool loadHardwareSettings = settings.loadHardware || settings.IsRestoring();
    m_frame.ReadMeasSetup(is, applyBars, settings.calibrationRead, loadHardwareSettings);
    // The reader does not look at the result.
    return true;
}
