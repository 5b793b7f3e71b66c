#include "core/CProgramContext.h"

#include "platform/AppFolders.h"

namespace {

CProgramContext& defaultContext()
{
    static CProgramContext context;
    return context;
}

CProgramContext*& installed()
{
    static CProgramContext* context = nullptr;
    return context;
}

}  // namespace

CProgramContext& CProgramContext::Current()
{
    CProgramContext* c = installed();
    return c ? *c : defaultContext();
}

void CProgramContext::Install(CProgramContext* context)
{
    installed() = context;
}

CString CProgramContext::GetSavingDefaultsFolder() const
{
    return CString(AppFolders::dataDir());
}
