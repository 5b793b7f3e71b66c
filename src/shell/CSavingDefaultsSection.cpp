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
    m_beforeCommandLine.reset();
    if (!context.runOnce && context.resultFile.IsEmpty())
        return m_defaults.ReadSetup(is, context);
    CSavingDefaults::ReadContext setupAlone = context;
    setupAlone.runOnce = false;
    setupAlone.resultFile = "";
    if (!m_defaults.ReadSetup(is, setupAlone))
        return false;
    m_beforeCommandLine = m_defaults;
    m_defaults.ApplyCommandLine(context);
    return true;
}
