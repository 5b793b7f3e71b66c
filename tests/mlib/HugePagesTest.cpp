// Blocks mapped on huge-page boundaries for the arrays that the shared library touches fresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mlib/HugePages.h"

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20, kHuge = 2 * kMB;

// The mapping of /proc/self/smaps that holds `p`: its start, length and THPeligible flag.
struct Mapping {
    std::uintptr_t start = 0, end = 0;
    int eligible = -1;
};

Mapping mappingOf(const void* p)
{
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    Mapping m;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
            inside = a >= lo && a < hi;
            if (inside)
                m = {lo, hi, -1};
        } else if (inside && line.rfind("THPeligible:", 0) == 0) {
            m.eligible = std::atoi(line.c_str() + 12);
        }
    }
    return m;
}

bool hugePagesOffHere()
{
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return s.empty() || s.find("[never]") != std::string::npos;
}

}  // namespace

// Every size gives a zeroed, writable block on a 2 MB boundary in a mapping of its own that ends
// where the block's last huge page or, for a small remainder, its last small page ends; the
// block goes back exactly once.
TEST(HugeBlock, AlignedZeroedOwnMappingGivenBackOnce)
{
    const std::size_t before = mlib::HugeBlocksInUse();
    struct Case {
        std::size_t bytes, mapped;
    } cases[] = {
        {kMB + 8, kHuge},                       // over half a huge page: a whole one
        {240000 * 8, kHuge},                    // a 5 s response at 48 kHz
        {kHuge, kHuge},
        {kHuge + 80, kHuge + 4096},             // a real transform's buffer with its spare pair
        {480000 * 8, 2 * kHuge},                // 10 s
        {kHuge + kMB / 2 - 4096, kHuge + kMB / 2 - 4096},
        {3 * kHuge + 4097, 3 * kHuge + 8192},
        {100, 4096},                            // small requests work too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto* p = static_cast<unsigned char*>(mlib::MapHugeBlock(c.bytes));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHuge, 0u);
        EXPECT_EQ(mlib::HugeBlocksInUse(), before + 1);
        EXPECT_TRUE(std::all_of(p, p + c.bytes, [](unsigned char v) { return v == 0; }));
        std::fill(p, p + c.bytes, 0xA5);
        const Mapping m = mappingOf(p);
        EXPECT_EQ(m.start, reinterpret_cast<std::uintptr_t>(p));
        EXPECT_EQ(m.end - m.start, c.mapped);
        if (!hugePagesOffHere() && c.mapped >= kHuge) {
            EXPECT_EQ(m.eligible, 1);
        }
        EXPECT_TRUE(mlib::UnmapHugeBlock(p));
        EXPECT_FALSE(mlib::UnmapHugeBlock(p));
        EXPECT_EQ(mlib::HugeBlocksInUse(), before);
    }
    EXPECT_EQ(mlib::MapHugeBlock(0), nullptr);
}

// Pointers it did not give out are left alone: callers ask it about every pointer they free.
TEST(HugeBlock, ForeignPointersAreNotItsOwn)
{
    void* block = mlib::MapHugeBlock(3 * kMB);
    ASSERT_NE(block, nullptr);
    void* heap = std::malloc(64);
    int local = 0;
    EXPECT_FALSE(mlib::UnmapHugeBlock(nullptr));
    EXPECT_FALSE(mlib::UnmapHugeBlock(heap));
    EXPECT_FALSE(mlib::UnmapHugeBlock(&local));
    EXPECT_FALSE(mlib::UnmapHugeBlock(static_cast<char*>(block) + 4096));
    EXPECT_FALSE(mlib::UnmapHugeBlock(static_cast<char*>(block) + kHuge));   // a boundary inside it
    static_cast<char*>(block)[3 * kMB - 1] = 1;                               // still mapped
    EXPECT_TRUE(mlib::UnmapHugeBlock(block));
    std::free(heap);
}

// Threads mapping and giving back blocks at once each get blocks of their own: a block handed
// out twice, or given back while in use, shows in another thread's pattern.
TEST(HugeBlock, ThreadsGetBlocksOfTheirOwn)
{
    const std::size_t before = mlib::HugeBlocksInUse();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 12; ++t)
        threads.emplace_back([t, &wrong] {
            std::vector<std::pair<unsigned char*, std::size_t>> mine;
            for (int k = 0; k < 40; ++k) {
                const std::size_t bytes = kMB + static_cast<std::size_t>((t * 7 + k * 13) % 5) * kMB / 2;
                auto* p = static_cast<unsigned char*>(mlib::MapHugeBlock(bytes));
                if (!p) {
                    ++wrong;
                    continue;
                }
                std::fill(p, p + bytes, static_cast<unsigned char>(t + 1));
                mine.emplace_back(p, bytes);
                if (k % 3 == 2) {   // give back the oldest, keep the rest out
                    auto [q, n] = mine.front();
                    if (q[0] != t + 1 || q[n - 1] != t + 1)
                        ++wrong;
                    if (!mlib::UnmapHugeBlock(q))
                        ++wrong;
                    mine.erase(mine.begin());
                }
            }
            for (auto [q, n] : mine) {
                if (!std::all_of(q, q + n, [t](unsigned char v) { return v == t + 1; }))
                    ++wrong;
                if (!mlib::UnmapHugeBlock(q))
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(mlib::HugeBlocksInUse(), before);
}
