// The shared library as an outside program sees it: loaded at run time, its one export looked
// up by its C++ name, results read back from the file.
#include <gtest/gtest.h>

#include "mlib/ThreadCount.h"

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "SyntheticResponse.h"

namespace fs = std::filesystem;
using skardel_test::Line;

// This host has an operator new and delete of its own, as some programs do: every block carries
// a mark in front that delete checks, so a block of the library's freed here, or one of ours
// freed by the library behind our back, ends the test program. The library's large arrays are
// its own business; the sizes asked of us show whether they stay inside.
namespace host_heap {

constexpr std::uint64_t kMark = 0x486f737448656170ULL;
std::atomic<long> blocks{0};
std::atomic<std::size_t> largest{0};

void* allocate(std::size_t n)
{
    auto* p = static_cast<std::uint64_t*>(std::malloc(n + 16));
    if (!p)
        throw std::bad_alloc();
    p[0] = kMark;
    p[1] = n;
    ++blocks;
    std::size_t seen = largest.load();
    while (n > seen && !largest.compare_exchange_weak(seen, n)) {
    }
    return p + 2;
}

void release(void* q) noexcept
{
    if (!q)
        return;
    auto* p = static_cast<std::uint64_t*>(q) - 2;
    if (p[0] != kMark) {
        std::fputs("operator delete: a block this host did not allocate\n", stderr);
        std::abort();
    }
    p[0] = 0;
    std::free(p);
}

}  // namespace host_heap

void* operator new(std::size_t n) { return host_heap::allocate(n); }
void* operator new[](std::size_t n) { return host_heap::allocate(n); }
// The standard's nothrow forms call the ones above, but a sanitizer's own do not: replaced here
// too, so that their blocks (the standard library's temporary buffers) carry the mark as well.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return host_heap::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { host_heap::release(p); }
void operator delete[](void* p) noexcept { host_heap::release(p); }
void operator delete(void* p, std::size_t) noexcept { host_heap::release(p); }
void operator delete[](void* p, std::size_t) noexcept { host_heap::release(p); }

namespace {

using DllRacpar = int (*)(double*, double*, int, double, int, int, int, bool, int, int, char*, char*);

class SkardelLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        handle_ = dlopen(SKARDEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        racpar_ = reinterpret_cast<DllRacpar>(dlsym(handle_, "_Z10dll_racparPdS_idiiibiiPcS0_"));
        ASSERT_NE(racpar_, nullptr) << dlerror();
    }
    // The library stays loaded to the end of the process, as with most callers; hosts that
    // unload it between calls are the subject of LoadCallUnloadCycles below.

