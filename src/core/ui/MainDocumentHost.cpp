#include "core/ui/MainDocumentHost.h"

namespace {
MainDocumentHost defaults;
MainDocumentHost* installed = nullptr;
}  // namespace

MainDocumentHost& MainDocumentHost::Current()
{
    return installed ? *installed : defaults;
}

void MainDocumentHost::Install(MainDocumentHost* host)
{
    installed = host;
}
