// The library's bands on a few threads: every option's table equals the one-thread table byte
// for byte, and no thread outlives a call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SyntheticResponse.h"
#include "mlib/M.h"
#include "mlib/Text.h"
#include "mlib/ThreadCount.h"
#include "skardel/racpar.h"

using mlib::M;
namespace fs = std::filesystem;

namespace {

struct Threads {
    explicit Threads(int n) { skardel::racparSetMaxThreads(n); }
    ~Threads() { skardel::racparSetMaxThreads(0); }
};

struct Case {
    const char* name;
    double fs;
    size_t length, delay;
    double option, deccomp;
    M<double> rtlimits;
};

M<double> responses(const Case& c)
{
    const auto h1 = skardel_test::synthResponse(c.fs, c.length, c.delay, 0.9, 1e-4, 31);
    const auto h2 = skardel_test::synthResponse(c.fs, c.length, c.delay, 0.6, 2e-4, 57);
    M<double> r(static_cast<int>(c.length), 2);
    std::copy(h1.begin(), h1.end(), r.re());
    std::copy(h2.begin(), h2.end(), r.re() + c.length);
    return r;
}

std::string table(const Case& c, int threads)
{
    const Threads t(threads);
    const fs::path file = fs::path(TAVELO_TEST_SCRATCH) / "pool" / (std::string(c.name) + std::to_string(threads));
    fs::create_directories(file.parent_path());
    const M<double> status = skardel::racpar(responses(c), M<double>(c.fs), M<double>(c.option), M<double>(c.deccomp),
                                             M<double>(20.0), c.rtlimits, mlib::TM(c.name), mlib::TM(file.string()));
    EXPECT_EQ(status.scalar(), 0.0);
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SkardelRacparPool, EveryOptionGivesTheOneThreadTableByteForByteAndNoThreadStays)
{
    const int before = threadCount();
    const Case cases[] = {
        // All nine bands with the speech index and a user decay range.
        {"speech", 48000, 96000, 1000, 1, 2, M<double>::fromCol({-5.0, -25.0})},
        {"lateral", 44100, 70000, 500, 2, 1, M<double>()},
        {"binaural", 22050, 40000, 300, 3, 2, M<double>()},
        {"stage", 48000, 80000, 2000, 5, 0, M<double>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string one = table(c, 1);
        ASSERT_GT(one.size(), 100u);
        EXPECT_EQ(table(c, 3), one);
        EXPECT_EQ(table(c, 0), one);
        EXPECT_EQ(threadCount(), before);
    }
}
