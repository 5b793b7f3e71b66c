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

// A band whose main response shows no decay is skipped whole, its figure-of-eight values
// included, even when the figure-of-eight response decays well in that band: the two columns
// of a band run as items of their own, and the band's lateral results count only with its main
// one. The main response is differenced twice before its noise floor is added, which leaves its
// two lowest bands below that floor.
TEST(SkardelRacparPool, BandWithoutMainDecayKeepsItsLateralValuesEmptyOnAnyThreads)
{
    const double fs = 48000;
    const size_t length = 72000, delay = 600;
    std::vector<double> h1 = skardel_test::synthResponse(fs, length, delay, 0.8, 0.0, 11);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = length - 1; k > 0; --k)
            h1[k] -= h1[k - 1];
    const std::vector<double> floorNoise = skardel_test::lcgNoise(length, 5);
    for (size_t k = 0; k < length; ++k)
        h1[k] += 1e-4 * floorNoise[k];
    const std::vector<double> h2 = skardel_test::synthResponse(fs, length, delay, 0.6, 1e-4, 57);
    M<double> r(static_cast<int>(length), 2);
    std::copy(h1.begin(), h1.end(), r.re());
    std::copy(h2.begin(), h2.end(), r.re() + length);

    for (int threads : {1, 3, 0}) {
        SCOPED_TRACE(threads);
        const Threads t(threads);
        const fs::path file = fs::path(TAVELO_TEST_SCRATCH) / "pool" / ("skipped" + std::to_string(threads));
        fs::create_directories(file.parent_path());
        skardel::racpar(r, M<double>(fs), M<double>(2), M<double>(1), M<double>(20), M<double>(), mlib::TM("s"),
                        mlib::TM(file.string()));
        const std::vector<std::string> lines = skardel_test::readLines(file.string());
        const std::vector<skardel_test::Line> table = skardel_test::readTable(file.string());
        ASSERT_TRUE(skardel_test::findLine(table, "LF") && skardel_test::findLine(table, "LG(dB)"));
        ASSERT_GE(lines.size(), 4u);
        const skardel_test::Line snr2 = skardel_test::splitLine(lines[3]);   // SNR(dB), second row
        ASSERT_EQ(snr2.label, "");
        ASSERT_EQ(snr2.fields.size(), 9u);
        // The 63 and 125 Hz bands of the main response are skipped, the others evaluated.
        for (const char* label : {"SNR(dB)", "T30(s)", "LF", "LG(dB)"}) {
            const skardel_test::Line* l = skardel_test::findLine(table, label);
            for (size_t band = 0; band < 9; ++band)
                EXPECT_EQ(l->fields[band].has_value(), band >= 2) << band << ", " << label;
        }
        for (size_t band = 0; band < 9; ++band)
            EXPECT_EQ(snr2.fields[band].has_value(), band >= 2) << band << ", second SNR(dB) row";
    }
}
