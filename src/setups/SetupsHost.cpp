#include "setups/SetupsHost.h"

#include "engine/CSoundCardSetup.h"
#include "setups/CMeasBarSettings.h"

namespace {
SetupsHost& defaults()
{
    static SetupsHost host;
    return host;
}
SetupsHost* installed = nullptr;
}  // namespace

SetupsHost& SetupsHost::Current() { return installed ? *installed : defaults(); }

void SetupsHost::Install(SetupsHost* host) { installed = host; }

SetupsHost::Tasks SetupsHost::GetTasks() const
{
    // The tasks section of the measurement setup until the tasks dialog holds them.
    const SetupKeyTable& t = CMeasBarSettings::Instance().tasks();
    Tasks tasks;
    tasks.runNew = t.Int("Post_RunNew") != 0;
    tasks.delayInBetween = t.Double("Post_DelayInBetween");
    tasks.displayLevels = t.Int("Post_DisplLevelInfo") != 0;
    return tasks;
}

bool SetupsHost::SoundDevicesMatch(const CString& path) const { return CSoundCardSetup::Instance().DevicesMatchSetup(path); }

bool SetupsHost::ReportPendingSoundCardError() { return !CSoundCardSetup::Instance().ReportPendingError(true); }

bool SetupsHost::WriteMeasSetupFile(const CString& path) { return CMeasBarSettings::Instance().Write(path); }
