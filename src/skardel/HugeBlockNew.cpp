// The shared library's own operator new and delete. A call holds a few response-long arrays per
// band on every core, all of them fresh memory that the call gives back at its end; touching
// them page by page costs more than the arithmetic on them. Large blocks therefore come from
// mappings of their own on huge-page boundaries, whose first touch costs one fault per 2 MB.
// Everything else goes to the process's global operator new and delete, whichever they are
// (the C++ runtime's, a sanitizer's or the host's own), so that a block allocated in inline
// standard-library code here and freed inside the C++ runtime, or the other way round, meets
// the allocator that made it.
//
// These definitions are linked into the shared library only, and its version script keeps
// them local: the library's code, the runtime's static archives included, calls them, while
// the host and the C++ runtime never see them.
#include <dlfcn.h>

#include <cstdlib>
#include <new>

#include "mlib/HugePages.h"

namespace {

constexpr std::size_t kLarge = std::size_t{1} << 20;

struct GlobalFunctions {
    void* (*allocate)(std::size_t);
    void* (*allocateArray)(std::size_t);
    void (*free)(void*);
    void (*freeArray)(void*);
    void (*freeSized)(void*, std::size_t);
    void (*freeArraySized)(void*, std::size_t);
};

// The definition the C++ runtime's own calls are bound to: the first in the process's global
// scope (the host's or a sanitizer's), else the one in this library's dependencies (a host that
// loaded us locally, with no C++ runtime of its own). Our definitions are in neither, as they
// are not in the dynamic symbol table.
template <class F>
F lookUp(const char* name)
{
    void* f = dlsym(RTLD_DEFAULT, name);
    if (!f)
        f = dlsym(RTLD_NEXT, name);
    return reinterpret_cast<F>(f);
}

const GlobalFunctions& global()
{
    static const GlobalFunctions g = [] {
        GlobalFunctions f{};
        f.allocate = lookUp<void* (*)(std::size_t)>("_Znwm");
        f.allocateArray = lookUp<void* (*)(std::size_t)>("_Znam");
        f.free = lookUp<void (*)(void*)>("_ZdlPv");
        f.freeArray = lookUp<void (*)(void*)>("_ZdaPv");
        f.freeSized = lookUp<void (*)(void*, std::size_t)>("_ZdlPvm");
        f.freeArraySized = lookUp<void (*)(void*, std::size_t)>("_ZdaPvm");
        if (!f.allocate || !f.allocateArray || !f.free || !f.freeArray) {
            // No C++ runtime found at all: its operator new and delete are malloc and free.
            f = {&std::malloc, &std::malloc, &std::free, &std::free, nullptr, nullptr};
        }
        return f;
    }();
    return g;
}

void* allocate(std::size_t bytes, void* (*small)(std::size_t))
{
    if (bytes >= kLarge)
        if (void* block = mlib::MapHugeBlock(bytes))
            return block;
    if (small == &std::malloc) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    return small(bytes);
}

}  // namespace

void* operator new(std::size_t bytes)
{
    return allocate(bytes, global().allocate);
}

void* operator new[](std::size_t bytes)
{
    return allocate(bytes, global().allocateArray);
}

void operator delete(void* p) noexcept
{
    if (!mlib::UnmapHugeBlock(p) && p)
        global().free(p);
}

void operator delete[](void* p) noexcept
{
    if (!mlib::UnmapHugeBlock(p) && p)
        global().freeArray(p);
}

void operator delete(void* p, std::size_t bytes) noexcept
{
    if (mlib::UnmapHugeBlock(p) || !p)
        return;
    if (global().freeSized)
        global().freeSized(p, bytes);
    else
        global().free(p);
}

void operator delete[](void* p, std::size_t bytes) noexcept
{
    if (mlib::UnmapHugeBlock(p) || !p)
        return;
    if (global().freeArraySized)
        global().freeArraySized(p, bytes);
    else
        global().freeArray(p);
}