    void SetUp() override
    {
        ASSERT_NE(racpar_, nullptr);
        dir_ = fs::path(TAVELO_TEST_SCRATCH) / "dll" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The default file name is relative to the current folder.
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override { fs::current_path(previous_); }

    int call(std::vector<double>& ir1, std::vector<double>* ir2, double fs, int option, const char* outfile,
             bool userrt = false, int rtlow = 0, int rthigh = 0, int deccomp = 2, int n = -1)
    {
        std::string name = "test response";
        std::string out = outfile ? outfile : "";
        return racpar_(ir1.data(), ir2 ? ir2->data() : nullptr, n < 0 ? static_cast<int>(ir1.size()) : n, fs, option,
                       deccomp, 20, userrt, rtlow, rthigh, name.data(), outfile ? out.data() : nullptr);
    }

    static std::vector<double> decay48() { return skardel_test::synthResponse(48000.0, 96000, 1000, 1.0, 1e-4, 12345); }

    static void* handle_;
    static DllRacpar racpar_;
    fs::path dir_, previous_;
};

void* SkardelLibrary::handle_ = nullptr;
DllRacpar SkardelLibrary::racpar_ = nullptr;

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::string readWhole(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;   // the allocator's quarantine grows the resident set by itself
#else
constexpr bool kSanitized = false;
#endif

// Loads the library, makes one call and unloads it, `cycles` times; exits 0 when every call
// gave the same file, no thread stayed after an unload, and resident memory grew by less than
// 1 MB after the first cycles.
[[noreturn]] void loadCallUnload(const fs::path& dir, int cycles)
{
    auto failWith = [](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(1);
    };
    if (dlopen(SKARDEL_LIBRARY, RTLD_NOW | RTLD_NOLOAD) != nullptr)
        failWith("the library is already loaded: unloading it could not be seen");
    // A call computes its bands on threads of its own, and the allocator gives each thread an
    // arena whose free top it keeps for later threads: that moves the resident set by a few MB
    // from call to call, bounded, and would hide a leak. With one arena a leak stands alone.
    mallopt(M_ARENA_MAX, 1);
    std::vector<double> h = skardel_test::synthResponse(48000.0, 96000, 1000, 1.0, 1e-4, 12345);
    std::string name = "cycle";
    std::string first;
    long before = 0;
    const int threadsBefore = threadCount();
    for (int k = 0; k < cycles; ++k) {
        if (k == 5)
            before = residentKiB();   // after the first loads have settled
        void* lib = dlopen(SKARDEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            failWith(dlerror());
        auto racpar = reinterpret_cast<DllRacpar>(dlsym(lib, "_Z10dll_racparPdS_idiiibiiPcS0_"));
        std::string out = (dir / "cycle.txt").string();
        const int result = racpar ? racpar(h.data(), nullptr, static_cast<int>(h.size()), 48000.0, 1, 2, 20, false,
                                           0, 0, name.data(), out.data())
                                  : -2;
        dlclose(lib);
        if (result != 0)
            failWith("call " + std::to_string(k) + " returned " + std::to_string(result));
        if (threadCount() != threadsBefore)
            failWith("call " + std::to_string(k) + " left " + std::to_string(threadCount() - threadsBefore) +
                     " threads behind after the unload");
        const std::string text = readWhole(out);
        if (k == 0)
            first = text;
        else if (text != first)
            failWith("call " + std::to_string(k) + " gave other results");
    }
    const long growth = residentKiB() - before;
    std::fprintf(stderr, "resident memory grew by %ld KiB over %d cycles\n", growth, cycles - 5);
    if (!kSanitized && growth >= 1024)
        failWith("resident memory grew by " + std::to_string(growth) + " KiB");
    std::exit(0);
}

}  // namespace

// A host that loads the library, calls it and unloads it again, over and over: nothing of a
// call may stay behind, and every call gives the same results. Run in a process of its own,
// where no other test holds the library.
TEST(SkardelUnload, LoadCallUnloadCycles)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path dir = fs::path(TAVELO_TEST_SCRATCH) / "dll" / "cycles";
    fs::create_directories(dir);
    EXPECT_EXIT(loadCallUnload(dir, kSanitized ? 30 : 205), ::testing::ExitedWithCode(0), "grew by");
}

TEST_F(SkardelLibrary, ExponentialDecayThroughTheExport)
{
    std::vector<double> h = decay48();
    ASSERT_EQ(call(h, nullptr, 48000.0, 1, nullptr), 0);
    const std::vector<std::string> lines = skardel_test::readLines("rap.txt");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "test response");
    EXPECT_EQ(lines.back().rfind("r(m)\t7.15", 0), 0u) << lines.back();
    EXPECT_EQ(lines.back(), "r(m)\t7.15");

    const std::vector<Line> table = skardel_test::readTable("rap.txt");
    const Line* F = skardel_test::findLine(table, "F(Hz)");
    const Line* T30 = skardel_test::findLine(table, "T30(s)");
    ASSERT_TRUE(F && T30);
    ASSERT_EQ(F->fields.size(), 9u);
    for (size_t band = 2; band <= 6; ++band) {
        ASSERT_TRUE(T30->fields[band].has_value());
        EXPECT_NEAR(*T30->fields[band], 1.0, 0.05) << *F->fields[band] << " Hz";
    }
    EXPECT_EQ(skardel_test::findLine(table, "Tu(s)"), nullptr);
}

