#include "setups/SetupsHost.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/CSoundCardSetup.h"
#include "setups/CMeasBarSettings.h"

namespace {
SetupsHost* installed = nullptr;
}  // namespace

SetupsHost& SetupsHost::Current()
{
    if (!installed) {
        // A call with nothing installed would be answered by nobody: stop where it happens.
        std::fputs("Tavelo: no SetupsHost is installed\n", stderr);
        std::abort();
    }
    return *installed;
}

SetupsHost* SetupsHost::Install(SetupsHost* host)
{
    return std::exchange(installed, host);
}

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
