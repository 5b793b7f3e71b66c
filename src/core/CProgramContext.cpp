#include "core/CProgramContext.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

CProgramContext*& installed()
{
    static CProgramContext* context = nullptr;
    return context;
}

}  // namespace

CProgramContext& CProgramContext::Current()
{
    CProgramContext* c = installed();
    if (!c) {
        // A call with nothing installed would be answered by nobody: stop where it happens.
        std::fputs("Tavelo: no CProgramContext is installed\n", stderr);
        std::abort();
    }
    return *c;
}

CProgramContext* CProgramContext::Install(CProgramContext* context)
{
    return std::exchange(installed(), context);
}