TEST_F(SkardelLibrary, SamplingRateSetsTheBands)
{
    std::vector<double> h = skardel_test::synthResponse(44100.0, 88200, 1000, 1.0, 1e-4, 12345);
    ASSERT_EQ(call(h, nullptr, 44100.0, 1, "r44.txt"), 0);
    const std::vector<Line> table = skardel_test::readTable("r44.txt");
    const Line* F = skardel_test::findLine(table, "F(Hz)");
    ASSERT_NE(F, nullptr);
    ASSERT_EQ(F->fields.size(), 8u);
    EXPECT_EQ(*F->fields.front(), 63.0);
    EXPECT_EQ(*F->fields.back(), 8000.0);
    EXPECT_NE(skardel_test::findLine(table, "STI"), nullptr);
}

TEST_F(SkardelLibrary, DefaultFileNameAndReplacement)
{
    std::vector<double> h = decay48();
    ASSERT_EQ(call(h, nullptr, 48000.0, 1, ""), 0);
    ASSERT_TRUE(fs::exists("rap.txt"));
    // A second call replaces the file: the user range adds its line.
    ASSERT_EQ(call(h, nullptr, 48000.0, 1, "rap.txt", true, -5, -25), 0);
    const std::vector<Line> table = skardel_test::readTable("rap.txt");
    const Line* tu = skardel_test::findLine(table, "Tu(s)");
    ASSERT_NE(tu, nullptr);
    EXPECT_NEAR(*tu->fields.at(4), 1.0, 0.1);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(SkardelLibrary, SecondResponseAndOptions)
{
    std::vector<double> h = decay48();
    std::vector<double> fig8 = skardel_test::synthResponse(48000.0, 96000, 1000, 0.7, 1e-4, 4242);
    // Option 2 reads the second response: two rows of dynamic range, LF and LG.
    ASSERT_EQ(call(h, &fig8, 48000.0, 2, "pair.txt"), 0);
    const std::vector<std::string> lines = skardel_test::readLines("pair.txt");
    const std::vector<Line> table = skardel_test::readTable("pair.txt");
    ASSERT_NE(skardel_test::findLine(table, "LF"), nullptr);
    ASSERT_NE(skardel_test::findLine(table, "LG(dB)"), nullptr);
    EXPECT_EQ(lines.at(3).substr(0, 1), "\t");   // the second row of SNR(dB)

    // Option 4: an IACC row of empty cells.
    ASSERT_EQ(call(h, &fig8, 48000.0, 4, "iacc.txt"), 0);
    const std::vector<Line> iaccTable = skardel_test::readTable("iacc.txt");
    const Line* iacc = skardel_test::findLine(iaccTable, "IACC");
    ASSERT_NE(iacc, nullptr);
    for (const auto& f : iacc->fields)
        EXPECT_FALSE(f.has_value());
}

// The library's small allocations go to the host's operator new (the C++ runtime frees some of
// them, a worker thread's start record for one, through the host's delete), its arrays of a
// megabyte and more to mappings of its own. A mix-up ends the program in the host's delete.
TEST_F(SkardelLibrary, SmallBlocksComeFromTheHostsAllocatorLargeOnesNot)
{
    std::vector<double> h = decay48();
    std::vector<double> fig8 = skardel_test::synthResponse(48000.0, 96000, 1000, 0.7, 1e-4, 4242);
    const long before = host_heap::blocks.load();
    host_heap::largest = 0;
    ASSERT_EQ(call(h, &fig8, 48000.0, 2, "pair.txt"), 0);   // a 1.5 MB pair, 768 KB columns
    EXPECT_GT(host_heap::blocks.load() - before, 500);
    EXPECT_LT(host_heap::largest.load(), std::size_t{1} << 20);
    EXPECT_NE(skardel_test::findLine(skardel_test::readTable("pair.txt"), "LG(dB)"), nullptr);
}

TEST_F(SkardelLibrary, RefusedCallsReturnNonZeroAndWriteNothing)
{
    std::vector<double> h = decay48();
    std::vector<double> tiny(3000, 0.0);
    tiny[10] = 1.0;
    {
        std::ofstream keep("kept.txt");
        keep << "earlier results\n";
    }
    constexpr int kAll = INT_MIN;   // the whole response
    struct Case {
        const char* what;
        std::vector<double>* ir1;
        std::vector<double>* ir2;
        int option, n;
        double fs;
        const char* outfile;
    } cases[] = {
        {"no samples", &h, nullptr, 1, 0, 48000.0, "kept.txt"},
        {"negative count", &h, nullptr, 1, -5, 48000.0, "kept.txt"},
        {"second response missing", &h, nullptr, 2, kAll, 48000.0, "kept.txt"},
        {"sampling rate 0", &h, nullptr, 1, kAll, 0.0, "kept.txt"},
        {"sampling rate NaN", &h, nullptr, 1, kAll, NAN, "kept.txt"},
        // Errors of the computation come back as a return value too.
        {"shorter than the windows", &tiny, nullptr, 1, kAll, 48000.0, "kept.txt"},
        {"one sample: no start", &h, nullptr, 1, 1, 48000.0, "kept.txt"},
        {"folder that does not exist", &h, nullptr, 1, kAll, 48000.0, "no/such/folder/rap.txt"},
    };
    for (const Case& c : cases) {
        const int n = c.n == kAll ? static_cast<int>(c.ir1->size()) : c.n;
        std::string name = "x", out = c.outfile;
        const int result = racpar_(c.ir1->data(), c.ir2 ? c.ir2->data() : nullptr, n, c.fs, c.option, 2, 20, false,
                                   0, 0, name.data(), out.data());
        EXPECT_EQ(result, -1) << c.what;
        EXPECT_EQ(skardel_test::readLines("kept.txt"), std::vector<std::string>{"earlier results"}) << c.what;
    }
    EXPECT_EQ(racpar_(h.data(), nullptr, static_cast<int>(h.size()), 48000.0, 1, 2, 20, false, 0, 0, nullptr,
                      nullptr),
              -1);
    EXPECT_FALSE(fs::exists("rap.txt"));
    EXPECT_FALSE(fs::exists("no"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

    // The library is still usable after a failed call.
    EXPECT_EQ(call(h, nullptr, 48000.0, 1, "after.txt"), 0);
}

// Hosts may call from several threads at once: 32 calls from 32 threads, two kinds of call
// interleaved, each give the file of the same call made alone, and no thread of the library's
// stays behind once the hosts' threads are joined.
TEST_F(SkardelLibrary, ConcurrentCallsGiveTheFilesOfSingleCalls)
{
    std::vector<double> h = decay48();
    std::vector<double> fig8 = skardel_test::synthResponse(48000.0, 96000, 1000, 0.7, 1e-4, 4242);
    const int before = threadCount();
    ASSERT_EQ(call(h, nullptr, 48000.0, 1, "alone1.txt", true, -5, -25), 0);
    ASSERT_EQ(call(h, &fig8, 48000.0, 2, "alone2.txt"), 0);
    const std::string alone[2] = {readWhole("alone1.txt"), readWhole("alone2.txt")};
    ASSERT_NE(alone[0], alone[1]);
    EXPECT_EQ(threadCount(), before);

    constexpr int kHosts = 32, kCallsEach = 1;
    std::vector<int> results(kHosts * kCallsEach, 99);
    std::vector<std::thread> hosts;
    for (int t = 0; t < kHosts; ++t)
        hosts.emplace_back([&, t] {
            for (int k = 0; k < kCallsEach; ++k) {
                const int i = t * kCallsEach + k;
                const std::string out = "call" + std::to_string(i) + ".txt";
                // Each call's own copies: the library may not depend on anything shared.
                std::vector<double> a = h, b = fig8;
                results[static_cast<size_t>(i)] = i % 2 == 0 ? call(a, nullptr, 48000.0, 1, out.c_str(), true, -5, -25)
                                                             : call(a, &b, 48000.0, 2, out.c_str());
            }
        });
    for (std::thread& t : hosts)
        t.join();
    EXPECT_EQ(threadCount(), before);
    for (int i = 0; i < kHosts * kCallsEach; ++i) {
        EXPECT_EQ(results[static_cast<size_t>(i)], 0) << i;
        EXPECT_EQ(readWhole("call" + std::to_string(i) + ".txt"), alone[i % 2]) << i;
    }
}
