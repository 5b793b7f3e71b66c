#include "core/ui/MainDocumentHost.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
MainDocumentHost* installed = nullptr;
}  // namespace

MainDocumentHost& MainDocumentHost::Current()
{
    if (!installed) {
        // A call with nothing installed would be answered by nobody: stop where it happens.
        std::fputs("Tavelo: no MainDocumentHost is installed\n", stderr);
        std::abort();
    }
    return *installed;
}

MainDocumentHost* MainDocumentHost::Install(MainDocumentHost* host)
{
    return std::exchange(installed, host);
}
