/*
 * Owns at most one dlopen handle: Load releases any previous library first, Unload and the
 * destructor release it, and Symbol gives null when nothing is loaded.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

DynamicLibrary::~DynamicLibrary()
{
    Unload();
}

bool DynamicLibrary::Load(const char* name)
{
    Unload();
    // RTLD_NOW resolves every symbol at load, so failures show here, and RTLD_LOCAL keeps the
    // library's symbols out of global lookup.
    handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void DynamicLibrary::Unload()
{
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}
