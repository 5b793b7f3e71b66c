#include "mlib/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace mlib {

void AdviseHugePages(const void* block, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kWorthIt = std::size_t{2} << 20;
    if (!block || bytes < kWorthIt)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);   // advice only
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace mlib
