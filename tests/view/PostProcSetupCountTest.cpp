// A damaged count in a post-processing setup file must not size anything before the entries it
// counts are read: the largest single allocation made while reading is watched through the
// program-wide allocator (only on the reading thread, and only while a test asks for it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "view/PostProcSetupFile.h"

namespace {

thread_local bool watching = false;
thread_local size_t largest = 0;

}  // namespace

// Every plain form of the allocator is replaced, so that whatever one form allocates another
// frees from the same heap (the library's temporary buffers take the no-throw form).
namespace {

void* allocate(size_t size) noexcept
{
    if (watching && size > largest)
        largest = size;
    return std::malloc(size ? size : 1);
}

void* allocateOrThrow(size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return allocateOrThrow(size); }
void* operator new[](size_t size) { return allocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

std::string fixture()
{
    std::ifstream in(std::filesystem::path(TAVELO_TEST_DATA) / "setups" / "three_plots.tvq", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the text and returns whether it was accepted and the largest block allocated meanwhile.
std::pair<bool, size_t> read(PostProcSetupFile& file, const std::string& text)
{
    std::istringstream in(text);
    largest = 0;
    watching = true;
    const bool ok = file.ReadFrom(in);
    watching = false;
    return {ok, largest};
}

}  // namespace

TEST(PostProcSetupCount, AHugePlotCountSizesNothingBeforeItsPathsAreRead)
{
    const std::string good = fixture();
    const size_t at = good.find("[TeeCount]\t3\n");
    ASSERT_NE(at, std::string::npos);

    PostProcSetupFile file;
    const auto [fixtureRead, fixtureLargest] = read(file, good);
    ASSERT_TRUE(fixtureRead);
    ASSERT_EQ(file.plots.size(), 3u);

    // The largest count the reader takes, over a file that holds three entries: the fourth path
    // is missing, so the read fails, and what it allocated is no more than the whole fixture
    // needs (a vector of 100000 entries would be several megabytes).
    for (const char* count : {"100000", "99999", "4"}) {
        std::string damaged = good;
        damaged.replace(at, std::strlen("[TeeCount]\t3\n"), std::string("[TeeCount]\t") + count + "\n");
        const auto [ok, biggest] = read(file, damaged);
        EXPECT_FALSE(ok) << count;
        EXPECT_LE(biggest, std::max<size_t>(fixtureLargest, 64 * 1024)) << count;
        // The values read before stay.
        ASSERT_EQ(file.plots.size(), 3u) << count;
        EXPECT_EQ(file.plots[0].teePath, "$(Setups)\\Charts\\plot0.tee") << count;
    }
}
