// Every host the libraries of this program reach answers neutrally until a test installs its own
// fake (a call with none installed would stop the program).
#include "DocumentHostBase.h"
#include "EngineHostBase.h"
#include "ProgramContextBase.h"
#include "SetupsHostBase.h"

namespace {

const bool g_neutralHosts = [] {
    DocumentHostBase::InstallNeutral();
    EngineHostBase::InstallNeutral();
    ProgramContextBase::InstallNeutral();
    SetupsHostBase::InstallNeutral();
    return true;
}();

}  // namespace
