#pragma once
// An optional shared library loaded at run time, and the addresses of its functions.
#include "platform/CString.h"

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool Load(const char* name);
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
    // Null when the library is not loaded or lacks the symbol.
    void* Symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};
