#include "mlib/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>

namespace mlib {

namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

std::size_t pageSize()
{
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// The blocks out, with their mapped lengths. A fixed table: the registry must not allocate, as
// its users are allocation functions themselves. Only the blocks' starts are looked up, and
// only for pointers on a 2 MB boundary, which the allocator's own blocks hardly ever are.
class Registry {
public:
    bool add(void* block, std::size_t length)
    {
        std::lock_guard<std::mutex> g(lock_);
        for (std::size_t k = 0; k < kSlots; ++k)
            if (!slots_[k].block) {
                slots_[k] = {block, length};
                ++used_;
                top_ = k + 1 > top_ ? k + 1 : top_;
                return true;
            }
        return false;
    }
    // The length the block was mapped with, 0 when it is not one of ours; the slot is freed.
    std::size_t remove(void* block)
    {
        std::lock_guard<std::mutex> g(lock_);
        for (std::size_t k = 0; k < top_; ++k)
            if (slots_[k].block == block) {
                const std::size_t length = slots_[k].length;
                slots_[k] = {};
                --used_;
                while (top_ > 0 && !slots_[top_ - 1].block)
                    --top_;
                return length;
            }
        return 0;
    }
    std::size_t used()
    {
        std::lock_guard<std::mutex> g(lock_);
        return used_;
    }

private:
    struct Slot {
        void* block = nullptr;
        std::size_t length = 0;
    };
    static constexpr std::size_t kSlots = 4096;
    std::mutex lock_;
    Slot slots_[kSlots];
    std::size_t used_ = 0;
    std::size_t top_ = 0;   // no slot at or above it is taken
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

void AdviseHugePages(const void* block, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kWorthIt = kHuge;
    if (!block || bytes < kWorthIt)
        return;
    const auto page = static_cast<std::uintptr_t>(pageSize());
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);   // advice only
#else
    (void)block;
    (void)bytes;
#endif
}

void* MapHugeBlock(std::size_t bytes)
{
    if (bytes == 0 || bytes > (std::size_t{1} << 46))
        return nullptr;
    // A remainder past the last 2 MB boundary of more than half a huge page gets a huge page of
    // its own; a smaller one stays in small pages rather than zeroing a whole huge page for it.
    const std::size_t tail = bytes % kHuge;
    const std::size_t length = tail > kHuge / 2 ? roundUp(bytes, kHuge) : roundUp(bytes, pageSize());
    // Map a huge page more than needed and cut away what lies before the first boundary and
    // after the block.
    const std::size_t over = length + kHuge;
    void* raw = mmap(nullptr, over, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const auto aligned = roundUp(start, kHuge);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (start + over > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), start + over - (aligned + length));
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, length, MADV_HUGEPAGE);   // advice only: without it the block is still good
#endif
    if (!registry().add(block, length)) {
        munmap(block, length);
        return nullptr;
    }
    return block;
}

bool UnmapHugeBlock(void* block)
{
    if (!block || reinterpret_cast<std::uintptr_t>(block) % kHuge != 0)
        return false;
    const std::size_t length = registry().remove(block);
    if (length == 0)
        return false;
    munmap(block, length);
    return true;
}

std::size_t HugeBlocksInUse() { return registry().used(); }

}  // namespace mlib
