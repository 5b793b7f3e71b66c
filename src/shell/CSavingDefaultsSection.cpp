#include "shell/CSavingDefaultsSection.h"

#include "core/CSavingDefaults.h"
#include "shell/CTaveloApp.h"

bool CSavingDefaultsSection::Write(std::ostream& os) const { return m_defaults.WriteSetup(os); }

bool CSavingDefaultsSection::Read(std::istream& is)
{
    CSavingDefaults::ReadContext context;
    if (const CTaveloApp* app = CTaveloApp::Get()) {
        const CTaveloCommandLineInfo& cmd = app->GetCommandLine();
        context.runOnce = cmd.m_bRunAndExit;
        // Every setup read while the program starts (the temporary one, then the start-up
        // setup) takes the name: otherwise the second would undo the first.
        if (app->IsStartingUp())
            context.resultFile = cmd.m_strFileName;
    }
    return m_defaults.ReadSetup(is, context);
}
