/*
 * Keeps one installed host; a later Install replaces it and null removes it.
 */
#include "framework/DocumentHost.h"

namespace {
DocumentHost* installed = nullptr;
}

DocumentHost* DocumentHost::Current()
{
    return installed;
}

void DocumentHost::Install(DocumentHost* host)
{
    installed = host;
}
